/*
 * Computes world-space values by recursing through the parent chain and stores only local ones, so
 * moving a parent moves its children with nothing to refresh. The world setters convert into the
 * parent's space before storing. Hierarchy calls go to the owning SceneObject, which holds the
 * actual tree.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// An axis scaled to 0 has lost its coordinate, so it comes back as 0 instead of infinity or NaN.
Vector3 DivideSafe(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

Transform* Transform::Parent() const {
    SceneObject* p = mOwner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Scale, then rotation, then translation, then the same in each ancestor. With scale 2, no
// rotation and position (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = mLocalRotation * Vector3::Scale(mLocalScale, local) + mLocalPosition;
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost ancestor first: 7 - 5 = 2, then 2 / 2 = 1 in that
// example.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return DivideSafe(mLocalRotation.Inverse() * (inParent - mLocalPosition), mLocalScale);
}

// The local position is already in the parent's space, so this object's own rotation and scale
// play no part.
Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->TransformPoint(mLocalPosition) : mLocalPosition;
}

void Transform::SetPosition(Vector3 world) {
    Transform* parent = Parent();
    mLocalPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * mLocalRotation : mLocalRotation;
}

void Transform::SetRotation(Quaternion world) {
    Transform* parent = Parent();
    // Normalizing keeps rounding in the product from building up in the stored rotation; a root
    // stores the given value untouched.
    mLocalRotation = parent ? (parent->Rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::LossyScale() const {
    Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), mLocalScale) : mLocalScale;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    mOwner.SetParent(parent ? &parent->Owner() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(mOwner.Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = mOwner.Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view name) const {
    for (SceneObject* child : mOwner.Children()) {
        if (child->Name() == name) return &child->GetTransform();
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const { return mOwner.SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { mOwner.SetSiblingIndex(index); }
// An index far beyond any real child count, standing for the last place.
void Transform::SetAsLastSibling() { mOwner.SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { mOwner.SetSiblingIndex(0); }

}  // namespace engine
