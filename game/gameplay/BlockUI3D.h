#pragma once
// A still cube model shown inside pop-ups (the compliment's new cube, the removal pop-up's two
// previews). It hides its parent object on its first frame; the pop-up shows the parent when it opens.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class TextLabel3D;
}  // namespace engine

namespace game {

class BlockUI3D : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> mrBlock;
    std::vector<engine::Ref<engine::TextLabel3D>> txtNumbers;

    // Every label shows `s`; the body takes colour `c`.
    void UpdateBlockUI(const std::string& s, engine::Color c);

    void Start() override;
};

}  // namespace game
