/*
 * Builds small scenes in code for wildlife tests, so that they need no level or asset files. A
 * test places a player, ground and predators through the helpers, changes fields on what they
 * return, then advances the engine with step() and reads the outcome. Both predator builders start
 * from the same makeBody() object and differ in the behaviour component they put on it. Everything
 * lives in the one scene of the inherited engine, which owns it; the helpers hand out plain
 * references and pointers.
 */
#pragma once
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIImage.h"
#include "game/rifle/FPSController.h"
#include "game/wildlife/Enemy.h"
#include "game/wildlife/EnemyOrg.h"
#include "game/wildlife/SelfDamage.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A headless engine with flat ground, one physics step per frame, a player built like the rifle rig (root
// tagged "Player" with a capsule, first child to face, the aiming controller, a sound source and SelfDamage
// on a health bar), and predators built like the templates.
class PredatorTest : public HeadlessFixture {
  protected:
    // At 0.02 s a step, 50 steps make one second, so step counts in tests turn directly into
    // times: 25 steps are half a second.
    static constexpr float kDt = 0.02f;

    PredatorTest() : HeadlessFixture(kDt) {
        usePhysicsDefaults();
        // GoogleTest constructs the fixture anew for each test, so random draws start from the
        // same point whatever ran before.
        eng::Random::seed(11);
    }

    eng::Object& box(const std::string& name, const eng::Vec3& centre, const eng::Vec3& size) {
        eng::Object& o = scene->createObject(name);
        o.transform().setPosition(centre);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }
    // One unit thick and centred at -0.5, so the top surface lies exactly at y = 0, where the
    // player and predator roots stand.
    eng::Object& ground() { return box("Ground", eng::Vec3(0, -0.5f, 0), eng::Vec3(600, 1, 600)); }

    // Borrowed pointers into the scene. Destroying a component does not clear its entry here, so a
    // test that destroys aim must not read it afterwards.
    struct Player {
        eng::Object* root = nullptr;
        SelfDamage* health = nullptr;
        eng::UIImage* bar = nullptr;
        FPSController* aim = nullptr;
        eng::AudioSource* voice = nullptr;
    };
    Player player(const eng::Vec3& at = eng::Vec3(0), bool withHealth = true) {
        Player p;
        eng::Object& root = scene->createObject("Sniper1");
        root.setTag("Player");
        root.setLayer(29);
        root.transform().setPosition(at);
        auto& cc = root.addComponent<eng::CharacterController>();
        // Height 1.8 centred at 0.9 makes the capsule span 0 to 1.8 above the root, which puts the
        // root's origin at the soles.
        cc.setHeight(1.8f);
        cc.setRadius(0.35f);
        cc.setCenter(eng::Vec3(0, 0.9f, 0));
        scene->createObject("Feet", &root).transform().setLocalPosition(eng::Vec3(0, 0.3f, 0));
        p.root = &root;
        p.aim = &root.addComponent<FPSController>();
        p.voice = &root.addComponent<eng::AudioSource>();
        // Without health, bar and health stay null while aim and voice are still set.
        if (withHealth) {
            eng::Object& hud = scene->createObject("HealthBar");
            p.bar = &hud.addComponent<eng::UIImage>();
            p.health = &root.addComponent<SelfDamage>();
            p.health->healthFill = p.bar;
            p.health->playerHit = tone();
        }
        return p;
    }

    static std::shared_ptr<eng::AudioClip> tone() {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = "hurt";
        // A constant level is enough, since tests count how often the sound is played and do not
        // listen to it.
        clip->floats.assign(4410, 0.2f);
        return clip;
    }

