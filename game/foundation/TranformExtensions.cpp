/*
 * Walks a scene-object tree recursively, starting from the children of the given transform's
 * owner. One walker stops at the first match; the other gathers matches into a caller-supplied
 * list. The public methods supply the name test and turn the object found into its transform, with
 * null for no match. No state is kept between calls.
 */
#include "game/foundation/TranformExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// substr clamps its count, so a text shorter than the prefix compares unequal instead of reading
// past its end. An empty prefix matches every name.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

template <class Match>
engine::SceneObject* FindDeep(const engine::SceneObject& parent, const Match& match) {
    for (engine::SceneObject* child : parent.Children()) {
        // A child's whole subtree is searched before its next sibling, so a match deep inside the
        // first child wins over a direct child that comes second.
        if (match(child->Name())) return child;
        if (engine::SceneObject* found = FindDeep(*child, match)) return found;
    }
    return nullptr;
}

void CollectDeep(const engine::SceneObject& parent, std::string_view startName, std::vector<engine::SceneObject*>& out) {
    for (engine::SceneObject* child : parent.Children()) {
        if (StartsWith(child->Name(), startName)) {
            out.push_back(child);
        } else {
            // Recursion happens only below non-matching children: with prefix "A", a child "A1"
            // holding "A2" adds "A1" alone.
            CollectDeep(*child, startName, out);
        }
    }
}

}  // namespace

engine::Transform* TranformExtensions::FindDeepChild(const engine::Transform& parent, std::string_view name) {
    engine::SceneObject* found = FindDeep(parent.Owner(), [name](std::string_view n) { return n == name; });
    return found ? &found->GetTransform() : nullptr;
}

engine::Transform* TranformExtensions::FindDeepChildWithStartName(const engine::Transform& parent,
                                                                  std::string_view startName) {
    engine::SceneObject* found =
        FindDeep(parent.Owner(), [startName](std::string_view n) { return StartsWith(n, startName); });
    return found ? &found->GetTransform() : nullptr;
}

std::vector<engine::SceneObject*> TranformExtensions::FindDeepChildsWithStartName(const engine::Transform& parent,
                                                                                  std::string_view startName) {
    std::vector<engine::SceneObject*> out;
    CollectDeep(parent.Owner(), startName, out);
    return out;
}

std::vector<engine::SceneObject*> TranformExtensions::FindChildsSameDeep(const engine::Transform& parent,
                                                                         std::string_view startName,
                                                                         bool includeInactive) {
    std::vector<engine::SceneObject*> out;
    engine::Transform* first = FindDeepChildWithStartName(parent, startName);
    if (first == nullptr) return out;
    // The match lies strictly below `parent`, so its owner has a parent to list.
    for (engine::SceneObject* sibling : first->Owner().Parent()->Children()) {
        if (includeInactive && !sibling->ActiveSelf()) continue;
        if (StartsWith(sibling->Name(), startName)) out.push_back(sibling);
    }
    return out;
}

int TranformExtensions::GetChildCount(const engine::Transform& parent, bool includeInactive) {
    int count = 0;
    for (engine::SceneObject* child : parent.Owner().Children()) {
        if (includeInactive || child->ActiveSelf()) ++count;
    }
    return count;
}

}  // namespace game
