// The slow-motion bullet of the last kill and its cameras, on the shipped templates: flight, look-ahead
// release, the impact table, the camera events, the time-scale sequence with the rifle's hold, and the follow
// camera.
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TouchControls.h"
#include "game/content/SlowBullet.h"
#include "game/level/PointsManager.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/FallingPiece.h"
#include "game/rifle/Gun.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletRotation.h"
#include "game/rifle/camerSlowMo.h"
#include "game/wildlife/DamageManager.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Object;
using eng::Vec3;
namespace math = eng::math;

// Counts the solid contacts its object takes, so "nothing happened" tests know the bullet did touch.
class ContactProbe : public eng::Behaviour {
  public:
    int contacts = 0;
    void onContactEnter(const eng::Collision&) override { ++contacts; }
};

// Fires the special bullet from inside a frame, after the rifle's own frame cycle has run, as the rifle does.
class FireOnce : public eng::Behaviour {
  public:
    std::string templ;
    eng::Vec3 from{0}, dir{0, 0, 1};
    eng::Ref<Gun> gun;
    eng::Ref<bulletRotation> fired;
    void onFrame() override {
        if (fired || templ.empty()) return;
        // The flag is raised before the spawn, so the slow-motion state is already in place when
        // the bullet's own code first runs.
        Gun::isSlowMoTrue = true;
        if (Object* b = eng::Templates::spawn(templ, from, math::lookRotation(dir)))
            fired = b->getComponent<bulletRotation>();
        eng::Time::setTimeScale(0.f);
        // Scheduled on the rifle and not on the bullet, so the call still comes when the bullet
        // has been destroyed by its impact.
        if (Gun* g = gun.get()) g->schedule(Gun::Calls::stopSlowMotion, 0.25f);
        // This is what limits the trigger to one shot. The reference to the fired bullet goes
        // empty when that bullet is destroyed, and the test at the top would then let it fire
        // again.
        templ.clear();
    }
};

