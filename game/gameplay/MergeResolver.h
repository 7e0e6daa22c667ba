#pragma once
// Merging and scoring. Cubes that touch an equal cube report here (AddMatchBlock); a pair whose cubes
// chose each other merges: both go back to the pool and one cube of the next value rises 0.5 above
// their centre, scoring its value (a cube of index k is worth 2^(k + 1)), with a haptic, the match
// burst (0.5 s of real time) and a combo sound that climbs with each merge of the chain. A merge past
// the highest cube of the game is posted to the boards; one more than six indices above the spawn
// window is a milestone: the screens celebrate it and the arena takes no touches until they hand them
// back. New cubes of 512 to 32768 send a "createBlock" event once per install.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace game {

class Block;
class GameListeners;
class LaneCubes;
class Launcher;

class MergeResolver {
public:
    // The scene content is read where it stands each time: the owner's fields are set after it is made.
    // `postHighest` posts a new highest index to the boards.
    MergeResolver(LaneCubes& lane, Launcher& launcher, const GameListeners& listeners,
                  const engine::Prefab* const& blockPrefab, const engine::Prefab* const& matchEffect,
                  const engine::Prefab* const& comboEffect, std::function<void(int)> postHighest);

    double Score() const { return score; }
    void SetScore(double value) { score = value; }
    // Adds points and tells the listeners.
    void AddScore(double points);
    int HighestIndex() const { return highestIndex; }
    void SetHighestIndex(int value) { highestIndex = value; }
    int ComboCount() const { return comboCount; }
    void ResetComboCount() { comboCount = 0; }
    const std::array<std::string, 5>& SoundCombo() const { return soundCombo; }

    void AddMatchBlock(Block* b);
    // Forgets the cubes waiting to be paired.
    void ClearMatching() { _matchingBlock.clear(); }

    // The points of a cube of that index: 2^(index + 1).
    static double ValueOf(int index);
    // The highest cube index at the start of a game: merges up to value 64 are no new highest.
    static constexpr int kStartHighestIndex = 5;

private:
    // Merges the first waiting pair it finds and returns it (both empty when none): a pair, not a
    // list, so a merge allocates nothing.
    std::pair<engine::Ref<Block>, engine::Ref<Block>> CheckMatchingBlockAndMatchThem();
    void MergePair(Block* b, Block* a);
    void OnNewHighest(int newIndex, engine::Vector3 at);
    void RemoveFromMatching(const Block* block);

    LaneCubes& mLane;
    Launcher& mLauncher;
    const GameListeners& mListeners;
    const engine::Prefab* const& mBlockPrefab;
    const engine::Prefab* const& mMatchEffect;
    const engine::Prefab* const& mComboEffect;
    std::function<void(int)> mPostHighest;

    std::vector<engine::Ref<Block>> _matchingBlock;
    double score = 0.0;
    std::array<std::string, 5> soundCombo;
    int comboCount = 0;
    int highestIndex = kStartHighestIndex;
};

}  // namespace game
