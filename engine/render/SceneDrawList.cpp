/*
 * Flattens the world's object tree into one list per way of drawing. NameMeshes fills the table
 * from mesh name to index, and Collect reads it, so names have to be given before the walk that
 * should find them. Collect empties the lists, then a Collector goes down from each root,
 * multiplying local matrices on the way and appending an entry for each component that shows.
 */
#include "engine/render/SceneDrawList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace engine::render {

namespace {

// Names logged once per process: an unknown mesh would otherwise log every frame.
std::unordered_set<std::string>& LoggedMeshes() {
    // Shared by all draw lists in the process, so a second list does not repeat a warning the
    // first one gave.
    static std::unordered_set<std::string> logged;
    return logged;
}

Matrix4 LocalMatrix(const Transform& t) { return Matrix4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()); }

// The size multiplies on the right, so it stretches the mesh along its own axes before the
// object's rotation: a unit mesh of size (2, 1, 1) on an object scaled by 3 is 6 units long along
// its own x.
Matrix4 Scaled(const Matrix4& model, Vector3 size) {
    return model * Matrix4::TRS(Vector3::Zero(), Quaternion::Identity(), size);
}

// The length of a column is the scale along that axis whatever the rotation: a scale of (1, 3, 2)
// gives 3. Signs are lost, so mirroring does not count.
float LargestScale(const Matrix4& model) {
    return std::max({model.Column(0).Magnitude(), model.Column(1).Magnitude(), model.Column(2).Magnitude()});
}

class Collector {
public:
    Collector(SceneDrawList& list, const std::unordered_map<std::string, int>& meshIndex)
        : mList(list), mMeshIndex(meshIndex) {}

    void Visit(const SceneObject& object, const Matrix4& parent) {
        // Returning before the loop over children drops the whole subtree, not just this object.
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
        const Matrix4 model = parent * LocalMatrix(object.GetTransform());
        for (const auto& component : object.Components()) {
            if (!component->Enabled() || component->IsDestroyPending()) continue;
            Component* c = component.get();
            if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
                AddMesh(*mesh, model);
            } else if (auto* label = dynamic_cast<TextLabel3D*>(c)) {
                if (!label->GetText().empty() && label->Alpha() > 0.0f) {
                    mList.labels.push_back({model, label->GetText(), label->GetColor(), label->FontSize(),
                                            label->MaxWidth()});
                }
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c)) {
                if (sprite->GetColor().a > 0.0f) {
                    mList.sprites.push_back({model, sprite->GetColor(), sprite->Sprite(), sprite->RepeatLength()});
                }
            } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c)) {
                if (emitter->Playing()) {
                    // An emitter keeps a point and one size, not a matrix: under a scale of (1, 3,
                    // 2), a size of 0.5 becomes 1.5.
                    mList.emitters.push_back({model.TransformPoint(Vector3::Zero()), LargestScale(model) * emitter->size,
                                              emitter});
                }
            }
        }
        for (const SceneObject* child : object.Children()) Visit(*child, model);
    }

private:
    void AddMesh(const MeshRenderer& mesh, const Matrix4& model) {
        const std::string& name = mesh.Mesh();
        // The table is asked first, so a look that names a mesh "Box" or "Plane" replaces the
        // built-in one. These entries take the model matrix without MeshRenderer::Size.
        if (auto known = mMeshIndex.find(name); known != mMeshIndex.end()) {
            mList.meshes.push_back({model, mesh.GetColor(), mesh.MainTextureOffset(), mesh.Texture(), known->second});
        } else if (name == "Plane") {
            mList.boxes.push_back({Scaled(model, mesh.Size()), mesh.GetColor(), true});
        } else {
            if (name != "Box") {
                // Added for each object that has the name, so duplicates stay in the list; the set
                // below limits the log alone.
                mList.unknownMeshes.push_back(name);
                if (LoggedMeshes().insert(name).second) {
                    Log::Warning("[Renderer] unknown mesh \"" + name + "\" drawn as a box");
                }
            }
            mList.boxes.push_back({Scaled(model, mesh.Size()), mesh.GetColor(), false});
        }
    }

    SceneDrawList& mList;
    const std::unordered_map<std::string, int>& mMeshIndex;
};

}  // namespace

void SceneDrawList::NameMeshes(const std::vector<std::vector<std::string>>& meshNames) {
    mMeshIndex.clear();
    for (std::size_t i = 0; i < meshNames.size(); ++i) {
        // emplace keeps the first entry: a name listed under meshes 0 and 2 stays with 0.
        for (const std::string& name : meshNames[i]) mMeshIndex.emplace(name, static_cast<int>(i));
    }
}

void SceneDrawList::Collect(const World& world) {
    // Clearing keeps each vector's capacity, so later frames of similar size need few allocations.
    meshes.clear();
    boxes.clear();
    sprites.clear();
    labels.clear();
    emitters.clear();
    unknownMeshes.clear();
    Collector collector(*this, mMeshIndex);
    for (const SceneObject* root : world.RootObjects()) collector.Visit(*root, Matrix4::Identity());
}

}  // namespace engine::render