// Gives the logged scales oldest first, for comparison with a full expected sequence, so the order
// and number of changes count as well as their values.
std::vector<float> notedScales() {
    std::vector<float> out;
    const std::string prefix = "Bullet camera: time scale ";
    for (const auto& l : eng::Log::lines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(std::stof(l.text.substr(prefix.size())));
    return out;
}

class BulletCameraTest : public HeadlessFixture {
  protected:
    // Powers of ten let the total tell which zone paid and how often: 110 would mean that head and
    // body both paid for one bullet.
    static constexpr int kHead = 100, kBody = 10, kLeg = 1;
    static constexpr float kFrame = 1.f / 60.f;

    BulletCameraTest() : HeadlessFixture(kFrame) {
        usePhysicsDefaults();
        useMemoryStore();
        useScreen(1280, 720);
        game::slowbullet::registerTemplates();
        auto& pm = scene->createObject("Points").addComponent<PointsManager>();
        pm.HeadShootPoint = kHead;
        pm.BodyShootPoint = kBody;
        pm.LegShootPoint = kLeg;
        // One frame lets the scoring component start up before a bullet looks for it.
        engine.runFrames(1, kFrame);
    }
    // Game time, which follows the time scale: at 0.02 a frame adds only about 0.00033 s. Frame
    // counts measure real time instead, and the tests below use both.
    double now() { return engine.time().time; }
    int score() const { return eng::PreferenceStore::getInt(game::keys::TotalScore, 0); }

    // The rifle's side: a Gun holds 0.02 while its flags say so. Fired like the rifle fires the special shot:
    // flags set, bullet spawned, time stopped, stopSlowMotion 0.25 s later.
    Gun& rifle() {
        // Made on first use and kept for the rest of the test, so tests that fire without a rifle
        // have nothing pulling the time scale back.
        if (!gun) gun = &scene->createObject("Rifle").addComponent<Gun>();
        return *gun;
    }
    // With the rifle, the shot takes one frame.
    bulletRotation& fire(const Vec3& from = Vec3(0, 1, 0), const Vec3& dir = Vec3(0, 0, 1),
                         bool withRifle = true) {
        // The shot is fired by a component during the step, so by the return one frame has run and
        // time was stopped in it. The direct path below returns before any frame and leaves flags
        // and time scale as the caller set them.
        if (withRifle) {
            rifle();
            auto& trigger = scene->createObject("Trigger").addComponent<FireOnce>();
            trigger.templ = "BulletSlow1";
            trigger.from = from;
            trigger.dir = dir;
            trigger.gun = gun;
            step();
            EXPECT_TRUE(trigger.fired);
            return *trigger.fired;
        }
        Object* b = eng::Templates::spawn("BulletSlow1", from, math::lookRotation(dir));
        EXPECT_NE(b, nullptr);
        return *b->getComponent<bulletRotation>();
    }
    // Time as the rifle holds it, without a rifle: the flight takes frames, not a blur.
    void crawl() {
        eng::Time::setTimeScale(0.02f);
        // 0.0004 is 0.02 x 0.02, the physics step shrunk like time itself. A frame then covers
        // 0.00033 s, so about four physics steps happen in five frames and the bullet can be
        // watched closely.
        eng::Time::setFixedDeltaTime(0.0004f);
    }

    // An animal root with health and a zone collider two levels down, across the line of fire at `z`.
    struct Target {
        Object* root;
        DamageManager* health;
        ContactProbe* probe;
    };
    // The tag sits on the zone and the health on the root, so a hit has to look up through the
    // parents to find what to kill. The zone is centred at height 1, the default line of fire,
    // with its near face 0.15 before `z`. Without health the returned pointer is null and callers
    // test it.
    Target target(const std::string& tag, float z, bool withHealth = true) {
        Object& root = scene->createObject("Animal");
        root.transform().setPosition(Vec3(0, 0, z));
        DamageManager* dm = withHealth ? &root.addComponent<DamageManager>() : nullptr;
        Object& model = scene->createObject("Model", &root);
        Object& zone = scene->createObject("Zone", &model);
        zone.setTag(tag);
        zone.transform().setLocalPosition(Vec3(0, 1, 0));
        zone.addComponent<eng::BoxCollider>().setSize(Vec3(1.f, 1.f, 0.3f));
        auto& probe = zone.addComponent<ContactProbe>();
        return {&root, dm, &probe};
    }

    // Frames until the bullet is gone or `frames` have run.
    bool runUntilGone(const eng::Ref<bulletRotation>& b, int frames) {
        // The reference empties when the bullet is destroyed, which ends the loop early. The
        // result is true for a bullet that was already gone and false when the frames ran out
        // first.
        for (int i = 0; i < frames && b; ++i)
            step();
        return !b;
    }

    // Take this pointer while the bullet lives. A released camera outlives the bullet, so tests
    // keep what they need from it in a reference beforehand.
    static Object* cameraOf(bulletRotation& b) { return b.MycameraPos.get(); }

    eng::Scene* scene = &engine.scene();
    Gun* gun = nullptr;
};

// ---- Impact table ----

struct ImpactCase {
    const char* tag;
    bool withHealth;
    int points;    // added to the total score
    bool kills;    // hp set to 0
    bool ends;     // the bullet is destroyed
    bool slowEnds; // EndSlowMobullet cleared and time scale 0.4
    bool finish;   // the flags cleared, "cloide" written
};

class BulletCameraImpact : public BulletCameraTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(BulletCameraImpact, TagOfTheStruckColliderDecides) {
    const ImpactCase& c = GetParam();
    Target t = target(c.tag, 4.f, c.withHealth);
    crawl();
    Gun::isSlowMoTrue = true;
    Gun::EndSlowMobullet = true; // as after an early "stop": the impact must clear it
    eng::Ref<bulletRotation> b(&fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false));
    eng::Ref<Object> bulletObject(&b->object());
    const int before = score();
    float scaleAfter = 0.f;
    // Ends at the first contact or when the bullet is gone. The scale is read after each step, so
    // what remains is the value from the frame of the impact, before later frames can change it.
    for (int i = 0; i < 400 && bulletObject && t.probe->contacts == 0; ++i) {
        step();
        scaleAfter = eng::Time::timeScale();
    }
    // A bullet that flies on must be shown to have touched the zone, or a plain miss would satisfy
    // all the "nothing happened" checks. Where the bullet ends, its disappearance is the proof.
    if (!c.ends) ASSERT_GT(t.probe->contacts, 0) << "the bullet never touched the " << c.tag << " collider";
    step(2);
    const bool gone = !bulletObject;

    EXPECT_EQ(score() - before, c.points);
    if (t.health) EXPECT_EQ(t.health->hp, c.kills ? 0 : 100);
    if (c.withHealth)
        EXPECT_EQ(!t.root->activeSelf(), c.kills) << "a zero-health animal dies in its next frame";
    // The cinematic counts as played only when an animal is killed. The row without health ends
    // the bullet and slows time all the same, yet leaves this false.
    EXPECT_EQ(camerSlowMo::cinematicPlayed, c.kills);
    EXPECT_EQ(gone, c.ends);
    EXPECT_EQ(eng::Log::contains("cloide"), c.finish);
    if (c.slowEnds) {
        EXPECT_FLOAT_EQ(scaleAfter, 0.4f);
        EXPECT_FALSE(Gun::EndSlowMobullet);
        EXPECT_TRUE(Gun::isSlowMoTrue) << "the rifle's own stopSlowMotion clears it";
    } else if (c.finish) {
        EXPECT_FLOAT_EQ(scaleAfter, 0.02f) << "a finish leaves the time scale alone";
        EXPECT_FALSE(Gun::isSlowMoTrue);
        EXPECT_FALSE(Gun::EndSlowMobullet);
    } else {
        EXPECT_FLOAT_EQ(scaleAfter, 0.02f);
        EXPECT_TRUE(Gun::isSlowMoTrue);
        EXPECT_TRUE(Gun::EndSlowMobullet);
    }
    const bool blood = scene->find("BulletSlowBlood(Clone)") != nullptr;
    EXPECT_EQ(blood, c.points > 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, BulletCameraImpact,
                         ::testing::Values(ImpactCase{"head", true, 100, true, true, true, false},
                                           ImpactCase{"body", true, 10, true, true, true, false},
                                           ImpactCase{"FrontLeg", true, 1, true, true, true, false},
                                           ImpactCase{"BackLeg", true, 1, true, true, true, false},
                                           ImpactCase{"body", false, 10, false, true, true,
                                                      false}, // no health: only the kill is skipped
                                           ImpactCase{"Finish", true, 0, false, true, false, true},
                                           ImpactCase{"Untagged", true, 0, false, false, false, false},
                                           ImpactCase{"Heart", true, 0, false, false, false, false}),
                         [](const ::testing::TestParamInfo<ImpactCase>& i) {
                             // Test names within a suite must be unique, and the tag "body" occurs
                             // twice, so the row without health gets a suffix.
                             return std::string(i.param.tag) + (i.param.withHealth ? "" : "NoHealth");
                         });

class BulletCameraRange : public BulletCameraTest, public ::testing::WithParamInterface<float> {};

TEST_P(BulletCameraRange, ThinLegIsStruckAtAnyRange) {
    // A 6 cm leg: far out the round covers more than that between two steps.
    Object& root = scene->createObject("Animal");
    // The health is on the root at the origin, while the leg stands at the tested range, so the
    // kill is found through the parent and not by distance.
    auto& health = root.addComponent<DamageManager>();
    Object& leg = scene->createObject("Leg", &root);
    leg.setTag("BackLeg");
    leg.transform().setPosition(Vec3(0, 1, GetParam()));
    leg.addComponent<eng::BoxCollider>().setSize(Vec3(0.06f, 0.6f, 0.06f));
    // With steps of 0.0004 s, a round faster than 150 units a second covers more than the leg's
    // 0.06 in one step. A check of positions alone could then pass from one side of the leg to the
    // other.
    crawl();
    eng::Ref<bulletRotation> b(&fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false));
    ASSERT_TRUE(runUntilGone(b, 60 * 60));
    EXPECT_EQ(health.hp, 0);
    EXPECT_EQ(score(), kLeg);
}

