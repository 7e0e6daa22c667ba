/*
 * Looks a sprite name up in a small fixed table by exact, case-sensitive comparison; the pointer
 * returned refers to static storage, so it stays valid between calls.
 */
#include "engine/render/UiShapes.h"

namespace engine::render {

const UiShape* UiShapes::Find(std::string_view sprite) {
    struct Named {
        std::string_view name;
        UiShape shape;
    };
    static const Named kShapes[] = {
        {"Rounded", {24.0f, false, 0.0f}}, {"RoundedSmall", {12.0f, false, 0.0f}}, {"Panel", {48.0f, false, 0.0f}},
        {"Button", {36.0f, false, 0.12f}}, {"Circle", {0.0f, true, 0.0f}},
    };
    for (const Named& named : kShapes) {
        if (named.name == sprite) return &named.shape;
    }
    return nullptr;
}

}  // namespace engine::render
