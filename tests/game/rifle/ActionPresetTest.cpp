/*
 * Checks how five presets turn a bullet's notifications into settings on the action camera. A
 * table holds the expected camera, time scale and view for a preset and notification; one test
 * plays all its rows, and the others cover what depends on earlier notifications, a lost bullet, a
 * preset without a camera, and the ground helpers. SetUp makes the bullet and animal, add()
 * creates a preset and tell() calls the method for a notification. A preset reacts only after
 * Initialize has given it the camera. Rows share one camera, so it is put back to rest before
 * each.
 */
#include "game/rifle/Ovik_ActionPreset.h"

#include "ActionCameraFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/rifle/AP_BulletFollowPreset.h"
#include "game/rifle/AP_FastHit.h"
#include "game/rifle/AP_HitSlowPreset.h"
#include "game/rifle/AP_SlowHitPreset.h"
#include "game/rifle/AP_Slowmotion.h"
#include "game/wildlife/Ovik_BulletHiter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Vec3;

enum class Notice { Shoot, FirstDetected, TargetDetected, TargetHited };

// Works as a marker because the checked columns never hold a negative value; it is compared
// exactly, which is sound for a constant that is only copied.
constexpr float kAny = -1.f; // a column the row does not check

// The target and scaleNow columns together tell a gradual slow-down from an immediate one. A
// target of 0.015 with scaleNow 1 means the camera will ease there over later frames; 0.1 in both
// means the scale dropped inside the call.
struct Row {
    const char* preset;
    Notice notice;
    bool takesView; // the cameras are taken over (an action started)
    float duration; // TimeDuration
    float target;   // timeScaleTarget
    float scaleNow; // the time scale right after the call
    float fov;      // FOVTarget
    // An int and not a bool because the column has three states: 1 expects Follow to be true, 0
    // expects false, and -1 skips the check.
    int follow;     // -1 not checked
    bool looksAtBullet;
};

const Vec3 kPoint{0.f, 1.f, 50.f}; // where the bullet meets the animal

// Each preset's reaction to each notification from an idle camera (rest field of view 60).
const std::vector<Row> kRows = {
    {"AP_BulletFollowPreset", Notice::Shoot, false, kAny, 1.f, 1.f, 20.f, -1, true},
    {"AP_BulletFollowPreset", Notice::FirstDetected, true, 20.f, 0.5f, 0.5f, kAny, 1, true},
    {"AP_BulletFollowPreset", Notice::TargetDetected, true, 20.f, 0.015f, 1.f, kAny, 1, false},
    {"AP_BulletFollowPreset", Notice::TargetHited, true, 2.f, 0.1f, 0.1f, 20.f, 0, false},
    {"AP_FastHit", Notice::Shoot, false, kAny, 1.f, 1.f, 20.f, -1, false},
    {"AP_FastHit", Notice::FirstDetected, false, kAny, 0.5f, 1.f, kAny, -1, false},
    {"AP_FastHit", Notice::TargetDetected, true, 2.f, 0.2f, 1.f, kAny, 0, false},
    {"AP_FastHit", Notice::TargetHited, false, kAny, 1.f, 1.f, 60.f, 0, false},
    {"AP_HitSlowPreset", Notice::FirstDetected, false, kAny, 0.5f, 1.f, kAny, -1, false},
    {"AP_HitSlowPreset", Notice::TargetDetected, true, 3.f, 0.02f, 0.02f, 35.f, 0, false},
    {"AP_HitSlowPreset", Notice::TargetHited, true, 3.f, 0.03f, 0.03f, kAny, 0, false},
    {"AP_SlowHitPreset", Notice::TargetDetected, true, 3.f, 0.02f, 0.02f, 35.f, 0, false},
    {"AP_SlowHitPreset", Notice::TargetHited, true, 3.f, 0.01f, 0.01f, kAny, 0, false},
    {"AP_Slowmotion", Notice::Shoot, false, kAny, 1.f, 1.f, 20.f, 0, false},
    {"AP_Slowmotion", Notice::FirstDetected, false, kAny, 0.1f, 1.f, kAny, 1, false},
    {"AP_Slowmotion", Notice::TargetDetected, false, kAny, 1.f, 1.f, kAny, -1, false},
    {"AP_Slowmotion", Notice::TargetHited, false, kAny, 1.f, 1.f, 60.f, 0, false},
};

