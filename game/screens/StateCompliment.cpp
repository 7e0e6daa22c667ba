/*
 * Drives the new-highest-cube pop-up: entering paints and shows the preview, leaving hides it and
 * re-enables touch, and declining closes the pop-up, checks the spawn window and pays the coins.
 */
#include "game/screens/StateCompliment.h"

#include <cmath>
#include <vector>

#include "game/foundation/ExtensionMethods.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateGame.h"
#include "game/screens/StateManager.h"

namespace game {

namespace {

constexpr int kCubeTextOffset = 4;

void SetPreviewShown(const engine::Ref<game::BlockUI3D>& preview, bool shown) {
    game::BlockUI3D* block = preview.Get();
    if (block == nullptr) return;
    if (engine::SceneObject* parent = block->GetSceneObject().Parent()) parent->SetActive(shown);
}

}  // namespace

void StateCompliment::OnEnter(bool isAnim) {
    SetPreviewShown(BlockUI3D, true);
    if (game::BlockUI3D* preview = BlockUI3D.Get()) {
        const std::vector<BlockColor>& colors = GameManager::I().BlockColors;
        // The index wraps round the palette: with 10 colours, index 12 takes entry 2. The empty
        // check also prevents a modulo by zero.
        const engine::Color color =
            colors.empty() ? engine::Color::White()
                           : colors[static_cast<std::size_t>(Index) % colors.size()].Block;
        // Index 10 shows 2^11, or 2048; a double also holds powers beyond the range of int.
        preview->UpdateBlockUI(ExtensionMethods::ConvertToSmallText(std::pow(2.0, Index + 1), kCubeTextOffset), color);
    }
    GameState::OnEnter(isAnim);
}

void StateCompliment::OnExit(bool isAnim) {
    SetPreviewShown(BlockUI3D, false);
    GameState::OnExit(isAnim);
    GameManager::I().SetDisableTouch(false);
}

void StateCompliment::OnNoThanksClicked() {
    StateManager::I().ExitPopUp();
    // Runs after the exit, so "Terminate" opens once this pop-up has been told to close.
    DirectTo();
    if (game::StateGame* game = StateManager::I().StateGame.Get()) game->IncreaseGem(COMPLIMENT_COIN);
}

void StateCompliment::DirectTo() {
    if (BlockIndexController::I().OnHighestIndexChange()) StateManager::I().LoadPopup("Terminate", true);
}

}  // namespace game