INSTANTIATE_TEST_SUITE_P(Metres, BulletCameraRange, ::testing::Values(3.f, 30.f, 100.f));

TEST_F(BulletCameraTest, OneImpactPerBulletEvenAcrossTwoZones) {
    // Two zones side by side at the same depth: both may be touched in one step; points are paid once.
    Target a = target("head", 4.f);
    Object& second = scene->createObject("Zone2", a.root);
    second.setTag("body");
    // Same centre and size as the first zone, so both are met at the same moment. Which one
    // answers is left open; the score must be 100 or 10, never their sum.
    second.transform().setPosition(Vec3(0, 1, 4.f));
    second.addComponent<eng::BoxCollider>().setSize(Vec3(1.f, 1.f, 0.3f));
    crawl();
    eng::Ref<bulletRotation> b(&fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false));
    ASSERT_TRUE(runUntilGone(b, 400));
    EXPECT_TRUE(score() == kHead || score() == kBody) << score();
    EXPECT_EQ(eng::Log::count("Slow bullet struck"), 1);
}

TEST_F(BulletCameraTest, WithoutScoringTheHitStillKills) {
    PointsManager::Instance->object().setActive(false);
    scene->destroy(PointsManager::Instance->object());
    // The destroyed component needs a step before Instance is empty. The assertion after it
    // confirms the premise, since with scoring still present the rest would test the ordinary hit.
    step();
    ASSERT_EQ(PointsManager::Instance, nullptr);
    Target t = target("head", 4.f);
    crawl();
    eng::Ref<bulletRotation> b(&fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false));
    ASSERT_TRUE(runUntilGone(b, 400));
    EXPECT_EQ(t.health->hp, 0);
    EXPECT_TRUE(eng::Log::contains("no scoring component"));
}

// ---- Flight, look-ahead and release ----

TEST_F(BulletCameraTest, TemplateIsShapedAsTheCinematicExpects) {
    bulletRotation& b = fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false);
    Object& root = b.object();
    // The model and the camera are found by child position, 0 and 2, so adding or reordering
    // children in the template would connect the wrong objects.
    EXPECT_EQ(b.bullet.get(), &root.transform().child(0)->object());
    EXPECT_EQ(b.MycameraPos.get(), &root.transform().child(2)->object());
    EXPECT_NE(b.rigid.get(), nullptr);
    EXPECT_NE(cameraOf(b)->getComponent<camerSlowMo>(), nullptr);
    EXPECT_NE(cameraOf(b)->getComponent<eng::Animation>(), nullptr);
    EXPECT_NE(cameraOf(b)->getComponentInChildren<eng::Camera>(), nullptr);
    EXPECT_NE(b.bulletpart1.get(), nullptr);
    EXPECT_NE(b.bulletpart2.get(), nullptr);
    EXPECT_EQ(bulletRotation::insctance.get(), &b);
    // The camera announces itself in the static `cam` only once a frame has run, unlike the
    // references above, which are set by the spawn.
    step();
    EXPECT_EQ(camerSlowMo::cam.get(), cameraOf(b));
}

TEST_F(BulletCameraTest, ForceAcceleratesAlongTheAim) {
    const Vec3 dir = math::normalized(Vec3(1, 0.2f, 1));
    bulletRotation& b = fire(Vec3(0, 50, 0), dir, false);
    step(3);
    const float v1 = glm::length(b.rigid->velocity());
    step(3);
    const Vec3 v = b.rigid->velocity();
    // Under a steady push the speed after six frames is about twice that after three. Asking for
    // 1.5 times leaves room for physics steps that don't line up with frames, yet a constant speed
    // still fails.
    EXPECT_GT(glm::length(v), v1 * 1.5f);
    EXPECT_GT(glm::dot(math::normalized(v), dir), 0.999f);
}

