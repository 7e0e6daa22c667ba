#pragma once
// The spawn window: new waiting cubes take an index from botLimit to botLimit + 5, smaller values more
// likely. The window starts at 0..6 (values 2 to 64) and, once the game's highest index reaches
// indexToRemoveSmallBlock (14 at first), follows every new highest so that it ends seven indices below
// it. GameManager writes the defaults at creation and at every new game.
#include <functional>

#include "game/foundation/SingletonMono.h"

namespace game {

class BlockIndexController : public SingletonMono<BlockIndexController> {
public:
    int BotLimit() const { return botLimit; }
    void SetBotLimit(int value) { botLimit = value; }
    int TopLimit() const { return topLimit; }
    void SetTopLimit(int value) { topLimit = value; }
    int IndexToRemoveSmallBlock() const { return indexToRemoveSmallBlock; }
    void SetIndexToRemoveSmallBlock(int value) { indexToRemoveSmallBlock = value; }

    // The index of a new waiting cube: botLimit + 0..5 with shares 22, 19, 17, 15, 14 and 13 %.
    int ValidIndex();
    // Moves the window when GameManager's highest index has reached indexToRemoveSmallBlock; true when
    // it moved.
    bool OnHighestIndexChange();
    // Back to 0..6 with the next move at 14.
    void ResetToDefaults();

    // The uniform draw in 0..1 (both ends included) behind ValidIndex; empty restores engine::Random.
    // For tables that walk every outcome.
    using ValueSource = std::function<float()>;
    void SetValueSource(ValueSource source) { mValueSource = std::move(source); }

private:
    int botLimit = 0;
    int topLimit = 6;
    int indexToRemoveSmallBlock = 14;
    ValueSource mValueSource;
};

}  // namespace game
