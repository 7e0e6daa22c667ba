#pragma once
// Searches of the scene-object tree below a transform. Children are visited in their order under
// the parent, inactive ones included unless a flag says otherwise; names compare exactly
// (case-sensitive). The parent itself is never a match.
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class TranformExtensions {
public:
    // Depth first: each child in order is a match itself or else the first match inside it.
    static engine::Transform* FindDeepChild(const engine::Transform& parent, std::string_view name);
    // The same search, matching names that start with `startName`.
    static engine::Transform* FindDeepChildWithStartName(const engine::Transform& parent, std::string_view startName);
    // Every match, depth first; below a match nothing more is searched.
    static std::vector<engine::SceneObject*> FindDeepChildsWithStartName(const engine::Transform& parent,
                                                                         std::string_view startName);
    // The first deep match's siblings (itself included) whose names start with `startName`, in child
    // order; empty when nothing matches. The flag reads the other way round from GetChildCount's:
    // true skips inactive siblings, false takes active and inactive alike.
    static std::vector<engine::SceneObject*> FindChildsSameDeep(const engine::Transform& parent,
                                                                std::string_view startName, bool includeInactive);
    // The number of direct children; with includeInactive false, only those active themselves.
    static int GetChildCount(const engine::Transform& parent, bool includeInactive);
};

}  // namespace game