TEST_F(BulletCameraTest, LookAheadReleasesTheCameraOnceWithinTwoUnits) {
    Object& wall = scene->createObject("Wall");
    wall.transform().setPosition(Vec3(0, 1, 6.f));
    wall.addComponent<eng::BoxCollider>().setSize(Vec3(4, 4, 0.2f));
    crawl();
    bulletRotation& b = fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false);
    Object* camera = cameraOf(b);
    eng::Ref<bulletRotation> ref(&b);
    float lastGap = 1e9f;
    for (int i = 0; i < 600 && ref && !b.once; ++i) {
        // The wall's near face is at 6 - 0.1 = 5.9. The gap is taken before the step, so after the
        // loop it holds the distance at the start of the frame that released the camera.
        lastGap = 5.9f - b.transform().position().z;
        EXPECT_EQ(camera->transform().parent(), &b.transform());
        EXPECT_FALSE(camerSlowMo::camerashakebool);
        step();
    }
    ASSERT_TRUE(b.once);
    EXPECT_LE(lastGap, bulletRotation::kLookAhead) << "not before the obstacle came within two units";
    EXPECT_GT(lastGap, bulletRotation::kLookAhead - 0.5f) << "but as soon as it did";
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_TRUE(camerSlowMo::camerashakebool);
    EXPECT_EQ(b.ray_hit.object(), &wall);
    const Vec3 releasedAt = camera->transform().position();
    EXPECT_GT(releasedAt.z, 3.5f);
    // No longer carried: the bullet flies on into the wall, the camera stays; the bullet's end leaves it.
    step(10);
    EXPECT_NEAR(glm::length(camera->transform().position() - releasedAt), 0.f, 1e-4f);
    eng::Ref<Object> cam(camera);
    // The camera is no longer a child, so destroying the bullet must not take it along.
    scene->destroy(b.object());
    step();
    EXPECT_TRUE(cam);
    EXPECT_EQ(eng::Log::count("Bullet camera released"), 1);
}

TEST_F(BulletCameraTest, MissKeepsTheCameraWhichGoesWithTheBullet) {
    Object& player = scene->createObject("PlayerCamera");
    auto& view = player.addComponent<eng::Camera>();
    crawl();
    // Straight up from height 100 there is nothing to meet, so the look-ahead finds no obstacle
    // and the camera is never released.
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 1, 0), false);
    eng::Ref<Object> cam(cameraOf(b));
    step(120);
    EXPECT_FALSE(b.once);
    EXPECT_EQ(cam->transform().parent(), &b.transform());
    EXPECT_FALSE(view.enabled()) << "the bullet camera films instead of the player's";
    // Still a child of the bullet, the camera is destroyed with it, and its end has to switch the
    // player's view back on.
    scene->destroy(b.object());
    step();
    EXPECT_FALSE(cam);
    EXPECT_TRUE(view.enabled()) << "the player's view comes back with the bullet camera gone";
}

TEST_F(BulletCameraTest, GrazingHitPastTheRayStillLetsTheCameraGo) {
    // A zone off the ray's line that the bullet's collider still clips.
    Object& zone = scene->createObject("Zone");
    zone.setTag("FrontLeg");
    // The zone covers x from 0.025 to 0.065. The look-ahead ray runs along x = 0 and misses it,
    // while the wider collider of the bullet reaches it, so the release has to come from the
    // impact itself.
    zone.transform().setPosition(Vec3(0.045f, 1, 4.f));
    zone.addComponent<eng::BoxCollider>().setSize(Vec3(0.04f, 1.f, 0.3f));
    crawl();
    bulletRotation& b = fire(Vec3(0, 1, 0), Vec3(0, 0, 1), false);
    eng::Ref<Object> cam(cameraOf(b));
    eng::Ref<bulletRotation> ref(&b);
    ASSERT_TRUE(runUntilGone(ref, 600));
    EXPECT_EQ(score(), kLeg);
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->transform().parent(), nullptr);
    EXPECT_TRUE(camerSlowMo::camerashakebool);
}

// The model turns 500 degrees a frame times the time scale: 0.02 gives 10 degrees, and stopped
// time gives none.
struct SpinCase {
    float scale;
    float degreesPerFrame;
};
class BulletCameraSpin : public BulletCameraTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(BulletCameraSpin, ModelTurnsAboutItsAxisByTimeScale) {
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(1, 0, 0), false);
    step();
    eng::Time::setTimeScale(GetParam().scale);
    eng::Transform& model = b.bullet->transform();
    const eng::Quat before = model.localRotation();
    step();
    // Removing the earlier rotation from the left leaves the turn in the model's own axes, so the
    // bullet's heading along +x doesn't enter the angles.
    const eng::Quat turn = glm::inverse(before) * model.localRotation();
    const Vec3 e = math::toEuler(turn);
    // A rotation doesn't record full turns, so 500 degrees is expected as 140. deltaAngle below
    // also treats 250 and -110 as the same angle.
    const float expected = std::fmod(GetParam().degreesPerFrame, 360.f);
    EXPECT_NEAR(math::deltaAngle(e.z, expected), 0.f, 0.05f) << e.z;
    EXPECT_NEAR(math::wrapAngle(e.x), 0.f, 1e-3f);
    EXPECT_NEAR(math::wrapAngle(e.y), 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scales, BulletCameraSpin,
                         ::testing::Values(SpinCase{1.f, 500.f}, SpinCase{0.02f, 10.f}, SpinCase{0.f, 0.f},
                                           SpinCase{0.5f, 250.f}));

