/*
 * Builds small scenes for the arsenal scripts and gives tests ways to see what the scripts did.
 * The constructor prepares physics, input and screen and registers templates that only log their
 * copies in Spawned::all. A test then calls player() for the full rig, or firer() and wall() for
 * single parts, moves the clock with step() or seconds(), and reads the outcome from the returned
 * pointers, Spawned::count() or a DamageProbe.
 */
#pragma once
// A headless engine with input, a silent log and fresh statics, and a small first-person rig built in code:
// a player with the inventory and the controller on a ground box, the camera with the vertical look, and
// guns under the camera with short test clips of known lengths.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/playerrotate.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"
#include "tests/support/HeadlessFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

/// Counts the "Damage" an object receives.
class DamageProbe : public eng::Behaviour {
  public:
    std::vector<float> hits;
    float total() const {
        float t = 0;
        for (float h : hits)
            t += h;
        return t;
    }
    void Damage(float d) { hits.push_back(d); }
    const eng::MethodTable& methods() const override {
        // Built on first use and then shared by all probes. The entry ties the message name to the
        // method, so a sender needs only the name to reach Damage().
        static const eng::MethodTable t = [] {
            eng::MethodTable m;
            m.add(kit::kDamage, &DamageProbe::Damage);
            return m;
        }();
        return t;
    }
};

/// Copies of the fixture's templates, by template name, in spawn order.
struct Spawned {
    // The Ref turns false once its object is destroyed, but the entry stays, so count() gives
    // copies spawned and not copies still alive.
    static inline std::vector<std::pair<std::string, eng::Ref<eng::Object>>> all;
    static int count(const std::string& name) {
        int n = 0;
        for (auto& [k, o] : all)
            n += k == name;
        return n;
    }
};

class ArsenalFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 50.f; // one physics step per frame
    static constexpr float kLayerPlayer = 29;

    ArsenalFixture() : HeadlessFixture(kDt) {
        // The list is static and outlives the fixture: without a clear, one test's spawns would be
        // counted in the next.
        atEnd([] { Spawned::all.clear(); });
        usePhysicsDefaults();
        useInput();
        useScreen(1280, 720);
        eng::Random::seed(18);
        Spawned::all.clear();
        for (const char* n : {"Impact", "Melee", "Blood", "Case", "Grenade", "Broken", "Explosion", "Corpse"})
            eng::Templates::add(std::string("Test") + n, [n](eng::Object& o) {
                Spawned::all.push_back({std::string("Test") + n, &o});
            });
    }
    // Rounds to the nearest frame: 0.3 s at 0.02 s a frame is 15, even if the float quotient comes
    // out just below. A bare cast would then lose a frame.
    void seconds(float s) { step(int(s / kDt + 0.5f)); }
    float now() const { return float(const_cast<eng::Engine&>(engine).time().time); }

    // Mono at 8000 samples a second, so the default 0.2 s is 1600 zeros. Pass a length longer than
    // the wait before an isPlaying() check.
    static std::shared_ptr<eng::AudioClip> silence(const std::string& name, float s = 0.2f) {
        return eng::AudioClip::fromFloat(name, std::vector<float>(size_t(s * 8000.f), 0.f), 1, 8000);
    }
    static std::shared_ptr<eng::AnimationClip> clip(const std::string& name, float s,
                                                    eng::WrapMode wrap = eng::WrapMode::Once) {
        auto c = std::make_shared<eng::AnimationClip>(name, wrap);
        c->addPositionKey("Model", 0.f, eng::Vec3(0));
        c->addPositionKey("Model", s, eng::Vec3(0));
        return c;
    }

    /// A static box with a tag, its near face `distance` metres along +Z of the origin.
    eng::Object& wall(float distance, const std::string& tag = "Untagged", eng::Vec3 size = {4, 4, 1}) {
        eng::Object& o = scene.createObject("Wall");
        o.setTag(tag);
        o.addComponent<eng::BoxCollider>().setSize(size);
        // A position is the box's centre, hence the half depth: 3 m away and 1 m deep gives a
        // centre at z = 3.5 and a near face at 3.
        o.transform().setPosition({0, 0, distance + size.z * 0.5f});
        return o;
    }
    eng::Object& ground() {
        eng::Object& g = scene.createObject("Ground");
        g.addComponent<eng::BoxCollider>().setSize({200, 1, 200});
        g.transform().setPosition({0, -0.5f, 0});
        return g;
    }

    /// A hit-scan component at the origin looking along +Z with the fixture's impact templates.
    raycastfire& firer(eng::Vec3 at = eng::Vec3(0)) {
        eng::Object& o = scene.createObject("RayFirer");
        o.transform().setPosition(at);
        auto& f = o.addComponent<raycastfire>();
        // The eight surface fields share one template, so a test that must tell surfaces apart has
        // to set its own names.
        f.impactnormal = f.impactconcrete = f.impactdirt = f.impactwood = f.impactwater = f.impactmetal =
            f.impactglass = f.impactnodecal = "TestImpact";
        f.impactblood = "TestBlood";
        f.impactmelee = "TestMelee";
        return f;
    }

    // Plain pointers to objects the scene owns. They do not become null when an object is
    // destroyed, so a test that kills the player must hold a Ref instead.
    struct Player {
        eng::Object* root = nullptr;
        eng::Object* camera = nullptr;
        weaponselector* inv = nullptr;
        playercontroller* pc = nullptr;
        camerarotate* look = nullptr;
        eng::Text* ammo = nullptr;
        eng::AudioSource* voice = nullptr;
        std::vector<eng::Object*> weapons;
    };

    /// The player on a ground box with `guns` weapon objects built by `equip` (none: plain objects), laid
    /// out in the grid by `columns` (weapon numbers per column, key order).
    Player player(int guns, const std::vector<std::vector<int>>& columns,
                  const std::function<void(eng::Object& weapon, Player& p)>& equip = {}) {
        Player p;
        ground();
        scene.beginBuild();
        p.root = &scene.createObject("Player");
        p.root->setTag("Player");
        p.root->setLayer(29);
        auto& cc = p.root->addComponent<eng::CharacterController>();
        cc.setHeight(2.f);
        cc.setRadius(0.4f);
        // Height 2 around a centre at 1 puts the root at the feet. The start 0.05 m up lets the
        // player settle onto the ground, whose top is at y = 0.
        cc.setCenter({0, 1, 0});
        p.root->transform().setPosition({0, 0.05f, 0});
        p.voice = &p.root->addComponent<eng::AudioSource>();
        p.voice->setPlayOnAwake(false);
        p.camera = &scene.createObject("Camera", p.root);
        p.camera->transform().setLocalPosition({0, 1.75f, 0});
        p.camera->setTag("MainCamera");
        p.camera->addComponent<eng::Camera>();
        p.look = &p.camera->addComponent<camerarotate>();
        eng::Object& text = scene.createObject("AmmoText");
        p.ammo = &text.addComponent<eng::Text>();
        p.inv = &p.root->addComponent<weaponselector>();
        p.inv->ammotext = p.ammo;
        // Key order with 0 last: columns[0] goes to key 1 and columns[9] to key 0. Lists beyond
        // the tenth are ignored.
        std::vector<int>* cols[10] = {&p.inv->weaponIndexColumn1, &p.inv->weaponIndexColumn2,
                                      &p.inv->weaponIndexColumn3, &p.inv->weaponIndexColumn4,
                                      &p.inv->weaponIndexColumn5, &p.inv->weaponIndexColumn6,
                                      &p.inv->weaponIndexColumn7, &p.inv->weaponIndexColumn8,
                                      &p.inv->weaponIndexColumn9, &p.inv->weaponIndexColumn0};
        for (size_t c = 0; c < columns.size() && c < 10; ++c)
            *cols[c] = columns[c];
        for (int i = 0; i < guns; ++i) {
            eng::Object& w = scene.createObject("Weapon" + std::to_string(i), p.camera);
            p.weapons.push_back(&w);
            p.inv->Weapons.emplace_back(&w);
            // The weapon is already in both lists and inv, ammo, voice and camera are set, but
            // p.pc is still null here, because the controller is added after the guns.
            if (equip) equip(w, p);
        }
        p.pc = &p.root->addComponent<playercontroller>();
        p.pc->mycamera = p.camera;
        p.pc->recoilCamera = p.camera;
        p.pc->canclimb = true;
        p.pc->myAudioSource = p.voice;
        // Leaves out the layer given to the root above, so queries with this mask pass over the
        // player's own body.
        p.pc->mask = eng::Physics::allLayersExcept({29});
        p.root->addComponent<playerrotate>();
        scene.endBuild();
        return p;
    }

    eng::Scene& scene = engine.scene();
};
