#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, TransformFactory transformFactory)
    : mWorld(world),
      mName(std::move(name)),
      mTransform(transformFactory ? transformFactory(*this) : std::make_unique<Transform>(*this)) {
    TV_ASSERT(&mTransform->Owner() == this, "a transform factory must build the transform for the object it is given");
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    TV_ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
    mLayer = layer;
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->mParent) o = o->mParent;
    return o;
}

const SceneObject* SceneObject::Root() const {
    const SceneObject* o = this;
    while (o->mParent) o = o->mParent;
    return o;
}

void SceneObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    mActiveSelf = active;
    RefreshActiveInHierarchy();
}

// Walks down from here, calling Awake/OnEnable or OnDisable on every object whose state changes.
// Callbacks may add components or children, so both are walked by index over what exists now.
void SceneObject::RefreshActiveInHierarchy() {
    bool now = mActiveSelf && (mParent == nullptr || mParent->mActiveInHierarchy);
    if (now == mActiveInHierarchy) return;
    mActiveInHierarchy = now;
    if (!mDestroyPending) {
        for (std::size_t i = 0; i < mComponents.size(); ++i) {
            Component& c = *mComponents[i];
            if (c.mDestroyPending) continue;
            if (now) {
                mWorld.Activate(c);
            } else {
                mWorld.Deactivate(c);
            }
            if (mActiveInHierarchy != now) return;  // a callback flipped us back; that call finished the walk
        }
    }
    // By index, not over a copy (pool spawns flip whole cube trees every shot). A callback may
    // reparent children; when the list changed under the walk it starts again from the front, which
    // is safe because a child already in its right state returns at once.
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        SceneObject* child = mChildren[i];
        child->RefreshActiveInHierarchy();
        if (i >= mChildren.size() || mChildren[i] != child) i = static_cast<std::size_t>(-1);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    for (SceneObject* p = parent; p; p = p->mParent) {
        TV_ASSERT(p != this, "an object cannot become a child of itself or of its own descendant");
        if (p == this) return;
    }
    Vector3 position = mTransform->Position();
    Quaternion rotation = mTransform->Rotation();
    Vector3 scale = mTransform->LossyScale();

    if (mParent) std::erase(mParent->mChildren, this);
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);

    if (worldPositionStays) {
        mTransform->SetPosition(position);
        mTransform->SetRotation(rotation);
        Vector3 parentScale = parent ? parent->mTransform->LossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        mTransform->SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    RefreshActiveInHierarchy();
}

int SceneObject::SiblingIndex() const {
    if (!mParent) return 0;
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& siblings = mParent->mChildren;
    std::erase(siblings, this);
    int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.mOwner = this;
    mComponents.push_back(std::move(component));
    mWorld.ComponentAttached(c);
}

}  // namespace engine
