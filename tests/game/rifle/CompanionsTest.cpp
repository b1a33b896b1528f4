/*
 * Tests the small parts that sit around the rifle: ejected shells, the muzzle effect's aim, the
 * crosshair overlay, the radar and the character motor. Each test builds its own objects, advances
 * the game with step() and then checks object state, the Spawned lists or the quads recorded by
 * Draw2D. Durations are simulated seconds divided by kDt to give a step count. Template
 * registrations, the time scale, the screen size and the Draw2D list are reached through static
 * calls rather than through a test's own objects, so the order of setup, stepping and checking
 * matters.
 */
#include "RifleFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "game/rifle/Crosshair.h"
#include "game/rifle/MuzzleLookAt.h"
#include "game/rifle/RadarMap.h"
#include "game/rifle/ShellDrop.h"

using eng::Vec2;
using eng::Vec3;

namespace {

class CompanionsTest : public RifleFixture {
  protected:
    // Must run before anything spawns "TestClinkShell". The lambda builds each instance and adds
    // it to Spawned::shells. Play-on-awake is off, so the source doesn't start by itself and the
    // one-shot count reflects sounds asked for later.
    static void registerSoundingShell() {
        eng::Templates::add("TestClinkShell", [](eng::Object& o) {
            o.addComponent<eng::Rigidbody>().setMass(0.01f);
            o.addComponent<eng::BoxCollider>().setSize({0.05f, 0.05f, 0.1f});
            o.addComponent<eng::AudioSource>().setPlayOnAwake(false);
            auto& drop = o.addComponent<ShellDrop>();
            drop.Sounds = {silence("clink0", 1.f), silence("clink1", 1.f)};
            drop.ParticleHit = "TestHit";
            Spawned::shells.emplace_back(&o);
        });
    }
};

TEST_F(CompanionsTest, AShellClinksAndSparksWhenItBounces) {
    registerSoundingShell();
    buildBox({0, -0.5f, 0}, "Ground").transform().setLocalScale({20, 1, 20});
    eng::Object* shell = eng::Templates::spawn("TestClinkShell", {0, 1.f, 0});
    ASSERT_NE(shell, nullptr);
    auto* src = shell->getComponent<eng::AudioSource>();
    // The shell's source is checked only after a step, and this early the shell is still in the
    // air, so no hit may exist yet.
    step();
    EXPECT_EQ(shell->getComponent<ShellDrop>()->audiosource.get(), src);
    EXPECT_TRUE(Spawned::hits.empty());
    // Stops at the first hit, or after 1.5 simulated seconds so that a shell that never bounces
    // fails the test instead of hanging it. Stopping at once also means the hit's lifetime is
    // timed from close to its creation.
    for (int i = 0; i < int(1.5f / kDt) && Spawned::hits.empty(); ++i)
        step();
    ASSERT_FALSE(Spawned::hits.empty());
    EXPECT_GE(src->oneShotCount(), 1); // the clink of that bounce
    // The Ref turns false once its object is destroyed, which a raw pointer couldn't show. The 3.2
    // s wait leaves a margin over the 3 s lifetime.
    eng::Ref<eng::Object> firstHit = Spawned::hits.front();
    step(int(3.2f / kDt));
    EXPECT_FALSE(firstHit); // hit effects last 3 s
}

TEST_F(CompanionsTest, AShellsSoundFollowsTheTimeScaleDownToHalfPitch) {
    registerSoundingShell();
    // No ground is built here, so the shell just falls and no bounce interferes with the pitch.
    eng::Object* shell = eng::Templates::spawn("TestClinkShell", {0, 50.f, 0});
    auto* src = shell->getComponent<eng::AudioSource>();
    step();
    struct Case {
        float scale, pitch;
    };
    // Pitch equals the time scale until it reaches the floor: 0.7 gives 0.7, but 0.02 gives 0.5.
    // The last case shows that pitch recovers, and it also leaves the global time scale at 1.
    for (const Case& c : {Case{0.7f, 0.7f}, Case{0.02f, 0.5f}, Case{1.f, 1.f}}) {
        eng::Time::setTimeScale(c.scale);
        step();
        EXPECT_FLOAT_EQ(src->pitch(), c.pitch) << c.scale;
    }
}

TEST_F(CompanionsTest, AShellWithoutClipsKeepsNoSource) {
    eng::Object& o = scene.createObject("Shell");
    o.addComponent<eng::AudioSource>();
    // Sounds stays empty, so the reference must stay empty even though the object has an
    // AudioSource.
    auto& drop = o.addComponent<ShellDrop>();
    step();
    EXPECT_FALSE(drop.audiosource);
}

TEST_F(CompanionsTest, TheRiflesShellsFlyOutAlongTheSpawnPointsRightAxis) {
    Rig r = buildRig();
    r.gun->SemiAuto = true;
    r.gun->ShellSpawn->transform().setLocalRotation(eng::math::euler(0, 90.f, 0)); // right is now -Z
    settle();
    r.holder->Shoot();
    ASSERT_EQ(Spawned::shells.size(), 1u);
    eng::Object* shell = Spawned::shells[0].get();
    const Vec3 start = shell->transform().position();
    const Vec3 right = r.gun->ShellSpawn->transform().right();
    step(10);
    const Vec3 moved = shell->transform().position() - start;
    // The dot product keeps only the movement along the spawn point's right axis. That axis is
    // horizontal, so falling adds nothing to it and the 0.1 has to come from the ejection.
    EXPECT_GT(glm::dot(moved, right), 0.1f);
    eng::Ref<eng::Object> ref(shell);
    step(int(5.f / kDt));
    EXPECT_FALSE(ref); // shells go after 5 s
}

TEST_F(CompanionsTest, TheMuzzleEffectFacesThePlayersSecondChild) {
    eng::Object& player = scene.createObject("Player");
    player.setTag("Player");
    // Only fills the first child slot, so that "Second" is the one the aimer should pick.
    scene.createObject("First", &player);
    eng::Object& second = scene.createObject("Second", &player);
    second.transform().setPosition({5, 0, 0});
    eng::Object& fx = scene.createObject("MuzzleFlash");
    auto& aim = fx.addComponent<MuzzleLookAt>();
    step();
    EXPECT_EQ(aim.lookobj.get(), &second);
    EXPECT_NEAR(fx.transform().forward().x, 1.f, 1e-4f);
    // Moving the target after it was found shows that the aim is refreshed while running, not set
    // once: forward goes from +X to -Z.
    second.transform().setPosition({0, 0, -5});
    step();
    EXPECT_NEAR(fx.transform().forward().z, -1.f, 1e-4f);
}

TEST_F(CompanionsTest, WithoutAPlayerWithTwoChildrenTheMuzzleAimerDoesNothing) {
    eng::Object& player = scene.createObject("Player");
    player.setTag("Player");
    scene.createObject("OnlyChild", &player);
    eng::Object& fx = scene.createObject("MuzzleFlash");
    // A non-default yaw, so a reset to identity would be noticed as well as a turn towards
    // something.
    fx.transform().setLocalRotation(eng::math::euler(0, 45.f, 0));
    auto& aim = fx.addComponent<MuzzleLookAt>();
    step(2);
    EXPECT_FALSE(aim.lookobj);
    EXPECT_NEAR(eng::math::toEuler(fx.transform().rotation()).y, 45.f, 1e-3f);
}

TEST_F(CompanionsTest, TheCrosshairOverlayIsCentredAtItsOwnSizeAndSeeThrough) {
    auto& cross = scene.createObject("Overlay").addComponent<Crosshair>();
    cross.CrosshairImg = eng::Texture::create(eng::Image(32, 16), "cross");
    step(2);
    ASSERT_EQ(eng::Draw2D::quads().size(), 1u);
    const auto& q = eng::Draw2D::quads()[0];
    // A quad's position is its corner, so half the 32 by 16 image is taken from the centre (640,
    // 360) of the 1280 by 720 screen.
    EXPECT_FLOAT_EQ(q.rect.x, 640.f - 16.f);
    EXPECT_FLOAT_EQ(q.rect.y, 360.f - 8.f);
    EXPECT_FLOAT_EQ(q.rect.w, 32.f);
    EXPECT_FLOAT_EQ(q.rect.h, 16.f);
    EXPECT_EQ(q.color, eng::Vec4(1, 1, 1, 0.8f));
    EXPECT_EQ(eng::Gui::color, eng::Vec4(1.f)); // put back for whoever draws next
    cross.CrosshairImg.reset();
    step();
    EXPECT_TRUE(eng::Draw2D::quads().empty());
}

// One radar case: the rifle's yaw in degrees, a world point seen from the origin, whether it is
// shown, and its expected offset from the radar's centre.
struct BlipCase {
    float yaw;
    Vec3 point;
    bool shown;
    Vec2 offset;
};

TEST_F(CompanionsTest, RadarBlipsTurnWithTheRifleAndStopAtTheRange) {
    // With range 120 and radius 80, offsets are distance / 120 * 80, so 60 ahead gives 40 and 30
    // to the side gives 20. At yaw 90 the rifle faces +X, so a point at +Z lies to its left and
    // lands at -40.
    const BlipCase cases[] = {
        {0.f, {0, 0, 60}, true, {0, 40}},                                      // ahead is up
        {0.f, {30, 5, 0}, true, {20, 0}},                                      // height doesn't matter
        {90.f, {60, 0, 0}, true, {0, 40}},                                     // facing +X, +X is up
        {90.f, {0, 0, 60}, true, {-40, 0}}, {0.f, {0, 0, 121}, false, {0, 0}}, // beyond the range
    };
    for (const BlipCase& c : cases) {
        Vec2 out{0};
        EXPECT_EQ(RadarMap::blipOffset({0, 0, 0}, c.yaw, c.point, 120.f, 80.f, out), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(out.x, c.offset.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(out.y, c.offset.y, 1e-4f) << c.yaw;
    }
    Vec2 out;
    // A NaN coordinate and a zero range must both be refused; neither gives a usable offset.
    EXPECT_FALSE(RadarMap::blipOffset({0, 0, 0}, 0.f, {std::nanf(""), 0, 0}, 120.f, 80.f, out));
    EXPECT_FALSE(RadarMap::blipOffset({0, 0, 0}, 0.f, {0, 0, 1}, 0.f, 80.f, out));
}

TEST_F(CompanionsTest, TheRadarDrawsTheAnimalsInRangeAroundItsTarget) {
    eng::Object& rifle = scene.createObject("Rifle");
    buildAnimal(50.f, "Near");
    buildAnimal(500.f, "Far");
    auto& radar = scene.createObject("Radar").addComponent<RadarMap>();
    step(2);
    EXPECT_TRUE(eng::Draw2D::quads().empty()); // no rifle to centre on yet
    radar.target = &rifle;
    step();
    // Both animals are marked, yet only the near one gets a quad: range is applied when drawing,
    // not when collecting.
    EXPECT_EQ(radar.marked().size(), 2u);
    ASSERT_EQ(eng::Draw2D::quads().size(), 3u); // the disc, one animal, the rifle
    const auto& disc = eng::Draw2D::quads()[0];
    EXPECT_FLOAT_EQ(disc.rect.x + disc.rect.w, 1280.f - radar.margin);
    EXPECT_FLOAT_EQ(disc.rect.y + disc.rect.h, 720.f - radar.margin);
    const auto& blip = eng::Draw2D::quads()[1];
    const float centreX = disc.rect.x + disc.rect.w / 2.f;
    EXPECT_NEAR(blip.rect.x + blip.rect.w / 2.f, centreX, 1e-3f);
    EXPECT_GT(blip.rect.y, disc.rect.y + disc.rect.h / 2.f); // ahead: above the centre
}

TEST_F(CompanionsTest, OnACanvasTheRadarFillsItsElementInCanvasUnitsUnderHigherCanvases) {
    for (const auto& shape : {eng::Vec2(1280, 720), eng::Vec2(1920, 1080), eng::Vec2(2400, 1080)}) {
        SCOPED_TRACE(shape.x);
        eng::Screen::setSize(int(shape.x), int(shape.y));
        // Every shape starts with a fresh scene, so objects are created through sc and nothing
        // from the previous size is drawn.
        eng::Scene& sc = engine.resetScene();
        eng::Object& rifle = sc.createObject("Rifle");
        eng::Object& hud = sc.createObject("Hud");
        hud.addComponent<eng::Canvas>().sortOrder = 5;
        eng::Object& spot = sc.createObject("Radar", &hud);
        auto& place = spot.addComponent<eng::RectTransform>();
        place.place(Vec2(0.f, 1.f), Vec2(100, -215), Vec2(170, 170));
        auto& radar = spot.addComponent<RadarMap>();
        radar.target = &rifle;
        eng::Object& top = sc.createObject("Panels");
        top.addComponent<eng::Canvas>().sortOrder = 250;
        eng::Object& cover = sc.createObject("Cover", &top);
        cover.addComponent<eng::RectTransform>().stretch();
        cover.addComponent<eng::UIImage>().color = eng::Vec4(0, 0, 0, 1);
        eng::Draw2D::clear();
        step();
        const auto& quads = eng::Draw2D::quads();
        // At least the disc, the rifle's mark and the cover. The disc comes first because canvas
        // order 5 draws before 250, which puts the cover last.
        ASSERT_GE(quads.size(), 3u);
        const eng::Rect want = place.screenRect();
        EXPECT_NEAR(quads[0].rect.x, want.x, 0.01f);
        EXPECT_NEAR(quads[0].rect.w, want.w, 0.01f);
        // 170 is in canvas units; the parent's pixel scale turns it into the pixels that quads
        // use.
        EXPECT_NEAR(quads[0].rect.w, 170.f * spot.getComponent<eng::RectTransform>()->parentPixelScale().x,
                    0.01f);
        EXPECT_EQ(quads.back().color, eng::Vec4(0, 0, 0, 1)) << "the panels' canvas draws over the radar";
    }
    // Other tests here compute with 1280 by 720, so the size is put back.
    eng::Screen::setSize(1280, 720);
}

TEST_F(CompanionsTest, TheMotorWalksAtItsSpeedsTimesTheBoost) {
    eng::Object& o = scene.createObject("Body");
    auto& motor = o.addComponent<CharacterMotor>();
    struct Case {
        Vec3 dir;
        float boost;
        float speed;
    };
    // Forward is 5, backward 4 and sideways 4.5. Boost multiplies that (5 * 1.7 = 8.5), input
    // longer than 1 is capped (3 still gives 5), and shorter input scales down (0.5 gives 2.5).
    const Case cases[] = {{{0, 0, 1}, 1.f, 5.f},   {{0, 0, -1}, 1.f, 4.f}, {{1, 0, 0}, 1.f, 4.5f},
                          {{0, 0, 1}, 1.7f, 8.5f}, {{0, 0, 3}, 1.f, 5.f},  {{0, 0, 0.5f}, 1.f, 2.5f}};
    for (const Case& c : cases) {
        motor.boostMults = c.boost;
        EXPECT_NEAR(eng::math::magnitude(motor.desiredVelocity(c.dir)), c.speed, 1e-4f);
    }
    EXPECT_EQ(motor.desiredVelocity({std::nanf(""), 0, 0}), Vec3(0));
}

TEST_F(CompanionsTest, TheMotorFallsLandsAndJumpsOncePerPress) {
    Rig r = buildRig({.input = false, .motor = true});
    r.root->transform().setPosition({0, 3.f, 0});
    step(int(1.5f / kDt));
    EXPECT_TRUE(r.motor->grounded);
    const float ground = r.root->transform().position().y;
    EXPECT_LT(ground, 1.1f);
    // Never released during the loop, so a second jump on landing would raise the landing count to
    // 2. Landings are counted on the change from airborne to grounded, not on each grounded step.
    r.motor->inputJump = true; // held down
    float top = ground;
    int landings = 0;
    bool wasGrounded = true;
    for (int i = 0; i < int(2.f / kDt); ++i) {
        step();
        top = std::max(top, r.root->transform().position().y);
        if (r.motor->grounded && !wasGrounded) ++landings;
        wasGrounded = r.motor->grounded;
    }
    EXPECT_NEAR(top - ground, r.motor->jumpHeight, 0.25f);
    EXPECT_EQ(landings, 1);
}

} // namespace
