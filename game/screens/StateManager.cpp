/*
 * Runs the screens as a small state machine: the opening calls check the name, then start a
 * coroutine that sets phases, canvases and the list of showing pop-ups, waits out the animation
 * and finishes the bookkeeping. Coroutines may overlap, so they test their references again after
 * the wait, and a closed pop-up is removed by identity, not by position. Start has to come first,
 * as it initialises the screens and enters the game state. The waits use real time because a
 * showing pop-up holds the game's time.
 */
#include "game/screens/StateManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Awaitables.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EmptyGraphic.h"
#include "game/foundation/GamePause.h"
#include "game/online/FirebaseRemoteConfigMgr.h"
#include "game/screens/GameState.h"
#include "game/screens/StateCompliment.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateRating.h"

namespace game {

namespace {

constexpr const char* kGame = "Game";
constexpr const char* kCompliment = "Compliment";
constexpr const char* kRating = "Rating";
// A state change keeps the outgoing state's canvas on only for a state of this name. No state bears it
// (the in-game screen is "Game", and it is never left), so every outgoing state's canvas goes off.
constexpr const char* kKeptStateName = "GAME";

// Linear search by scene object name. Empty references are skipped, the first match wins, and null
// means that no screen in the list bears the name.
GameState* FindByName(const std::vector<engine::Ref<GameState>>& screens, std::string_view name) {
    for (const engine::Ref<GameState>& screen : screens) {
        GameState* state = screen.Get();
        if (state != nullptr && state->GetSceneObject().Name() == name) return state;
    }
    return nullptr;
}

}  // namespace

GameState* StateManager::CurrentState() const { return _currentGameState.Get(); }

void StateManager::Start() {
    for (const std::vector<engine::Ref<GameState>>* screens : {&states, &popups}) {
        for (const engine::Ref<GameState>& screen : *screens) {
            if (GameState* state = screen.Get()) {
                state->Init();
                // Only the canvas goes off here; the scene object's active flag is left as it was.
                SetCanvasEnabled(*state, false);
            }
        }
    }
    // Entered directly instead of through LoadState: there is no outgoing state to close, so no
    // wait is needed and the phase is Shown at once.
    if (game::StateGame* game = StateGame.Get()) {
        _currentGameState = game;
        SetCanvasEnabled(*game, true);
        game->mPhase = GameState::Phase::Shown;
        game->OnEnter(false);
    }
    // Has to precede LoadPopup, whose task turns the shield on for the length of the entry;
    // lifting it afterwards could open the screens to touches too early.
    DisableShield();
    LoadPopup(openingPopup, false);
}

void StateManager::Update() {
    // Counted before the key test below, which leaves the method on frames without a back key.
    intersGeneralTimeCounter += engine::Time::UnscaledDeltaTime();

    const engine::Input& input = engine::Engine::Current().GetInput();
    if (!input.GetKeyDown(engine::KeyCode::Escape) && !input.GetKeyDown(engine::KeyCode::Back)) return;
    GameState* target = _showingPopups.empty() ? _currentGameState.Get() : _showingPopups.back().Get();
    if (target != nullptr) target->OnKeyBack();
}

void StateManager::OnApplicationPause(bool paused) {
    if (paused) {
        GamePause::Hold(PauseReason::Background);
    } else {
        GamePause::Release(PauseReason::Background);
    }
}

void StateManager::OnDestroy() {
    // The pop-ups go with their manager: none is left to hold the game.
    GamePause::Release(PauseReason::Popup);
}

void StateManager::LoadPopup(const std::string& name, bool isAnim) {
    // A pop-up stays in the showing list until its exit wait ends, so a request to reopen it while
    // it is still closing is ignored too.
    if (IsShowing(name)) return;
    // Checked here because C_LoadPopUp uses the result of the same look-up without a null test.
    if (FindPopupByName(name) == nullptr) {
        engine::Log::Error("[StateManager]>>LoadPopup>>no pop-up named " + name);
        return;
    }
    engine::StartTask(this, C_LoadPopUp(name, isAnim));
}

void StateManager::LoadCompliment(int index, bool isAnim) {
    // The index is set before the open so that the entry already finds it. If the pop-up is not
    // found, the cast gives null and LoadPopup logs the error.
    if (auto* popup = dynamic_cast<game::StateCompliment*>(FindPopupByName(kCompliment))) popup->Index = index;
    LoadPopup(kCompliment, isAnim);
}

void StateManager::LoadRating(int index, bool isAnim) {
    if (auto* popup = dynamic_cast<game::StateRating*>(FindPopupByName(kRating))) popup->Index = index;
    LoadPopup(kRating, isAnim);
}

void StateManager::ExitPopUp() { engine::StartTask(this, C_ExitPopUp()); }

void StateManager::ExitPopUpAll() { engine::StartTask(this, C_ExitPopUpAll()); }

void StateManager::LoadState(const std::string& name) {
    // Set while a pop-up opens or a state changes, but not while pop-ups close. A request made in
    // that time is dropped without a log, not queued.
    if (_isBusy) return;
    if (name == CurrentStateName()) {
        engine::Log::Error(name);
        return;
    }
    if (FindStateByName(name) == nullptr) {
        engine::Log::Error("[StateManager]>>LoadState>>no state named " + name);
        return;
    }
    engine::StartTask(this, C_LoadState(name));
}

GameState* StateManager::FindStateByName(std::string_view name) const { return FindByName(states, name); }

GameState* StateManager::FindPopupByName(std::string_view name) const { return FindByName(popups, name); }

std::string StateManager::CurrentStateName() const {
    GameState* current = _currentGameState.Get();
    return current != nullptr ? current->GetSceneObject().Name() : std::string();
}

// The shield is a single flag, not a count: one DisableShield lifts it however many calls turned
// it on.
void StateManager::EnableShield() {
    if (engine::ui::EmptyGraphic* shield = Shield.Get()) shield->SetRaycastTarget(true);
}

void StateManager::DisableShield() {
    if (engine::ui::EmptyGraphic* shield = Shield.Get()) shield->SetRaycastTarget(false);
}

bool StateManager::IsShieldOn() const {
    engine::ui::EmptyGraphic* shield = Shield.Get();
    return shield != nullptr && shield->RaycastTarget();
}

bool StateManager::CanShowInterGeneral() const {
    return intersGeneralTimeCounter > FirebaseRemoteConfigMgr::timeBetween2IntersGeneral;
}

void StateManager::ResetInterGeneralTimerCounter() { intersGeneralTimeCounter = 0.0f; }

// The name is taken by value so that the coroutine frame owns a copy; a reference could dangle
// once the caller has returned.
engine::Task StateManager::C_LoadPopUp(std::string name, bool isAnim) {
    _isBusy = true;
    GamePause::Hold(PauseReason::Popup);
    EnableShield();

    GameState* popup = FindPopupByName(name);
    popup->GetSceneObject().SetActive(true);
    SetCanvasEnabled(*popup, true);
    // The last opened draws on top, whatever order the screens were built in.
    if (engine::ui::Canvas* canvas = popup->Canvas()) {
        // The size is read before the pop-up joins the list: the first one gets order 10, a second
        // over it 11.
        canvas->SetSortingOrder(kPopupSortingOrder + static_cast<int>(_showingPopups.size()));
    }
    // Listed before OnEnter, so the pop-up already counts as showing, and is the top one, while
    // its entry code runs.
    _showingPopups.emplace_back(popup);
    popup->mPhase = GameState::Phase::Opening;
    popup->OnEnter(isAnim);

    engine::Ref<GameState> opened = popup;
    co_await engine::WaitSecondsRealtime(popup->durationIn);
    // A close that started during the entry keeps the pop-up closing.
    if (opened && opened->mPhase == GameState::Phase::Opening) opened->mPhase = GameState::Phase::Shown;
    _isBusy = false;
    DisableShield();
}

// Closes whichever pop-up is on top when the task runs. The canvas is not switched off here,
// unlike in C_ExitPopUpAll; the screen's own OnExit is the only exit step called.
engine::Task StateManager::C_ExitPopUp() {
    if (_showingPopups.empty()) {
        engine::Log::Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    engine::Ref<GameState> top = _showingPopups.back();
    // A top entry whose screen is gone has no exit to play, but still goes through the removal
    // below.
    const float wait = top ? top->durationOut : 0.0f;
    if (top) {
        top->mPhase = GameState::Phase::Closing;
        top->OnExit(true);
    }

    co_await engine::WaitSecondsRealtime(wait);
    // Another pop-up may have opened on top during the wait, so taking the last entry off could
    // remove the wrong one. For a screen that is gone this looks for null and drops the first
    // empty entry.
    RemoveShowing(top.Get());
    if (top && !IsShowing(top->GetSceneObject().Name())) top->mPhase = GameState::Phase::Hidden;
    // Decided on the list as it is after the wait: a pop-up opened meanwhile keeps the game's time
    // held.
    if (_showingPopups.empty()) {
        GamePause::Release(PauseReason::Popup);
    } else {
        GamePause::Hold(PauseReason::Popup);
    }
    DisableShield();
}

engine::Task StateManager::C_ExitPopUpAll() {
    if (_showingPopups.empty()) {
        engine::Log::Warning("NO CURRENT POP-UP");
        co_return;
    }
    EnableShield();
    engine::Ref<GameState> top = _showingPopups.back();
    for (const engine::Ref<GameState>& popup : _showingPopups) {
        if (!popup) continue;
        // Leaving Opening also tells a C_LoadPopUp still in its wait not to mark the pop-up Shown.
        popup->mPhase = GameState::Phase::Closing;
        if (popup != top) SetCanvasEnabled(*popup, false);
    }
    if (top) top->OnExit(true);

    co_await engine::WaitSecondsRealtime(kExitAllSeconds);
    if (top) SetCanvasEnabled(*top, false);
    for (const engine::Ref<GameState>& popup : _showingPopups) {
        if (popup) popup->mPhase = GameState::Phase::Hidden;
    }
    _showingPopups.clear();
    GamePause::Release(PauseReason::Popup);
    DisableShield();
}

// The incoming state enters before the outgoing one exits, so both animate during the same wait.
engine::Task StateManager::C_LoadState(std::string name) {
    _isBusy = true;
    EnableShield();
    engine::Ref<GameState> outgoing = _currentGameState;
    engine::Ref<GameState> incoming = FindStateByName(name);
    SetCanvasEnabled(*incoming, true);
    incoming->mPhase = GameState::Phase::Opening;
    incoming->OnEnter(name != kGame);
    if (outgoing) {
        outgoing->mPhase = GameState::Phase::Closing;
        outgoing->OnExit(true);
    }

    co_await engine::WaitSecondsRealtime(kLoadStateSeconds);
    if (outgoing && outgoing->GetSceneObject().Name() != kKeptStateName) SetCanvasEnabled(*outgoing, false);
    if (outgoing) outgoing->mPhase = GameState::Phase::Hidden;
    if (incoming) incoming->mPhase = GameState::Phase::Shown;
    _isBusy = false;
    // Switched only after the wait: until then CurrentState, CurrentStateName and the back key
    // still refer to the outgoing state.
    _currentGameState = incoming;
    DisableShield();
}

bool StateManager::IsShowing(std::string_view name) const { return FindByName(_showingPopups, name) != nullptr; }

void StateManager::RemoveShowing(const GameState* popup) {
    auto found = std::find_if(_showingPopups.begin(), _showingPopups.end(),
                              [popup](const engine::Ref<GameState>& p) { return p.Get() == popup; });
    if (found != _showingPopups.end()) _showingPopups.erase(found);
}

void StateManager::SetCanvasEnabled(GameState& screen, bool enabled) {
    engine::ui::Canvas* canvas = screen.Canvas();
    // Falls back to a component look-up when the screen gives no canvas of its own; with neither,
    // the call does nothing.
    if (canvas == nullptr) canvas = screen.GetSceneObject().GetComponent<engine::ui::Canvas>();
    if (canvas != nullptr) canvas->SetEnabled(enabled);
}

}  // namespace game
