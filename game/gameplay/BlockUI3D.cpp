/*
 * Puts the same text on each label that still exists and tints the cube's body, skipping
 * references left unset; Start hides the parent object.
 */
#include "game/gameplay/BlockUI3D.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace game {

void BlockUI3D::UpdateBlockUI(const std::string& s, engine::Color c) {
    for (const auto& label : txtNumbers) {
        if (label) label->SetText(s);
    }
    if (mrBlock) mrBlock->SetColor(c);
}

void BlockUI3D::Start() {
    if (engine::SceneObject* parent = GetSceneObject().Parent()) parent->SetActive(false);
}

}  // namespace game
