#pragma once
// An object template: a named builder with identity. Instantiate builds a fresh object tree from
// it; the object pool keys its pools by the template's address, so templates are neither copied
// nor moved (keep them in static or scene-lifetime storage).
#include <functional>
#include <string>

namespace engine {

class SceneObject;
class World;

class Prefab {
public:
    // The builder makes the root (World::CreateObject, or a UI object) with its children and
    // components, and returns it.
    using Builder = std::function<SceneObject*(World& world)>;

    Prefab(std::string name, Builder builder) : mName(std::move(name)), mBuilder(std::move(builder)) {}
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& Name() const { return mName; }
    SceneObject* Build(World& world) const;

private:
    std::string mName;
    Builder mBuilder;
};

// A new object tree from the template, under `parent` when given (local pose kept as built).
SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);

}  // namespace engine