TEST_F(BulletCameraTest, MuzzleEffectAndBodyShowAfterTheirRealTimeDelays) {
    crawl();
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 0, 1), false);
    Object* smoke = b.goMuzzleVfx.get();
    Object* trail = b.goBulletBody.get();
    ASSERT_TRUE(smoke && trail);
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_FALSE(trail->activeSelf());
    // The effect is detached, so it stays where the shot was fired while the bullet moves away
    // from it.
    EXPECT_EQ(smoke->transform().parent(), nullptr) << "left at the muzzle";
    step(4); // 0.067 s of real time
    EXPECT_FALSE(smoke->activeSelf());
    // Seven frames make 0.117 s of real time. A delay counted in game time would need about 300
    // frames at this scale.
    step(3); // past 0.1 s of real time, though only 0.002 s of game time
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_NEAR(glm::length(smoke->transform().position() - Vec3(0, 100, 0)), 0.f, 0.05f);
}

TEST_F(BulletCameraTest, BareBulletLogsAndFliesWithoutItsParts) {
    eng::Templates::add("BareSlowBullet", [](Object& root) { root.addComponent<bulletRotation>(); });
    Object* b = eng::Templates::spawn("BareSlowBullet", Vec3(0, 1, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(eng::Log::contains("no rigid body"));
    EXPECT_TRUE(eng::Log::contains("child 0"));
    auto* br = b->getComponent<bulletRotation>();
    // With no rigid body there is nothing to push, so even a force that isn't a number must do no
    // harm. The two flags ask for the release of pieces this bullet doesn't have, which must be
    // tolerated as well.
    br->BulletShootForce = NAN;
    camerSlowMo::firstbool = camerSlowMo::secondbool = true;
    step(5);
    br->AnimationFunction();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    // At scale 0.5 the 0.85 s until normal time take 102 frames, so 120 are enough.
    step(120);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

// ---- Camera events and the time-scale sequence ----

TEST_F(BulletCameraTest, ClipEventsReleaseThePiecesInOrder) {
    crawl();
    camerSlowMo::firstbool = camerSlowMo::secondbool = camerSlowMo::camerashakebool =
        true; // from an earlier shot
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 0, 1), false);
    Object* a = b.bulletpart1.get();
    Object* c = b.bulletpart2.get();
    step();
    EXPECT_FALSE(camerSlowMo::firstbool) << "a new bullet camera starts clean";
    EXPECT_FALSE(camerSlowMo::camerashakebool);
    // The clip runs on game time, so its events are awaited with now() and not with a number of
    // frames.
    const double start = now();
    // Stopping at 0.6 of the first event's time checks that the piece isn't let go early.
    while (now() - start < game::slowbullet::kUnparent1At * 0.6)
        step();
    EXPECT_FALSE(camerSlowMo::firstbool);
    EXPECT_NE(a->transform().parent(), nullptr);
    // The extra 0.001 s is about three crawling frames, enough for the event to be reached despite
    // rounding.
    while (now() - start < game::slowbullet::kUnparent1At + 0.001)
        step();
    EXPECT_TRUE(camerSlowMo::firstbool);
    // The event only raises the flag; the piece itself is detached in a following frame, hence one
    // more step before its parent is checked.
    step();
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_NE(c->transform().parent(), nullptr);
    const Vec3 left = a->transform().position();
    while (now() - start < game::slowbullet::kUnparentAt + 0.001)
        step();
    step();
    EXPECT_TRUE(camerSlowMo::secondbool);
    EXPECT_EQ(c->transform().parent(), nullptr);
    // A released piece falls away to its side under gravity while the bullet flies on ahead of it.
    const Vec3 now_ = a->transform().position();
    EXPECT_LT(now_.x, left.x - 0.005f) << "the first piece peels off to the left";
    EXPECT_LT(now_.y, left.y);
    auto* falling = a->getComponent<FallingPiece>();
    ASSERT_NE(falling, nullptr);
    EXPECT_LT(falling->velocity.y, 0.f);
    EXPECT_GT(b.transform().position().z - now_.z, 0.01f) << "while the bullet flies on";
    auto* second = c->getComponent<FallingPiece>();
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->velocity.x, 0.f) << "the second piece peels off to the right";
}

