/*
 * Gives movement tests a repeatable world: a fixed time step and random seed, plus builders for
 * colliders, waypoints and animals and helpers that measure the outcome. A test lays out its
 * objects, steps the engine, then reads heading, flat distance or clip weight. Builders return
 * references to objects living in the current scene, so these must not be used after the object is
 * destroyed or the scene reset.
 */
#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/WaypointGroup.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A headless engine with a flat ground, one physics step per frame, and helpers that build animals the way
// the gameplay scene does: a controller on the root (layer 11), the locomotion, and a clip player.
class MovementTest : public HeadlessFixture {
  protected:
    // Fifty steps make one second, so step(50) at speed 8 covers about 8 units.
    static constexpr float kDt = 0.02f;

    MovementTest() : HeadlessFixture(kDt) {
        usePhysicsDefaults();
        eng::Random::seed(7);
    }

    eng::Object& box(const std::string& name, const eng::Vec3& centre, const eng::Vec3& size) {
        eng::Object& o = scene->createObject(name);
        o.transform().setPosition(centre);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }
    // Top face at `top`.
    eng::Object& ground(float top = 0.f, float size = 400.f) {
        // The box is 1 thick, so its centre sits half a unit below the wanted surface: top 0 gives
        // centre -0.5.
        return box("Ground", eng::Vec3(0, top - 0.5f, 0), eng::Vec3(size, 1, size));
    }

    WaypointGroup& waypoints(const std::vector<eng::Vec3>& points, const std::string& name = "Waypoints") {
        eng::Object& g = scene->createObject(name);
        for (size_t i = 0; i < points.size(); ++i) {
            eng::Object& p = scene->createObject("WP" + std::to_string(i), &g);
            p.transform().setPosition(points[i]);
        }
        return g.addComponent<WaypointGroup>();
    }

    // Tests fill this with designated initializers, which must follow the declaration order, so
    // reordering fields breaks them.
    struct AnimalSetup {
        eng::Vec3 position{0};
        bool running = false;
        int timethink = 0;
        int state = 0;
        float moveSpeed = 2.f;
        float runSpeed = 8.f;
        float minDist = 1.f;
    };
    DeerMovement& animal(const AnimalSetup& a, const std::string& name = "Dear(Clone)") {
        eng::Object& root = scene->createObject(name);
        root.setLayer(11);
        root.transform().setPosition(a.position);
        auto& cc = root.addComponent<eng::CharacterController>();
        cc.setHeight(1.6f);
        cc.setRadius(0.4f);
        // Half the height of 1.6, which puts the capsule's bottom at the root's own y.
        cc.setCenter(eng::Vec3(0, 0.8f, 0));
        auto& anim = root.addComponent<eng::Animation>();
        for (const char* clip : {"aimPose", "Run", "Idle"}) {
            auto c = std::make_shared<eng::AnimationClip>(clip, eng::WrapMode::Loop);
            c->setLength(1.f);
            anim.addClip(clip, c);
        }
        anim.setPlayAutomatically(false);
        auto& dm = root.addComponent<DeerMovement>();
        dm.running = a.running;
        dm.timethink = a.timethink;
        dm.state = a.state;
        dm.moveSpeed = a.moveSpeed;
        dm.runSpeed = a.runSpeed;
        dm.minDist = a.minDist;
        return dm;
    }

    static eng::Vec3 flat(const eng::Vec3& v) { return {v.x, 0.f, v.z}; }
    static float flatDistance(const eng::Vec3& a, const eng::Vec3& b) {
        return eng::math::magnitude(flat(a - b));
    }
    // Degrees from +z towards +x: a forward of (1, 0, 0) gives 90, and (0, 0, 1) gives 0.
    static float yaw(const eng::Transform& t) {
        const eng::Vec3 f = t.forward();
        return std::atan2(f.x, f.z) * eng::math::kRad2Deg;
    }
    // Zero also covers a missing player, an unknown clip and a disabled state.
    static float weight(DeerMovement& dm, const char* clip) {
        auto* anim = dm.getComponent<eng::Animation>();
        auto* st = anim ? anim->state(clip) : nullptr;
        return st && st->enabled() ? st->weight() : 0.f;
    }

    // Must be pointed at engine.scene() again after engine.resetScene(), since the builders create
    // through it.
    eng::Scene* scene = &engine.scene();
};
