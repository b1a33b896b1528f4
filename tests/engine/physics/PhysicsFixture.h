/*
 * Sets up what the physics tests share: helpers that put box colliders into the current scene and
 * a shortcut to its physics world. They all go through the scene pointer, so a test that resets
 * the engine's scene must store the new one there before using them.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>

// A headless engine with an empty scene, stepping one physics step per frame.
class PhysicsTest : public HeadlessFixture {
  protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() : HeadlessFixture(kStep) { usePhysicsDefaults(); }

    eng::Object& box(const std::string& name, const eng::Vec3& pos, const eng::Vec3& size = eng::Vec3(1),
                     bool dynamic = false) {
        eng::Object& o = scene->createObject(name);
        o.transform().setPosition(pos);
        o.addComponent<eng::BoxCollider>().setSize(size);
        if (dynamic) o.addComponent<eng::Rigidbody>();
        return o;
    }
    // The box is 1 thick, so its centre goes 0.5 below the wanted surface: top = 0 puts it at y =
    // -0.5.
    eng::Object& ground(float top = 0.f) {
        return box("Ground", eng::Vec3(0, top - 0.5f, 0), eng::Vec3(40, 1, 40));
    }
    eng::PhysicsWorld& world() { return scene->system<eng::PhysicsWorld>(); }

    eng::Scene* scene = &engine.scene();
};