TEST_F(BulletCameraTest, StopAfterImpactRunsTheFullSequence) {
    Target t = target("body", 30.f);
    bulletRotation& b = fire();
    eng::Ref<bulletRotation> ref(&b);
    eng::Ref<Object> cam(cameraOf(b));
    auto* clip = cam->getComponent<eng::Animation>();
    ASSERT_TRUE(runUntilGone(ref, 60 * 30));
    EXPECT_EQ(t.health->hp, 0);
    // One frame after the impact, because the rifle sets its 0.02 again during its own frame.
    step();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.02f) << "the rifle pulls the impact's 0.4 back while it holds";
    EXPECT_TRUE(clip->enabled());
    // The clip's stop: the bullet is gone, so the camera ends the cinematic.
    while (!Gun::EndSlowMobullet && now() < 1.0)
        step();
    ASSERT_TRUE(Gun::EndSlowMobullet);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    // The end sets the physics step to 0.03 x 0.5 = 0.015, and nothing changes it when the scale
    // returns to 1.
    EXPECT_NEAR(eng::Time::fixedDeltaTime(), 0.015f, 1e-6f);
    EXPECT_FALSE(clip->enabled());
    EXPECT_TRUE(camerSlowMo::secondbool);
    const double stopAt = now();
    while (eng::Time::timeScale() == 0.5f && now() < stopAt + 2.0)
        step();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    // At scale 0.5 a frame adds 0.0083 s, so the tolerance of 0.02 allows for about two frames.
    EXPECT_NEAR(now() - stopAt, 0.85, 0.02);
    EXPECT_NEAR(eng::Time::fixedDeltaTime(), 0.015f, 1e-6f) << "the step length is left as the end set it";

    // In order: the shot stops time, the rifle holds 0.02, the impact sets 0.4, the rifle pulls it
    // back, the clip's stop sets 0.5, and the last follow-up restores 1.
    const std::vector<float> expected{0.f, 0.02f, 0.4f, 0.02f, 0.5f, 1.f};
    EXPECT_EQ(notedScales(), expected);
}

TEST_F(BulletCameraTest, StopBeforeImpactIsUndoneByTheImpact) {
    Target t = target("head", 40.f);
    bulletRotation& b = fire();
    eng::Ref<bulletRotation> ref(&b);
    step(30);
    ASSERT_TRUE(ref);
    // Sends the clip's own message by hand while the bullet is still in flight, so the stop comes
    // before the impact.
    cameraOf(b)->sendMessage(camerSlowMo::Calls::stop);
    EXPECT_TRUE(Gun::EndSlowMobullet);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    ASSERT_TRUE(runUntilGone(ref, 600));
    EXPECT_EQ(t.health->hp, 0);
    EXPECT_FALSE(Gun::EndSlowMobullet) << "the impact clears it again";
    step();
    ASSERT_TRUE(Gun::isSlowMoTrue);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.02f) << "and the rifle holds the slow motion once more";
    // The impact cleared EndSlowMobullet but left isSlowMoTrue set, so the rifle goes on holding
    // 0.02 until its scheduled call clears that flag.
    while (Gun::isSlowMoTrue && now() < 1.0)
        step();
    EXPECT_FALSE(Gun::isSlowMoTrue) << "until its stopSlowMotion";
    // The end's follow-ups outlive the bullet on the camera: time does come back.
    for (int i = 0; i < 60 * 120 && eng::Time::timeScale() != 1.f; ++i)
        step();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(BulletCameraTest, StopOnALiveBulletBringsTimeBackAndRemovesIt) {
    Object& player = scene->createObject("PlayerCamera");
    auto& view = player.addComponent<eng::Camera>();
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 1, 0));
    eng::Ref<Object> bulletObject(&b.object());
    eng::Ref<Object> cam(cameraOf(b));
    while (!Gun::EndSlowMobullet && now() < 1.0)
        step();
    ASSERT_TRUE(Gun::EndSlowMobullet) << "the clip's stop";
    ASSERT_TRUE(bulletObject);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    const double stopAt = now();
    while (eng::Time::timeScale() != 1.f && now() < stopAt + 2.0)
        step();
    EXPECT_NEAR(now() - stopAt, 0.85, 0.02);
    step();
    EXPECT_TRUE(view.enabled()) << "nothing to follow: the view goes back to the player";
    while (bulletObject && now() < stopAt + 4.0)
        step();
    EXPECT_FALSE(bulletObject);
    // The bullet is removed 2 s of game time after normal time came back: 0.85 + 2 = 2.85.
    EXPECT_NEAR(now() - stopAt, 2.85, 0.05);
    EXPECT_FALSE(cam) << "never released, the camera goes with the bullet";
}

TEST_F(BulletCameraTest, TimeAboveOneAtTheEndIsBroughtToOne) {
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 1, 0), false);
    // Normally the end sets 0.5. A scale above 1 is brought to 1 instead, and the physics step
    // follows as 0.03 x 1.
    eng::Time::setTimeScale(3.f);
    b.AnimationFunction();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_NEAR(eng::Time::fixedDeltaTime(), 0.03f, 1e-6f);
}

// Stops time in the frame the bullet's last follow-up comes due, before the scheduled calls run (a pause
// panel).
class PauseWhenDelayIsDue : public eng::Behaviour {
  public:
    eng::Ref<bulletRotation> bullet;
    void onFrame() override {
        bulletRotation* b = bullet.get();
        const double now = eng::Engine::get().time().time;
        if (!b || paused_) return;
        const bool pending = b->isScheduled(bulletRotation::Calls::Delay1);
        // Delay1 is seen to have run one frame late, when it is no longer scheduled, so the
        // follow-up is timed from the previous frame. The 0.2 s must match the delay with which
        // that follow-up is scheduled.
        if (wasPending_ && !pending) delayDue_ = lastNow_ + 0.2; // Delay1 ran in the last frame's calls
        wasPending_ = pending;
        lastNow_ = now;
        // Frame code runs before the scheduled calls, so the scale is already 0 when the follow-up
        // runs in this same frame.
        if (delayDue_ > 0 && now >= delayDue_) {
            eng::Time::setTimeScale(0.f);
            paused_ = true;
        }
    }
    bool paused() const { return paused_; }