class ActionPresetTest : public ActionCameraFixture {
  protected:
    void SetUp() override {
        // The camera starts without presets; the tests create their own and call them directly.
        build(0);
        cam->HandOutPresets = false; // the bullet below must not pick a preset by itself
        eng::Scene& s = engine.scene();
        s.beginBuild();
        eng::Object& b = s.createObject("Bullet");
        bullet = &b.addComponent<Ovik_Bullet>();
        eng::Object& animal = s.createObject("Deer");
        animal.transform().setPosition(kPoint - Vec3(0, 1, 0));
        hiter = &animal.addComponent<Ovik_BulletHiter>();
        s.endBuild();
    }
    // The new preset is neither put in the camera's list nor given the camera, so the caller
    // decides whether Initialize happens. Calling this twice with one kind makes two separate
    // presets.
    Ovik_ActionPreset& add(const std::string& kind) {
        eng::Object& o = engine.scene().createObject(kind);
        Ovik_ActionPreset* p = nullptr;
        if (kind == "AP_BulletFollowPreset") p = &o.addComponent<AP_BulletFollowPreset>();
        if (kind == "AP_FastHit") p = &o.addComponent<AP_FastHit>();
        if (kind == "AP_HitSlowPreset") p = &o.addComponent<AP_HitSlowPreset>();
        if (kind == "AP_SlowHitPreset") p = &o.addComponent<AP_SlowHitPreset>();
        if (kind == "AP_Slowmotion") p = &o.addComponent<AP_Slowmotion>();
        EXPECT_NE(p, nullptr) << kind;
        return *p;
    }
    void tell(Ovik_ActionPreset& p, Notice n) {
        switch (n) {
        // A shot has no animal or hit point yet, so this notification passes only the bullet's
        // object.
        case Notice::Shoot:
            p.Shoot(bullet->object());
            break;
        case Notice::FirstDetected:
            p.FirstDetected(*bullet, *hiter, kPoint);
            break;
        case Notice::TargetDetected:
            p.TargetDetected(*bullet, *hiter, kPoint);
            break;
        case Notice::TargetHited:
            p.TargetHited(*bullet, *hiter, kPoint);
            break;
        }
    }
    Ovik_Bullet* bullet = nullptr;
    Ovik_BulletHiter* hiter = nullptr;
};

TEST_F(ActionPresetTest, EachPresetAnswersEachNotificationAsItsTableSays) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.preset) + " notice " + std::to_string(int(r.notice)));
        // ClearTarget gives back the view of the previous row, and the time fields are reset by
        // hand after it. No frame runs in this loop, so scaleNow is what the notification itself
        // wrote, without any easing mixed in.
        cam->ClearTarget();
        cam->timeScaleTarget = 1.f;
        cam->timeSetByASK = false;
        eng::Time::setTimeScale(1.f);
        Ovik_ActionPreset& p = add(r.preset);
        p.Initialize(cam);
        tell(p, r.notice);
        // The camera's own flag and the real state of its camera component are both compared, so
        // they can't drift apart unnoticed.
        EXPECT_EQ(cam->cameraTemp, r.takesView);
        EXPECT_EQ(own->enabled(), r.takesView);
        if (r.duration != kAny) EXPECT_FLOAT_EQ(cam->TimeDuration, r.duration);
        EXPECT_FLOAT_EQ(cam->timeScaleTarget, r.target);
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), r.scaleNow);
        if (r.fov != kAny) EXPECT_FLOAT_EQ(cam->FOVTarget, r.fov);
        if (r.follow >= 0) EXPECT_EQ(cam->Follow, r.follow == 1);
        EXPECT_EQ(cam->ObjectLookAt.get() == &bullet->object(), r.looksAtBullet);
        // These two flags follow from the notification alone and are the same for all presets, so
        // they are worked out here and have no column.
        EXPECT_EQ(cam->Detected, r.notice == Notice::FirstDetected || r.notice == Notice::TargetDetected);
        EXPECT_EQ(cam->HitTarget, r.notice == Notice::TargetHited);
    }
}

