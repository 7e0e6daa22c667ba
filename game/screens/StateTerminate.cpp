#include "game/screens/StateTerminate.h"

#include <cmath>
#include <vector>

#include "engine/core/Color.h"
#include "game/foundation/ExtensionMethods.h"
#include "game/gameplay/BlockIndexController.h"
#include "game/gameplay/BlockUI3D.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/StateManager.h"

namespace game {

namespace {

// Cube labels use the short form from five digits on.
constexpr int kCubeTextOffset = 4;

// The body colour of cube index `index`: the colour table is walked modulo its length, a negative
// index counting back from the end.
engine::Color CubeColor(int index) {
    const std::vector<BlockColor>& colors = GameManager::I().BlockColors;
    if (colors.empty()) return engine::Color::White();
    const int n = static_cast<int>(colors.size());
    return colors[static_cast<std::size_t>(((index % n) + n) % n)].Block;
}

void SetPreviewShown(const engine::Ref<BlockUI3D>& preview, bool shown) {
    BlockUI3D* block = preview.Get();
    if (block == nullptr) return;
    if (engine::SceneObject* parent = block->GetSceneObject().Parent()) parent->SetActive(shown);
}

// Shows the value 2^exponent: the value of cube index exponent - 1.
void ShowPreview(const engine::Ref<BlockUI3D>& preview, int exponent) {
    SetPreviewShown(preview, true);
    if (BlockUI3D* block = preview.Get()) {
        block->UpdateBlockUI(ExtensionMethods::ConvertToSmallText(std::pow(2.0, exponent), kCubeTextOffset),
                             CubeColor(exponent - 1));
    }
}

}  // namespace

void StateTerminate::OnEnter(bool isAnim) {
    const BlockIndexController& window = BlockIndexController::I();
    ShowPreview(GrayBlock, window.BotLimit());
    ShowPreview(RedBlock, window.TopLimit());
    GameState::OnEnter(isAnim);
}

void StateTerminate::OnExit(bool /*isAnim*/) {
    GameState::OnExit(false);
    SetPreviewShown(GrayBlock, false);
    SetPreviewShown(RedBlock, false);
}

void StateTerminate::OnKeyBack() {}

void StateTerminate::OnContinueClick() {
    StateManager::I().ExitPopUp();
    GameManager::I().Terminate();
}

}  // namespace game
