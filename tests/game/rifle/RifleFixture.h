/*
 * Builds in code a small scene that the rifle components can run in and advances it at a fixed
 * 1/60 s per frame. The constructor sets up physics, input, a 1280x720 screen and a random seed,
 * then registers object templates by name; buildRig writes such names into the rifle, and a
 * template's builder appends the spawned copy to the static lists in Spawned. A test normally
 * builds a rig, sets fields through the pointers in Rig, injects input, calls step and then checks
 * the components or Spawned. Spawned belongs to the process and not to a test, so it is emptied at
 * both ends of a fixture's life.
 */
#pragma once
// A headless engine with input, a silent log, fresh statics and a small rifle rig built in code.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "game/level/GameManager.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/CharacterMotor.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/Footsteps.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/MouseLock.h"
#include "game/wildlife/DeerMovement.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// Copies of the test templates, in spawn order.
struct Spawned {
    // The lists gain one entry per spawn and lose none when a copy is destroyed, so size() counts
    // spawns, not living objects. Being static inline, they are one set for all test files that
    // include this header.
    static inline std::vector<eng::Ref<eng::Object>> bullets, slowBullets, shells, flashes, hits;
    static void clear() {
        bullets.clear();
        slowBullets.clear();
        shells.clear();
        flashes.clear();
        hits.clear();
    }
};

/// The parts of a rig built by RifleFixture::buildRig.
struct Rig {
    // These are plain pointers into the scene, which owns the objects, so a Rig can be copied
    // freely but must not be used after the scene or the object is gone. input and motor stay null
    // when RigOptions leaves them out, and a component that a test adds later is not entered here.
    eng::Object* root = nullptr;
    FPSController* look = nullptr;
    GunHanddle* holder = nullptr;
    FPSInputController* input = nullptr;
    CharacterMotor* motor = nullptr;
    eng::Camera* camera = nullptr;
    eng::LensDistortion* lens = nullptr;
    eng::Camera* gunView = nullptr;
    std::vector<Gun*> guns;
    Gun* gun = nullptr; // the first
    eng::Animation* anim = nullptr;
    eng::AudioSource* audio = nullptr;
    eng::Object* scope = nullptr;
    eng::CanvasGroup* hud = nullptr;
    eng::UIImage* crosshair = nullptr;
};

// Stays an aggregate so that a test can name just what differs, as in buildRig({.input = false}).
// Designated names must follow the declaration order, so moving a field can break callers.
struct RigOptions {
    int rifles = 1;
    bool input = true;  // an FPSInputController on the rig
    bool motor = false; // a character controller and motor, standing on a ground box
    bool footsteps = false;
};

class RifleFixture : public HeadlessFixture {
  protected:
    // Sixty steps make one simulated second, so the 1 s bolt clip spans 60 frames and the 2 s
    // reload clip 120.
    static constexpr float kDt = 1.f / 60.f;
    static constexpr float kBoltSeconds = 1.f;
    static constexpr float kReloadSeconds = 2.f;

    RifleFixture() : HeadlessFixture(kDt) {
        usePhysicsDefaults();
        useInput();
        // The pad layout tests have this size written into their expected numbers, for example
        // 1160 = 1280 - 20 - 100.
        useScreen(1280, 720);
        // A fixed seed gives a test the same random sequence on each run.
        eng::Random::seed(20240611);
        Spawned::clear();
        eng::Draw2D::clear(); // the 2D list is process-wide; earlier tests may have left quads
        registerTemplates();
    }
    // This body runs before the base class is torn down, so the static references are dropped
    // while the engine they point into still exists.
    ~RifleFixture() override { Spawned::clear(); }

    /// Runs past the first FireRate of the scene (the last shot counts as fired at time 0).
    void settle() { step(int(0.3f / kDt)); }
    // The cast lets const helpers reach the engine's clock; nothing is written through it.
    long frame() const { return const_cast<eng::Engine&>(engine).time().frameCount; }
    float now() const { return float(const_cast<eng::Engine&>(engine).time().time); }