TEST_F(ActionPresetTest, TheStrikeFramesTheHitPointFromBehindTheBulletUnlessTheRideWasFollowed) {
    auto& follow = static_cast<AP_BulletFollowPreset&>(add("AP_BulletFollowPreset"));
    follow.Initialize(cam);
    follow.ZoomMulti = 2.f;
    follow.TargetHited(*bullet, *hiter, kPoint);
    // The bullet keeps its default heading along +z, so 5 x 2 = 10 units behind the point (0, 1,
    // 50) is (0, 1, 40).
    EXPECT_EQ(cam->transform().position(), kPoint - Vec3(0, 0, 10))
        << "5 x ZoomMulti behind, along the bullet";
    EXPECT_EQ(cam->lookAtPosition, kPoint);

    cam->ClearTarget();
    cam->SetPosition(Vec3(3, 3, 3), false);
    // The preset remembers that it started its own ride here, and that decides the strike below:
    // the camera isn't moved behind the bullet again, it only widens its view and looks at no
    // object.
    follow.FirstDetected(*bullet, *hiter, kPoint);
    cam->HitTarget = false;
    follow.TargetHited(*bullet, *hiter, kPoint);
    EXPECT_FLOAT_EQ(cam->FOVTarget, cam->fovTemp) << "after its own ride the camera stays and widens";
    EXPECT_EQ(cam->ObjectLookAt.get(), nullptr);
}

TEST_F(ActionPresetTest, ABulletGoneWithoutAStrikeHandsTheViewAndTimeBack) {
    Ovik_ActionPreset& p = add("AP_HitSlowPreset");
    p.Initialize(cam);
    p.TargetDetected(*bullet, *hiter, kPoint);
    ASSERT_TRUE(cam->cameraTemp);
    // The bullet ends after a detection but before a strike, so nothing else would finish the
    // action. After a strike the same call leaves the view alone, and the shot runs out its own
    // time.
    p.OnBulletDestroy();
    EXPECT_FALSE(cam->cameraTemp);
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1.f);
    EXPECT_TRUE(cam->timeSetByASK);

    p.TargetDetected(*bullet, *hiter, kPoint);
    p.TargetHited(*bullet, *hiter, kPoint);
    p.OnBulletDestroy();
    EXPECT_TRUE(cam->cameraTemp) << "a struck target keeps its shot";
}

TEST_F(ActionPresetTest, APresetWithoutAnActionCameraIgnoresEverything) {
    for (const char* kind :
         {"AP_BulletFollowPreset", "AP_FastHit", "AP_HitSlowPreset", "AP_SlowHitPreset", "AP_Slowmotion"}) {
        // Initialize is left out on purpose. The scene does hold an action camera, so the
        // untouched state below also shows that a preset doesn't look for one itself.
        Ovik_ActionPreset& p = add(kind);
        for (Notice n : {Notice::Shoot, Notice::FirstDetected, Notice::TargetDetected, Notice::TargetHited})
            tell(p, n);
        p.OnBulletDestroy();
    }
    EXPECT_FALSE(cam->cameraTemp);
    EXPECT_FALSE(cam->Detected);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(ActionPresetTest, TerrainFloorLiftsOnlyPositionsBelowTheGround) {
    eng::Scene& s = engine.scene();
    s.beginBuild();
    eng::Object& g = s.createObject("Ground");
    g.transform().setPosition(Vec3(0, 4.5f, 0));
    // The ground's top is at 4.5 + 0.5 = 5, and a lifted position ends 1 unit above it: height 2
    // becomes 6, while 9 is already clear and stays.
    g.addComponent<eng::BoxCollider>().setSize(Vec3(50, 1, 50));
    s.endBuild();
    eng::Physics::syncTransforms();
    Ovik_ActionPreset& p = add("AP_FastHit");
    EXPECT_NEAR(p.TerrainFloor(Vec3(1, 2, 1)).y, 6.f, 1e-4f);
    EXPECT_FLOAT_EQ(p.TerrainFloor(Vec3(1, 9, 1)).y, 9.f);
    EXPECT_EQ(p.PositionOnTerrain(Vec3(1, 9, 1)).point, Vec3(1, 9, 1)) << "no terrain: the position itself";
    for (int i = 0; i < 50; ++i) {
        // Height is kept while x and z are bounded separately, so a point may lie near a corner of
        // the square, farther than 2 from the centre. Repeating the draw tests the bounds on more
        // than one random value.
        const Vec3 a = Ovik_ActionPreset::GetRandomArea(Vec3(10, 3, 10), 2.f);
        EXPECT_FLOAT_EQ(a.y, 3.f);
        EXPECT_LE(std::abs(a.x - 10.f), 2.f);
        EXPECT_LE(std::abs(a.z - 10.f), 2.f);
    }
}

} // namespace
