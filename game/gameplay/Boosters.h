#pragma once
// The two boosters, worked on the waiting cube. Rainbow (gold) takes the value of the first cube it
// touches; boom (black) blows up the cube it hits, scoring that cube's value, and itself, or only itself
// when it reaches the far wall. A booster is paid for when it is shot: one is taken from the player's
// stock, the event "UseGoldBooster"/"UseBlackBooster" is sent, and the use counter
// ("useGoldHint"/"useBlackHint") sends its own event at every second use up to the twelfth.
namespace game {

class Block;
class GameListeners;
class LaneCubes;
class Launcher;
class MergeResolver;

class Boosters {
public:
    Boosters(LaneCubes& lane, const Launcher& launcher, MergeResolver& merge, const GameListeners& listeners);

    // Arm the waiting cube (unless it already is a booster), or turn it back.
    void UseGoldHint();
    void UseBlackHint();
    void CancelUseBooster();
    // The waiting cube was shot: a booster is paid for.
    void OnShot(const Block& block);
    void BlackHitWall(Block* black);
    void BlackHitBlock(Block* black, Block* otherBlock);

private:
    static void CountBoosterUse(const char* counterKey);

    LaneCubes& mLane;
    const Launcher& mLauncher;
    MergeResolver& mMerge;
    const GameListeners& mListeners;
};

}  // namespace game
