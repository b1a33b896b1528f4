/*
 * Gives the bullet tests probe components that record what a bullet does to them, and a fixture
 * that builds bullets and animals with known geometry. A fired bullet reaches the probes through
 * hit handlers, messages by name and preset notices; they append to lists or counters that a test
 * reads after stepping frames. The score takes another way, through PointsManager into the
 * in-memory store. Probes belong to scene objects, so their records must be read before the object
 * is destroyed or the scene is reset.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/PointsManager.h"
#include "game/level/StoreKeys.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/Ovik_Bullet.h"
#include "game/wildlife/Ovik_BulletHiter.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A hit handler that writes down every call.
class ProbeHandler : public Ovik_BulletHiter {
  public:
    // Holds copies of the names, tag and positions, so an entry stays valid after the collider or
    // bullet is gone.
    struct Call {
        std::string collider;
        std::string tag;
        int damage;
        eng::Vec3 point;
        eng::Vec3 bulletPosition;
    };
    std::vector<Call> calls;
    // Records first, so the entry shows the bullet as it arrived, before the base handler acts. A
    // hit without a collider is stored with empty name and tag.
    void OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) override {
        calls.push_back({hit.collider ? hit.collider->object().name() : std::string(),
                         hit.collider ? hit.collider->object().tag() : std::string(), bullet.Damage,
                         hit.point, bullet.transform().position()});
        // The normal handling still runs, so tests can set the handler's effect fields and see the
        // effects appear.
        Ovik_BulletHiter::OnHit(hit, bullet);
    }
};

// Answers the bullet's messages by name.
class ProbeReceiver : public eng::Behaviour {
  public:
    // The bullet's default message names (nothing in the game answers them).
    static inline const eng::MethodName ApplyDamageName{"ApplyDamage"};
    static inline const eng::MethodName DoHitName{"DoHit"};
    // One entry per message, so the size tells how often the object was struck.
    std::vector<float> damage;
    int doHit = 0;
    void ApplyDamage(float d) { damage.push_back(d); }
    void DoHit() { ++doHit; }
    // The table is built on the first call and shared by all instances; it binds each message name
    // to the member function that answers it.
    const eng::MethodTable& methods() const override {
        static const eng::MethodTable t = [] {
            eng::MethodTable m;
            m.add(ApplyDamageName, &ProbeReceiver::ApplyDamage);
            m.add(DoHitName, &ProbeReceiver::DoHit);
            return m;
        }();
        return t;
    }
};

// An action preset that writes down its notices.
class ProbePreset : public eng::Behaviour, public Ovik_Bullet::ActionPreset {
  public:
    // Kept in order of arrival, since tests compare the whole list to check the sequence as well
    // as the content.
    std::vector<std::string> notices;
    void Shoot(eng::Object&) override { notices.push_back("Shoot"); }
    void FirstDetected(Ovik_Bullet&, Ovik_BulletHiter& t, const eng::Vec3&) override {
        notices.push_back("FirstDetected " + t.object().name());
    }
    void TargetDetected(Ovik_Bullet&, Ovik_BulletHiter& t, const eng::Vec3&) override {
        notices.push_back("TargetDetected " + t.object().name());
    }
    void TargetHited(Ovik_Bullet&, Ovik_BulletHiter& t, const eng::Vec3&) override {
        notices.push_back("TargetHited " + t.object().name());
    }
    void OnBulletDestroy() override { notices.push_back("OnBulletDestroy"); }
};

// Stands in for the action camera: hands out one preset.
class ProbeActionCamera : public eng::Behaviour, public Ovik_Bullet::PresetSource {
  public:
    // Not owned. Null means that the camera has no preset to give.
    ProbePreset* handOut = nullptr;
    Ovik_Bullet::ActionPreset* GetPresets() override { return handOut; }
};

// A headless engine with one physics step per frame, a scoring component on an in-memory store, and builders
// for bullets and animals laid out like the scene's: zone colliders under a root with a controller on layer
// 11, a hit handler, and a startle zone on layer 26.
class BulletTest : public HeadlessFixture {
  protected:
    // Different powers of ten, so a score difference shows which zones counted: 110 would be a
    // head and a body hit together.
    static constexpr int kHeadPoints = 100, kBodyPoints = 10, kLegPoints = 1;
    static constexpr float kDt = 0.02f;

    // The in-memory store is set up before the scoring component exists, and the templates are
    // registered before a test can fire.
    BulletTest() : HeadlessFixture(kDt) {
        usePhysicsDefaults();
        useMemoryStore();
        registerTemplates();
        eng::Object& pm = scene->createObject("Points");
        points = &pm.addComponent<PointsManager>();
        points->HeadShootPoint = kHeadPoints;
        points->BodyShootPoint = kBodyPoints;
        points->LegShootPoint = kLegPoints;
    }

    // The constructor runs for every test, but the static flag adds the templates only once per
    // process.
    static void registerTemplates() {
        static const bool once = [] {
            // The receiver sits on the bullet's own object, so it catches the DoHit notice sent
            // there.
            eng::Templates::add("BulletTestRound", [](eng::Object& root) {
                root.addComponent<eng::Rigidbody>().setUseGravity(false);
                root.addComponent<Ovik_Bullet>();
                root.addComponent<ProbeReceiver>();
            });
            eng::Templates::add("BulletTestBare",
                                [](eng::Object& root) { root.addComponent<Ovik_Bullet>(); });
            // An empty object is enough: effect tests look only at its name, place, parent and
            // lifetime.
            eng::Templates::add("BulletTestSpark", [](eng::Object&) {});
            eng::Templates::add("BulletTestLaser",
                                [](eng::Object& root) { root.addComponent<eng::LineRenderer>(); });
            return true;
        }();
        (void)once;
    }

    // A running total that reads 0 when nothing is stored; tests that hit several times compare it
    // before and after a shot.
    int score() const { return eng::PreferenceStore::getInt(game::keys::TotalScore, 0); }

    // Spawned like the rifle does: at the muzzle, then turned to the aimed direction. Start runs next frame.
    Ovik_Bullet& fire(const eng::Vec3& from, const eng::Vec3& direction = eng::Vec3(0, 0, 1),
                      bool gravity = false, const char* templ = "BulletTestRound") {
        eng::Object* b = eng::Templates::spawn(templ, from);
        b->transform().setForward(direction);
        // Sets gravity over the template's own choice. The bare template has no rigid body, so it
        // is skipped there.
        if (auto* rb = b->getComponent<eng::Rigidbody>()) rb->setUseGravity(gravity);
        // Dereferenced without a check, so the template named must carry an Ovik_Bullet.
        return *b->getComponent<Ovik_Bullet>();
    }

    eng::Object& box(const std::string& name, const eng::Vec3& centre, const eng::Vec3& size,
                     const std::string& tag = "Untagged", eng::Object* parent = nullptr) {
        eng::Object& o = scene->createObject(name, parent);
        o.setTag(tag);
        // A world position even when there is a parent: animal() passes the root's position plus
        // an offset.
        o.transform().setPosition(centre);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }

    // An animal whose root stands at `at`, body across the line of fire at height 1, facing the shooter.
    struct Animal {
        // These pointers own nothing and end with the root or its scene.
        eng::Object* root;
        ProbeHandler* handler;
        ProbeReceiver* receiver;
        DeerMovement* mover;
    };
    // The zones don't overlap in height, so a level shot picks one: legs 0 to 0.6, body 0.6 to
    // 1.4, head 1.55 to 2.05. The body's front face is 0.3 before the root, so an animal at z 50
    // is struck at 49.7.
    Animal animal(const eng::Vec3& at, const std::string& name = "Dear(Clone)", bool startle = true) {
        eng::Object& root = scene->createObject(name);
        // Only the root is on layer 11. Its controller reaches 0.5 towards the shooter, in front
        // of the body's 0.3, so on a tested layer it would be met first; the zones keep their own
        // layer and can be struck.
        root.setLayer(11);
        root.transform().setPosition(at);
        auto& cc = root.addComponent<eng::CharacterController>();
        cc.setHeight(2.f);
        cc.setRadius(0.5f);
        cc.setCenter(eng::Vec3(0, 1, 0));
        auto& dm = root.addComponent<DeerMovement>();
        dm.GravityMult = 0.f; // hangs still: geometry stays where the test put it
        auto& handler = root.addComponent<ProbeHandler>();
        auto& receiver = root.addComponent<ProbeReceiver>();
        box("Body", at + eng::Vec3(0, 1, 0), eng::Vec3(0.8f, 0.8f, 0.6f), "body", &root);
        eng::Object& head = scene->createObject("Head", &root);
        head.setTag("head");
        head.transform().setPosition(at + eng::Vec3(0, 1.8f, -0.4f));
        head.addComponent<eng::SphereCollider>().setRadius(0.25f);
        box("LegFL", at + eng::Vec3(-0.25f, 0.3f, -0.2f), eng::Vec3(0.15f, 0.6f, 0.15f), "FrontLeg", &root);
        box("LegBL", at + eng::Vec3(0.25f, 0.3f, 0.2f), eng::Vec3(0.15f, 0.6f, 0.15f), "BackLeg", &root);
        if (startle) {
            // Spans heights -0.5 to 2.5, so a shot at 2.4 crosses it while passing above the
            // head's top at 2.05.
            eng::Object& zone = box("Startle", at + eng::Vec3(0, 1, 0), eng::Vec3(6, 3, 6), "stg", &root);
            zone.setLayer(26);
            // box() makes a solid collider; as a trigger the zone can surround the animal without
            // blocking it.
            zone.getComponent<eng::BoxCollider>()->setTrigger(true);
        }
        return {&root, &handler, &receiver, &dm};
    }

    // Set once from the first scene. After engine.resetScene() a test must assign it again before
    // using the builders, and points still refers to the earlier scene's object.
    eng::Scene* scene = &engine.scene();
    PointsManager* points = nullptr;
};
