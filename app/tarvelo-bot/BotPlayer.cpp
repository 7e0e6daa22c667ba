/*
 * Plays the game unattended through simulated touches and checks its rules after every frame it
 * steps. Play loops over three cases: answer the top pop-up, act on a cube ready to shoot, or let
 * a frame pass. All of them reach the harness through Frame, which steps once and then runs Check
 * against the snapshot saved by the previous Check. The first broken rule is stored by Fail, and
 * the false result travels back up to end Play. CloseGame and mNewGame mark the gap between two
 * games, when the board may change without merges.
 */
#include "app/tarvelo-bot/BotPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/tarvelo-bot/GameEventTally.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/gameplay/Block.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/GameState.h"
#include "game/screens/StateContinue.h"
#include "game/screens/StateManager.h"

namespace game {

namespace {

// Where the bot touches the input surface, in screen pixels; clear of every HUD control.
constexpr engine::Vector2 kTouch{360.0f, 640.0f};
// Frames without a shot before the bot calls the game stuck (a minute at 60 fps).
constexpr int kStuckFrames = 3600;
// How long the start of a game may take to settle to the first game's counts: what the last game set
// going (the coins flying to the counter, a pop-up's exit) runs out within it, a leak never does.
constexpr int kSettleFrames = 300;
// The longest a removed cube may take to go back to the pool: the revive clearing's last explosion.
constexpr long long kMaxLeavingFrames = 180;

// Depth-first search in which an inactive object hides its whole subtree, so a button on a hidden
// panel is not found. The first match in child order wins.
engine::SceneObject* FindActive(engine::SceneObject* object, const std::string& name) {
    if (object == nullptr || !object->ActiveInHierarchy()) return nullptr;
    if (object->Name() == name) return object;
    for (engine::SceneObject* child : object->Children()) {
        if (engine::SceneObject* found = FindActive(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

BotPlayer::BotPlayer(engine::HeadlessHarness& harness, const Options& options)
    : mHarness(harness), mOptions(options), mDice(options.seed) {}

bool BotPlayer::Fail(std::string what) {
    mBroken = std::move(what);
    return false;
}

// The danger flag is not recorded between games, as it would be credited to a game that has not
// had its first shot.
bool BotPlayer::Frame() {
    mHarness.Step();
    if (!mNewGame && GameManager::I().IsDanger()) mGame.warned = true;
    return Check();
}

// With a number of games set, finished games decide the end and the shots option becomes a cap per
// game, applied in Play. Otherwise the total shots decide.
bool BotPlayer::Done() const {
    if (mOptions.games > 0) return static_cast<int>(mGames.size()) >= mOptions.games;
    return mSummary.shots >= mOptions.shots;
}

// Files the current record and resets the tally's counters for the next one. mNewGame stays set
// until the next shot, which makes Check skip the merge and score rules while the board is
// rebuilt.
void BotPlayer::CloseGame(bool lost) {
    mGame.lost = lost;
    mGame.revivesOffered = mTally->revivesOffered;
    mGame.boostersUsed = mTally->boostersUsed;
    mGames.push_back(mGame);
    mGame = GameRecord{};
    mTally->revivesOffered = 0;
    mTally->boostersUsed = 0;
    mNewGame = true;
    mStartChecked = false;
    // Done already sees the record pushed above, so this counts a game that will follow: with
    // three games asked for, the first two closes raise it and the third does not.
    if (!Done()) ++mSummary.games;
}

// Looks for leaks across restarts before a game's first shot. The first start is not measured, the
// second supplies the baseline, and from the third on the counts may not stay above it.
bool BotPlayer::AtGameStart() {
    mStartChecked = true;
    ++mStarts;
    if (mStarts < 2) return true;
    PlayCounts now = TakePlayCounts(mHarness.GetEngine().GetWorld(), GameManager::I(), GPoolManager::I());
    if (mStarts == 2) {
        mFirstCounts = std::move(now);
        return true;
    }
    AdmitNewSingletons(mFirstCounts, now);
    std::string grown = GrownSince(mFirstCounts, now);
    // Growth is given time to run out, and the loop ends as soon as none is left. If Frame fails
    // here, it has already stored its own reason, so no second one is added.
    for (int frame = 0; !grown.empty() && frame < kSettleFrames; ++frame) {
        if (!Frame()) return false;
        now = TakePlayCounts(mHarness.GetEngine().GetWorld(), GameManager::I(), GPoolManager::I());
        AdmitNewSingletons(mFirstCounts, now);
        grown = GrownSince(mFirstCounts, now);
    }
    return grown.empty() || Fail("a restart left something behind: " + grown);
}

// False has two meanings: the button was not found, with mBroken left untouched, or a frame broke
// a rule, with mBroken set. Play tells them apart by testing mBroken.
bool BotPlayer::TapButton(const std::string& screen, const std::string& object) {
    StateManager& screens = StateManager::I();
    GameState* owner = screens.FindPopupByName(screen);
    if (owner == nullptr) owner = screens.FindStateByName(screen);
    engine::SceneObject* found = owner ? FindActive(&owner->GetSceneObject(), object) : nullptr;
    engine::ui::RectTransform* rect = found ? engine::ui::RectTransform::Of(*found) : nullptr;
    if (rect == nullptr) return false;
    engine::ui::Rect bounds = rect->ScreenBounds();
    engine::Vector2 at{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
    // Press and release fall in separate frames, both at the centre of the button's screen bounds.
    mHarness.PointerDown(at);
    if (!Frame()) return false;
    mHarness.PointerUp(at);
    return Frame();
}

// The result says whether a pop-up was dealt with, and ok says whether the run may go on. False
// leaves ok true, so Play can try its other cases.
bool BotPlayer::AnswerPopup(bool& ok) {
    ok = true;
    StateManager& screens = StateManager::I();
    if (screens.ShowingPopups().empty() || screens.IsShieldOn() || screens.IsBusy()) return false;
    GameState* top = screens.ShowingPopups().back().Get();
    if (top == nullptr) return false;
    const std::string name = top->GetSceneObject().Name();
    std::string button = "Close";
    if (name == "Rating") button = "Later";
    if (name == "Compliment") button = "NoThanks";
    if (name == "Terminate") button = "Continue";
    if (name == "Home") button = "Play";
    if (name == "Pause") button = mStopping ? "Restart" : "Resume";
    if (name == "GameOver") button = "Restart";
    if (name == "Continue") {
        auto* offer = dynamic_cast<StateContinue*>(top);
        // Reviving needs the game's revive count to be below the option's limit and a balance that
        // covers the price. With a limit of 1, a second offer in the same game is declined.
        bool afford = offer && GameManager::I().ReviveTime() < mOptions.revives && GameData::GetGem() >= offer->Price();
        button = afford ? "CoinContinue" : "NoThanks";
    }
    engine::SceneObject* found = FindActive(&top->GetSceneObject(), button);
    if (found == nullptr) {
        ok = Fail("stuck: the pop-up \"" + name + "\" has no \"" + button + "\" button");
        return true;
    }
    // The game is closed before the tap because TapButton runs frames. Their Check must already
    // see mNewGame, or cubes cleared by the restart would be judged by the merge and score rules.
    if (name == "GameOver") CloseGame(true);
    if (name == "Pause" && mStopping) {
        CloseGame(false);
        mStopping = false;
    }
    if (button == "CoinContinue") ++mGame.revivesBought;
    ok = TapButton(name, button);
    return true;
}

// Relies on Play having checked that a cube is waiting and can be shot; the pointer is not tested
// here.
bool BotPlayer::ShootOnce() {
    GameManager& gm = GameManager::I();
    Block* waiting = gm.CurrentInitBlock();
    const engine::Vector3 from = waiting->GetTransform().Position();
    const float targetX = BotAimX(mOptions.strategy, gm, *waiting, mDice);
    // Turns the distance in world units into a drag in pixels. A dx of 90 is dragged as 30, 60 and
    // 90 pixels from the touch point.
    const float dx = (targetX - from.x) / GameManager::kDragUnitsPerPixel;
    // Cleared before the first frame of the drag, so Check applies the merge and score rules from
    // here on, starting from the snapshot taken before the shot.
    mNewGame = false;
    ++mSummary.shots;
    ++mGame.shots;
    // Down, three moves, up on the last: the drag a player makes.
    mHarness.PointerDown(kTouch);
    if (!Frame()) return false;
    for (int i = 1; i <= 3; ++i) {
        engine::Vector2 at = kTouch + engine::Vector2{dx * static_cast<float>(i) / 3.0f, 0.0f};
        mHarness.PointerMove(at);
        if (i == 3) mHarness.PointerUp(at);
        if (!Frame()) return false;
    }
    return true;
}

bool BotPlayer::Play() {
    // Created once and kept, so calling Play again does not add a second listener that would count
    // each event twice.
    if (mTally == nullptr) {
        engine::SceneObject* ear = mHarness.GetEngine().GetWorld().CreateObject("BotEar");
        mTally = ear->AddComponent<GameEventTally>();
        GameManager::I().AddListener(*mTally);
    }
    int idle = 0;
    bool ok = true;
    while (ok && !Done()) {
        GameManager& gm = GameManager::I();
        Block* waiting = gm.CurrentInitBlock();
        if (AnswerPopup(ok)) {
            idle = 0;
        } else if (waiting != nullptr && waiting->CanShoot() && !gm.IsFinish() && !gm.DisableTouch() &&
                   StateManager::I().ShowingPopups().empty()) {
            // The shot cap ends a game through the pause menu. mStopping makes AnswerPopup choose
            // "Restart" instead of "Resume" there and close the game as not lost.
            if (mOptions.games > 0 && mGame.shots >= mOptions.shots) {
                mStopping = true;
                ok = TapButton("Game", "Pause");
                if (!ok && mBroken.empty()) ok = Fail("stuck: the game screen has no \"Pause\" button");
            } else {
                // A new game whose start is unchecked spends this round in AtGameStart; the shot
                // follows in a later round, once mStartChecked is set.
                ok = (!mNewGame || mStartChecked) ? ShootOnce() : AtGameStart();
            }
            idle = 0;
        } else {
            ok = Frame();
            // Idle frames count in a row, as any answered pop-up, shot or start check resets them.
            if (ok && ++idle > kStuckFrames) ok = Fail("stuck: no cube to shoot and no pop-up to answer for a minute");
        }
    }
    mSummary.frames = mHarness.FramesRun();
    return ok;
}

// Checks the cubes' places first, then the pool's count, then merges and score, and saves the
// snapshot last. A failure returns before the save, so the stored state remains that of the last
// good frame.
bool BotPlayer::Check() {
    GameManager& gm = GameManager::I();
    engine::World& world = mHarness.GetEngine().GetWorld();
    char line[256];

    if (GameData::GetGem() < 0) return Fail("a negative coin balance: " + std::to_string(GameData::GetGem()));

    // The cubes' places.
    std::vector<Seen> current;
    current.reserve(gm.Blocks().size());
    for (const auto& ref : gm.Blocks()) {
        Block* block = ref.Get();
        if (block == nullptr) return Fail("a cube in two places: the arena lists a destroyed cube");
        if (!block->GetSceneObject().ActiveSelf()) {
            return Fail("a cube in two places: a cube in the arena is back in the pool");
        }
        for (const Seen& s : current) {
            if (s.id == block->Id()) return Fail("a cube in two places: listed twice in the arena");
        }
        current.push_back({block->Id(), block->Index()});
    }
    Block* waiting = gm.CurrentInitBlock();
    if (waiting != nullptr) {
        for (const Seen& s : current) {
            if (s.id == waiting->Id()) return Fail("a cube in two places: waiting and in the arena");
        }
    }
    std::size_t active = 0;
    const long long frame = mHarness.FramesRun();
    // Marks every leaving cube as unseen; the loop below marks those still on their way, and the
    // erase drops the rest. A recycled cube that leaves again later therefore starts with a fresh
    // time.
    for (auto& leaving : mLeaving) leaving.seen = false;
    for (Block* block : world.FindObjectsOfType<Block>()) {
        ++active;
        bool listed = block == waiting || std::any_of(current.begin(), current.end(),
                                                      [block](const Seen& s) { return s.id == block->Id(); });
        if (listed) continue;
        // A cube outside the arena that is not the waiting one is accepted just while it is
        // matching, and for a limited number of frames.
        if (!block->IsMatching()) {
            return Fail("a cube lost from both the pool and the arena (index " + std::to_string(block->Index()) + ")");
        }
        auto it = std::find_if(mLeaving.begin(), mLeaving.end(), [block](const Leaving& l) { return l.id == block->Id(); });
        if (it == mLeaving.end()) {
            mLeaving.push_back({block->Id(), frame, true});
        } else {
            it->seen = true;
            if (frame - it->since > kMaxLeavingFrames) {
                return Fail("a cube lost from both the pool and the arena: out of play but not back in the pool "
                            "(index " + std::to_string(block->Index()) + ")");
            }
        }
    }
    std::erase_if(mLeaving, [](const Leaving& l) { return !l.seen; });
    // The pool must have handed out exactly the cubes found in the world: the waiting one, those
    // in the arena and those leaving. This catches a miscount that the checks on single cubes
    // miss.
    std::size_t handedOut = 0;
    for (const auto& pool : GPoolManager::I().Pools()) {
        if (pool.gameObject() == gm.BlockPrefab) handedOut = pool.SpawnedCount();
    }
    if (handedOut != active) {
        std::snprintf(line, sizeof line, "a cube lost from both the pool and the arena: %zu handed out, %zu in play",
                      handedOut, active);
        return Fail(line);
    }

    // Merges: each cube new to the arena is made of two gone cubes one value below, and the score grows
    // by the new cubes' values. A recycled object with a new value counts as gone and new. The cube that
    // was waiting belongs to the frame before: shot into a cube of its value, it merges in the frame it
    // reaches the arena, as the cube that took the new value or as one of the two that went.
    if (!mNewGame) {
        std::vector<Seen> before = mLastBlocks;
        if (mLastWaiting) before.push_back(*mLastWaiting);
        const bool stillWaiting = waiting != nullptr && mLastWaiting && waiting->Id() == mLastWaiting->id;
        std::vector<Seen> gone;
        for (const Seen& was : before) {
            // A cube that is still waiting has not been used up, so it may not serve as half of a
            // merge.
            if (stillWaiting && was.id == mLastWaiting->id) continue;
            auto now = std::find_if(current.begin(), current.end(), [&](const Seen& s) { return s.id == was.id; });
            if (now == current.end() || now->index != was.index) gone.push_back(was);
        }
        double gained = 0.0;
        for (const Seen& now : current) {
            auto was = std::find_if(before.begin(), before.end(), [&](const Seen& s) { return s.id == now.id; });
            if (was != before.end() && was->index == now.index) continue;
            int pairs = 0;
            for (auto it = gone.begin(); it != gone.end() && pairs < 2;) {
                // Each gone cube is erased once matched, so it cannot account for two new ones. A
                // new cube of index 5 takes two gone cubes of index 4.
                if (it->index == now.index - 1) {
                    it = gone.erase(it);
                    ++pairs;
                } else {
                    ++it;
                }
            }
            if (pairs < 2) {
                return Fail("a merge of unequal values: a cube of index " + std::to_string(now.index) +
                            " appeared without two cubes of index " + std::to_string(now.index - 1));
            }
            ++mSummary.merges;
            // Index 0 is worth 2, so index 5 adds 2 to the 6th, or 64, the sum of its two 32s.
            gained += std::pow(2.0, now.index + 1);
        }
        if (gm.Score() < mLastScore) {
            std::snprintf(line, sizeof line, "the score went down within a game: %.0f after %.0f", gm.Score(),
                          mLastScore);
            return Fail(line);
        }
        // Exact comparison works because the gains are sums of powers of two, which a double holds
        // without rounding up to 2 to the 53rd.
        if (gm.Score() - mLastScore != gained) {
            std::snprintf(line, sizeof line, "a merge of unequal values: the score grew by %.0f for new cubes worth %.0f",
                          gm.Score() - mLastScore, gained);
            return Fail(line);
        }
    }
    // The snapshot is also refreshed between games, so the first shot is compared with the new
    // board and score rather than the old game's.
    mLastBlocks = std::move(current);
    mLastWaiting.reset();
    if (waiting != nullptr) mLastWaiting = Seen{waiting->Id(), waiting->Index()};
    mLastScore = gm.Score();
    mSummary.highestIndex = std::max(mSummary.highestIndex, gm.HighestIndex());
    if (!mNewGame) mGame.highestIndex = std::max(mGame.highestIndex, gm.HighestIndex());
    mSummary.bestScore = std::max(mSummary.bestScore, gm.Score());
    return true;
}

}  // namespace game