  private:
    bool wasPending_ = false, paused_ = false;
    // A negative due time means that Delay1 hasn't been seen to finish yet.
    double lastNow_ = 0, delayDue_ = -1;
};

TEST_F(BulletCameraTest, PausedTimeIsNotRestartedByTheFollowUps) {
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 1, 0), false);
    auto& pause = scene->createObject("PausePanel").addComponent<PauseWhenDelayIsDue>();
    pause.bullet = &b;
    step();
    b.AnimationFunction();
    for (int i = 0; i < 300 && !pause.paused(); ++i)
        step();
    ASSERT_TRUE(pause.paused());
    // An empty schedule proves that the follow-up did run; without this check, an unchanged scale
    // could simply mean that it was still waiting.
    EXPECT_FALSE(b.isScheduled(bulletRotation::Calls::Delay)) << "the follow-up ran in the paused frame";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
}

// ---- Re-framing, controls and the hand-back ----

TEST_F(BulletCameraTest, ReleaseReframesTheFollowAndBringsTheControlsBack) {
    Object& touch = eng::buildTouchControls(*scene);
    auto* group = touch.transform().child(0)->child(0)->object().getComponent<eng::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    group->setAlpha(0.f);
    crawl();
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 1, 0), false);
    step();
    // Releases the camera through the static function, without an obstacle or an impact.
    camerSlowMo::uni();
    const double releasedAt = now();
    crawl();
    // The new framing comes about 0.01 s after the release. Crawling frames of 0.00033 s are fine
    // enough to see the old values at 0.009 and the new ones at 0.012.
    while (now() < releasedAt + 0.009) {
        step();
        EXPECT_FLOAT_EQ(SmoothFollow::distance, 10.f);
        EXPECT_FLOAT_EQ(SmoothFollow::height, 5.f);
    }
    while (now() < releasedAt + 0.012)
        step();
    EXPECT_FLOAT_EQ(SmoothFollow::distance, 5.f);
    EXPECT_FLOAT_EQ(SmoothFollow::height, 10.f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    // Back to full speed for the second wait: the controls return roughly half a second after the
    // release, which would take some 1500 crawling frames.
    eng::Time::setTimeScale(1.f);
    while (now() < releasedAt + 0.49)
        step();
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    touch.setActive(false); // the outcome screen switches the controls off; they are still found
    while (now() < releasedAt + 0.53)
        step();
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    // Applied every frame from then on: the settings hold against other writers.
    SmoothFollow::distance = 7.f;
    group->setAlpha(0.5f);
    step();
    EXPECT_FLOAT_EQ(SmoothFollow::distance, 5.f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    (void)b;
}

TEST_F(BulletCameraTest, FollowsTheBodyUntilItIsGoneThenHandsBack) {
    Object& player = scene->createObject("PlayerCamera");
    auto& view = player.addComponent<eng::Camera>();
    view.depth = 1.f;
    Object& body = scene->createObject("Body");
    body.setTag("DeerRagdoll");
    body.transform().setPosition(Vec3(5, 0, 5));
    bulletRotation& b = fire(Vec3(0, 100, 0), Vec3(0, 1, 0));
    Object* cam = cameraOf(b);
    auto* filming = cam->getComponentInChildren<eng::Camera>();
    step();
    EXPECT_FALSE(view.enabled());
    camerSlowMo* slowMo = cam->getComponent<camerSlowMo>();
    // Ends the cinematic directly while a tagged body exists, so the camera keeps the view. Only
    // the body's removal below makes it hand the view back.
    slowMo->endCinematic();
    step(5);
    EXPECT_TRUE(filming->enabled()) << "a body to film";
    EXPECT_FALSE(view.enabled());
    scene->destroy(body);
    step(2);
    EXPECT_FALSE(filming->enabled());
    EXPECT_TRUE(view.enabled());
    EXPECT_TRUE(eng::Log::contains("hands the view back"));
}

TEST_F(BulletCameraTest, NewCinematicRetiresTheLastBulletCamera) {
    Object& player = scene->createObject("PlayerCamera");
    auto& view = player.addComponent<eng::Camera>();
    bulletRotation& first = fire(Vec3(0, 100, 0), Vec3(0, 1, 0), false);
    step();
    // The release detaches the camera, so it survives its bullet and is still filming when the
    // second one is fired.
    camerSlowMo::uni();
    camerSlowMo* old = cameraOf(first)->getComponent<camerSlowMo>();
    scene->destroy(first.object());
    step();
    ASSERT_TRUE(old->filming());
    bulletRotation& second = fire(Vec3(0, 100, 0), Vec3(0, 1, 0), false);
    step();
    EXPECT_FALSE(old->filming());
    EXPECT_TRUE(cameraOf(second)->getComponent<camerSlowMo>()->filming());
    // The view passes from one bullet camera to the next; retiring the old one must not switch the
    // player's camera on in between.
    EXPECT_FALSE(view.enabled());
    EXPECT_EQ(camerSlowMo::cam.get(), cameraOf(second));
}

// ---- The follow camera ----

class SmoothFollowTest : public BulletCameraTest {
  protected:
    SmoothFollow& follower(const Vec3& at, float yaw) {
        Object& o = scene->createObject("Follower");
        o.transform().setPosition(at);
        o.transform().setRotation(math::euler(0, yaw, 0));
        return o.addComponent<SmoothFollow>();
    }
    // The tag is what the follow camera searches for, so creating this object is enough to give it
    // a target; nothing is assigned by hand.
    Object& body(const Vec3& at, float yaw) {
        Object& o = scene->createObject("Body");
        o.setTag("DeerRagdoll");
        o.transform().setPosition(at);
        o.transform().setRotation(math::euler(0, yaw, 0));
        return o;
    }
};

TEST_F(SmoothFollowTest, DoesNothingWithoutABody) {
    SmoothFollow& f = follower(Vec3(1, 2, 3), 30.f);
    step(10);
    EXPECT_NEAR(glm::length(f.transform().position() - Vec3(1, 2, 3)), 0.f, 1e-6f);
    // The list already has one slot, but it is empty, so readers must test the entry and not just
    // the size.
    ASSERT_EQ(f.target.size(), 1u);
    EXPECT_FALSE(f.target[0]);
}

TEST_F(SmoothFollowTest, SettlesBehindAndAboveLookingAtTheBody) {
    SmoothFollow& f = follower(Vec3(0, 0, -20), 0.f);
    // 1000 / 60 is about 17, far above 1. The easing must be capped at a full step, or the camera
    // would shoot past the wanted pose.
    f.rotationDamping = f.heightDamping = 1000.f; // no easing: one frame reaches the wanted pose
    Object& b = body(Vec3(10, 2, 0), 90.f);
    step();
    ASSERT_EQ(f.target[0].get(), &b);
    // Facing +X: behind is -X, `distance` away, `height` above.
    EXPECT_NEAR(glm::length(f.transform().position() - Vec3(0, 7, 0)), 0.f, 1e-3f);
    const Vec3 toBody = math::normalized(b.transform().position() - f.transform().position());
    EXPECT_GT(glm::dot(f.transform().forward(), toBody), 0.9999f);
    SmoothFollow::distance = 5.f;
    SmoothFollow::height = 10.f;
    step();
    // With the new shared settings the pose is 10 - 5 = 5 along x and 2 + 10 = 12 high, reached in
    // the next frame.
    EXPECT_NEAR(glm::length(f.transform().position() - Vec3(5, 12, 0)), 0.f, 1e-3f);
}

TEST_F(SmoothFollowTest, EasesYawTheShortWayAndHeightByDampingTimesFrameTime) {
    SmoothFollow& f = follower(Vec3(0, 0, -10), 350.f);
    f.rotationDamping = 30.f; // × 1/60 s: half way each frame
    f.heightDamping = 30.f;
    body(Vec3(0, 0, 0), 10.f);
    step();
    // The short way from 350 to 10 is 20 degrees, and half of it ends at 0. Averaging the plain
    // numbers would give 180, facing the wrong way.
    EXPECT_NEAR(math::deltaAngle(f.transform().eulerAngles().y, 0.f), 0.f, 1.5f) << "350 to 10 by way of 0";
    // Half way from 0 to the wanted height of 5. The horizontal distance isn't eased: it is the
    // full 10 already after this frame.
    EXPECT_NEAR(f.transform().position().y, 2.5f, 0.01f);
    EXPECT_NEAR(glm::length(Vec3(f.transform().position().x, 0, f.transform().position().z)), 10.f, 1e-3f);
}

TEST_F(SmoothFollowTest, FollowsTheNewestBody) {
    SmoothFollow& f = follower(Vec3(0, 0, 0), 0.f);
    body(Vec3(50, 0, 0), 0.f);
    Object& newer = body(Vec3(-50, 0, 0), 0.f);
    step();
    EXPECT_EQ(f.target[0].get(), &newer);
    // Within 10 units of the newer body x is at most -40; following the older one would put it at
    // 40 or more.
    EXPECT_LT(f.transform().position().x, -30.f);
}

TEST_F(SmoothFollowTest, UnusableSettingsLeaveItWhereItIs) {
    SmoothFollow& f = follower(Vec3(1, 1, 1), 0.f);
    body(Vec3(0, 0, 0), 0.f);
    SmoothFollow::distance = INFINITY;
    step(3);
    EXPECT_NEAR(glm::length(f.transform().position() - Vec3(1, 1, 1)), 0.f, 1e-6f);
    // Three frames met the infinite distance but only one message was written, so the warning
    // doesn't fill the log.
    EXPECT_EQ(eng::Log::count("isn't usable"), 1);
}

TEST_F(SmoothFollowTest, StaticsReset) {
    // Values that differ from the defaults are written first, so the checks can't pass on settings
    // that were never changed.
    SmoothFollow::distance = 1.f;
    SmoothFollow::height = 2.f;
    camerSlowMo::cinematicPlayed = true;
    camerSlowMo::camerashakebool = true;
    eng::Statics::resetAll();
    EXPECT_FLOAT_EQ(SmoothFollow::distance, 10.f);
    EXPECT_FLOAT_EQ(SmoothFollow::height, 5.f);
    EXPECT_FALSE(camerSlowMo::cinematicPlayed);
    EXPECT_FALSE(camerSlowMo::camerashakebool);
    EXPECT_FALSE(bulletRotation::insctance);
}

} // namespace