    // With a player at the origin, the default position is 30 units away, outside the chase
    // distance of 20; a test wanting a reaction at once must move one of them closer.
    struct PredatorSetup {
        eng::Vec3 position{0, 0, 30};
        bool moveAndShoot = true;
        bool shootOnSight = false;
        float chaseDistance = 20.f;
        float shootDistance = 3.f;
        float shootOnSightDist = 0.f;
        float bulletRange = 6.f;
        float shootTime = 2.f;
        float playerDamage = 0.25f;
        int timethink = 0;
    };
    // Root with the controller and Enemy, a "Model" child holding the clips, an attack point in front of the
    // head and a flash mesh under it.
    Enemy& predator(const PredatorSetup& p, const std::string& name = "Leopard(Clone)") {
        eng::Object& root = makeBody(name, p.position);
        auto& e = root.addComponent<Enemy>();
        e.Myself = root.transform().find("Model") ? &root.transform().find("Model")->object() : nullptr;
        e.MoveAndShoot = p.moveAndShoot;
        e.ShootOnSight = p.shootOnSight;
        e.chaseDistance = p.chaseDistance;
        e.shootDistance = p.shootDistance;
        e.shootOnSightDist = p.shootOnSightDist;
        e.bulletRange = p.bulletRange;
        e.shootTime = p.shootTime;
        e.playerDamage = p.playerDamage;
        e.timethink = p.timethink;
        // The pose names must match clips registered in makeBody().
        e.RunPose = "Walk";
        e.shootPose = "Attack";
        eng::Object& muzzle = scene->createObject("AttackPoint", &root);
        // The body zone reaches 0.7 ahead of the root (half of 1.4), so at 0.9 this point sits 0.2
        // in front of it. As a child of the root it moves and turns with the animal.
        muzzle.transform().setLocalPosition(eng::Vec3(0, 0.9f, 0.9f));
        eng::Object& flash = scene->createObject("Flash", &muzzle);
        auto& mr = flash.addComponent<eng::MeshRenderer>();
        mr.mesh = eng::Mesh::share(eng::Mesh::box(eng::Vec3(0.2f)));
        e.muzzlePoint = &muzzle;
        e.muzzleFlash = &mr;
        return e;
    }
    EnemyOrg& chaser(const eng::Vec3& at, float chaseDistance, float shootDistance,
                     const std::string& name = "Wolf(Clone)") {
        eng::Object& root = makeBody(name, at);
        auto& e = root.addComponent<EnemyOrg>();
        // Dereferenced without a check because makeBody() always adds the "Model" child under that
        // name.
        e.Myself = &root.transform().find("Model")->object();
        e.chaseDistance = chaseDistance;
        e.shootDistance = shootDistance;
        return e;
    }

    eng::Object& makeBody(const std::string& name, const eng::Vec3& at) {
        eng::Object& root = scene->createObject(name);
        root.setLayer(11);
        root.transform().setPosition(at);
        auto& cc = root.addComponent<eng::CharacterController>();
        cc.setHeight(1.2f);
        cc.setRadius(0.4f);
        cc.setCenter(eng::Vec3(0, 0.6f, 0));
        // A zone collider and a startle trigger of its own, which its rays must never see.
        eng::Object& model = scene->createObject("Model", &root);
        eng::Object& zone = scene->createObject("Zone_body", &model);
        zone.setTag("body");
        zone.transform().setLocalPosition(eng::Vec3(0, 0.7f, 0));
        zone.addComponent<eng::BoxCollider>().setSize(eng::Vec3(0.5f, 0.5f, 1.4f));
        eng::Object& startle = scene->createObject("Startle", &root);
        startle.setLayer(26);
        auto& trig = startle.addComponent<eng::SphereCollider>();
        trig.setTrigger(true);
        trig.setRadius(4.f);
        auto& anim = model.addComponent<eng::Animation>();
        // The clips have a length but no motion; looping keeps a started one from running out
        // during a long test.
        for (const char* clip : {"Walk", "Run", "Idle", "aimPose", "Attack"}) {
            auto c = std::make_shared<eng::AnimationClip>(clip, eng::WrapMode::Loop);
            c->setLength(1.f);
            anim.addClip(clip, c);
        }
        // Nothing starts by itself, so weight() and playing() report what the behaviour under test
        // has started.
        anim.setPlayAutomatically(false);
        return root;
    }

    // Height is ignored: (0, 5, 0) and (3, 0, 4) are 5 apart.
    static float flatDistance(const eng::Vec3& a, const eng::Vec3& b) {
        return eng::math::magnitude(eng::Vec3(a.x - b.x, 0.f, a.z - b.z));
    }
    // Gives 0 for a missing animation, an unknown clip and a disabled state alike, so a misspelt
    // clip name looks the same as one that is not playing.
    static float weight(eng::Object& root, const char* clip) {
        auto* anim = root.getComponentInChildren<eng::Animation>(true);
        auto* st = anim ? anim->state(clip) : nullptr;
        return st && st->enabled() ? st->weight() : 0.f;
    }
    static bool playing(eng::Object& root, const char* clip) {
        auto* anim = root.getComponentInChildren<eng::Animation>(true);
        return anim && anim->isPlaying(clip);
    }

    // The base class is complete before this initialiser runs, so engine can already be used here.
    eng::Scene* scene = &engine.scene();
};