    // Mono at 8000 samples a second, all zero: the 2 s shot sound is 16000 samples. The fraction
    // of a sample is cut off by the conversion to size_t.
    static std::shared_ptr<eng::AudioClip> silence(const std::string& name, float seconds) {
        return eng::AudioClip::fromFloat(name, std::vector<float>(size_t(seconds * 8000.f), 0.f), 1, 8000);
    }

    // A builder runs on the new copy, so recording it there catches spawns from whichever
    // component makes them. Bullets, flashes and hits get no component here; the shell gets a body
    // and a collider.
    static void registerTemplates() {
        eng::Templates::add("TestBullet", [](eng::Object& o) { Spawned::bullets.emplace_back(&o); });
        eng::Templates::add("TestSlowBullet", [](eng::Object& o) { Spawned::slowBullets.emplace_back(&o); });
        eng::Templates::add("TestFlash", [](eng::Object& o) { Spawned::flashes.emplace_back(&o); });
        eng::Templates::add("TestHit", [](eng::Object& o) { Spawned::hits.emplace_back(&o); });
        eng::Templates::add("TestShell", [](eng::Object& o) {
            o.addComponent<eng::Rigidbody>().setMass(0.01f);
            o.addComponent<eng::BoxCollider>().setSize({0.02f, 0.02f, 0.05f});
            Spawned::shells.emplace_back(&o);
        });
    }

    static std::shared_ptr<eng::AnimationClip> clip(const std::string& name, float seconds,
                                                    eng::WrapMode wrap) {
        // Two equal keys, at 0 and at the end, give the clip its length without moving anything,
        // so tests can depend on clip timing alone.
        auto c = std::make_shared<eng::AnimationClip>(name, wrap);
        c->addPositionKey("", 0.f, eng::Vec3(0));
        c->addPositionKey("", seconds, eng::Vec3(0));
        return c;
    }

