#pragma once
// An engine with a physics world and helpers to make boxes, stepped at exact 1/60 s frames.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

class PhysicsFixture : public testing::Test {
protected:
    PhysicsFixture() : world(engine::physics::PhysicsWorld::Install(engine)) {}

    engine::SceneObject* StaticBox(const char* name, engine::Vector3 position, engine::Vector3 size) {
        auto* o = engine.GetWorld().CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }

    // A unit cube with a body, a solid collider and a slightly larger trigger, like the game's cubes.
    engine::SceneObject* Cube(const char* name, engine::Vector3 position, bool withTrigger = false) {
        auto* o = engine.GetWorld().CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<engine::Rigidbody>();
        o->AddComponent<engine::BoxCollider>();
        if (withTrigger) {
            auto* trigger = o->AddComponent<engine::BoxCollider>();
            trigger->SetTrigger(true);
            trigger->SetSize({1.1f, 1.1f, 1.1f});
        }
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }

    engine::Engine engine;
    engine::physics::PhysicsWorld& world;
};