    /// A rig like the scene's: the rig root carries the look controller, holder and input reader; the view
    /// camera, the rifle-model camera and the rifles hang below it. The view looks along +Z from the origin.
    Rig buildRig(const RigOptions& opt = {}) {
        Rig r;
        scene.beginBuild();
        r.root = &scene.createObject("Sniper");
        r.root->setTag("Player");
        // Set apart because the physics pieces come as a group: the ground box is 1 high and
        // centred at -0.5, which puts its top face at y 0 under the raised root.
        if (opt.motor) {
            auto& cc = r.root->addComponent<eng::CharacterController>();
            cc.setHeight(1.8f);
            cc.setRadius(0.4f);
            r.motor = &r.root->addComponent<CharacterMotor>();
            r.root->transform().setPosition({0, 1.0f, 0});
            eng::Object& ground = scene.createObject("Ground");
            ground.addComponent<eng::BoxCollider>().setSize({200, 1, 200});
            ground.transform().setPosition({0, -0.5f, 0});
        }
        r.look = &r.root->addComponent<FPSController>();
        r.holder = &r.root->addComponent<GunHanddle>();
        if (opt.input) r.input = &r.root->addComponent<FPSInputController>();
        if (opt.footsteps) r.root->addComponent<Footsteps>();

        eng::Object& cam = scene.createObject("ViewCamera", r.root);
        // With the motor the root stands at y 1.0, so the eye ends up at 1.7. Without it both stay
        // at the origin.
        if (opt.motor) cam.transform().setLocalPosition({0, 0.7f, 0});
        r.camera = &cam.addComponent<eng::Camera>();
        r.lens = &cam.addComponent<eng::LensDistortion>();
        // The lens starts switched off, so a test that finds it enabled knows something in the rig
        // turned it on.
        r.lens->setEnabled(false);
        eng::Object& gunCam = scene.createObject("GunCamera", r.root);
        r.gunView = &gunCam.addComponent<eng::Camera>();
        // The look and the holder are handed different cameras: the look gets the one that carries
        // the rifle models, the holder the view camera.
        r.look->GunView = r.gunView;
        r.holder->FPScamera = r.camera;

        eng::Object& hud = scene.createObject("GameplayHud");
        r.hud = &hud.addComponent<eng::CanvasGroup>();
        eng::Object& cross = scene.createObject("Crosshair", &hud);
        r.crosshair = &cross.addComponent<eng::UIImage>();
        r.scope = &scene.createObject("ScopeOverlay", &hud);

        for (int i = 0; i < opt.rifles; ++i) {
            // Rifles hang below the gun camera, so they turn with it and not with the view camera.
            // Names count from 1: Rifle1, Rifle2.
            eng::Object& rifle = scene.createObject("Rifle" + std::to_string(i + 1), &gunCam);
            Gun& g = rifle.addComponent<Gun>();
            auto& anim = rifle.addComponent<eng::Animation>();
            anim.addClip("Idle", clip("Idle", 2.f, eng::WrapMode::Loop));
            anim.addClip("Shoot", clip("Shoot", 0.4f, eng::WrapMode::Once));
            anim.addClip("Bolt", clip("Bolt", kBoltSeconds, eng::WrapMode::ClampForever));
            anim.addClip("Reload", clip("Reload", kReloadSeconds, eng::WrapMode::ClampForever));
            anim.setDefaultClip("Idle");
            auto& audio = rifle.addComponent<eng::AudioSource>();
            audio.setPlayOnAwake(false);
            eng::Object& shellSpawn = scene.createObject("ShellSpawn", &rifle);
            eng::Object& muzzle = scene.createObject("Muzzle", &rifle);
            muzzle.transform().setLocalPosition({0, 0, 1});
            g.Bullets = "TestBullet";
            g.bulletslow = "TestSlowBullet";
            g.Shell = "TestShell";
            g.ShellSpawn = &shellSpawn;
            g.MuzzleFX = "TestFlash";
            g.MuzzlePoint = &muzzle;
            g.NormalCamera = r.camera;
            // IndexZoom picks from this list, so index 1 means 10 degrees. Tests that replace the
            // list must keep the index inside it.
            g.ZoomFOVLists = {20.f, 10.f, 5.f};
            g.Scopecanvas = r.scope;
            g.gameplayGUI = r.hud;
            g.Crosshair = r.crosshair;
            g.SoundGunFire = silence("shot", 2.f);
            r.guns.push_back(&g);
        }
        scene.endBuild();
        // With rifles set to 0 the list is empty, front() would be undefined, and gun, anim and
        // audio stay null.
        if (!r.guns.empty()) {
            r.gun = r.guns.front();
            r.anim = r.gun->getComponent<eng::Animation>();
            r.audio = r.gun->getComponent<eng::AudioSource>();
        }
        return r;
    }

    /// An animal: a root with the locomotion component and a box body `distance` metres along +Z.
    eng::Object& buildAnimal(float distance, const std::string& name = "Deer") {
        scene.beginBuild();
        eng::Object& root = scene.createObject(name);
        root.addComponent<DeerMovement>();
        eng::Object& body = scene.createObject("Body", &root);
        body.addComponent<eng::BoxCollider>().setSize({1, 1, 1});
        // The body is a 1 m box centred on the root, so its near face is half a metre closer: an
        // animal at 10 has its front at 9.5.
        root.transform().setPosition({0, 0, distance});
        scene.endBuild();
        // The caller gets the object with the collider, not the root with DeerMovement, which is
        // its parent.
        return body;
    }

    /// A plain box (not an animal) at a world position.
    eng::Object& buildBox(const eng::Vec3& at, const std::string& name = "Rock") {
        eng::Object& o = scene.createObject(name);
        o.addComponent<eng::BoxCollider>().setSize({1, 1, 1});
        o.transform().setPosition(at);
        return o;
    }

    /// Turns the view camera (and so the probe) to a yaw in degrees, pitch level.
    static void aimCamera(Rig& r, float yawDegrees) {
        // Sets the rotation and does not add to it, so repeated calls don't accumulate. It is
        // local: the yaw equals the world yaw just as long as the rig root is unturned.
        r.camera->transform().setLocalRotation(eng::math::euler(0, yawDegrees, 0));
    }

    // Bound after the base class has built the engine and before the constructor body runs, though
    // it is declared last.
    eng::Scene& scene = engine.scene();
};
