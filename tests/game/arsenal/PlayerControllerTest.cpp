/*
 * Checks the player controller and the parts that work with it: movement, jumping, falls, health,
 * ladders, view recoil and weapon sway. Each test builds a fresh rig with make(), scripts the axes
 * and buttons or sets public fields, then steps the engine and compares speeds, positions and
 * health with values worked out by hand. Several tests set regen to 0, because health gained
 * during the steps would shift the expected figures. Tests that call Damage() or dorecoil()
 * compare right after the call, before another frame can change the result.
 */
#include "ArsenalFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/ui/UIImage.h"
#include "game/arsenal/Ladder.h"
#include "game/arsenal/gunsway.h"
#include "game/wildlife/BloodScreen.h"

namespace {

using eng::ScriptedInput;
using eng::Vec3;

class PlayerControllerTest : public ArsenalFixture {
  protected:
    Player make() { return player(1, {{0}}); }
};

TEST_F(PlayerControllerTest, RunningNeedsFire2WhileMovingForwardStanding) {
    struct Case {
        const char* name;
        float h, v;
        bool crouch;
        bool running;
    };
    const Case cases[] = {{"forward", 0, 1, false, true},
                          {"sideways", 1, 0, false, false},
                          {"backwards", 0, -1, false, false},
                          {"crouched", 0, 1, true, false}};
    // Every case holds Fire2, so only direction and stance decide. The scene is emptied first and
    // the input cleared last; otherwise the old player or a held axis would reach into the next
    // case.
    for (const Case& c : cases) {
        scene.destroyAll();
        Player p = make();
        seconds(0.3f);
        if (c.crouch) {
            ScriptedInput::pressButton("Crouch");
            step(2);
        }
        ScriptedInput::setAxis("Horizontal", c.h);
        ScriptedInput::setAxis("Vertical", c.v);
        ScriptedInput::holdButton("Fire2");
        seconds(1.f);
        EXPECT_EQ(p.pc->running, c.running) << c.name;
        // Mirrors the order of precedence: running first, then crouching, then the normal pace.
        // The second of movement before it gives the speed time to reach its target.
        const float expected = c.running ? p.pc->runspeed : c.crouch ? p.pc->crouchspeed : p.pc->normalspeed;
        EXPECT_FLOAT_EQ(p.pc->speed, expected) << c.name;
        ScriptedInput::clear();
    }
}

TEST_F(PlayerControllerTest, JumpsWaitForTheClockAndTheInterval) {
    Player p = make();
    auto* cc = p.root->getComponent<eng::CharacterController>();
    ScriptedInput::holdButton("Jump");
    // With Jump held throughout, note when the player leaves the ground and when it lands.
    std::vector<float> takeoffs, landings;
    bool was = true;
    // Takeoffs and landings are changes of isGrounded() between two frames. The first six frames
    // are skipped, since the player starts 0.05 m up and its settling would be taken for a
    // landing.
    for (int i = 0; i < int(5.f / kDt); ++i) {
        step();
        const bool grounded = cc->isGrounded();
        if (i > 5 && was && !grounded) takeoffs.push_back(now());
        if (i > 5 && !was && grounded) landings.push_back(now());
        was = grounded;
    }
    ASSERT_GE(takeoffs.size(), 2u);
    ASSERT_GE(landings.size(), 1u);
    EXPECT_GT(takeoffs[0], 1.2f) << "never before 1.2 s of clock time";
    // The second takeoff is timed from the first landing, not from the first jump. The bounds of
    // 1.45 and 1.6 s leave a few 0.02 s frames of play around the 1.5 s wait.
    EXPECT_GT(takeoffs[1] - landings[0], 1.45f) << "1.5 s after landing";
    EXPECT_LT(takeoffs[1] - landings[0], 1.6f);
}

TEST_F(PlayerControllerTest, LongFallsHurtOnLanding) {
    struct Case {
        float height; // metres: with gravity 20 a fall from h lasts sqrt(h / 10) s
        float damage; // air time × falldamage (4) × 2, past the 2 s threshold
    };
    float x = 0.f;
    // From 62.5 m the fall lasts sqrt(6.25) = 2.5 s and costs 2.5 × 4 × 2 = 20. From 36.1 m it
    // lasts 1.9 s, below the threshold, and costs nothing. The earlier player stays in the scene,
    // so each one gets its own place 10 m further along x.
    for (const Case c : {Case{62.5f, 20.f}, Case{36.1f, 0.f}}) {
        Player p = make();
        p.root->transform().setPosition({x += 10.f, c.height, 0});
        p.pc->falldamage = 4.f;
        p.pc->regen = 0.f;
        auto* cc = p.root->getComponent<eng::CharacterController>();
        step();
        // At most 200 frames, or 4 s, so a player that never lands ends the loop instead of
        // hanging it. The extra step afterwards gives the landing a frame to be charged.
        for (int i = 0; i < 200 && !cc->isGrounded(); ++i)
            step();
        step();
        // One frame more or less in the air changes the damage by 0.02 × 4 × 2 = 0.16, so the
        // tolerance allows about three frames.
        EXPECT_NEAR(100.f - p.pc->hitpoints, c.damage, 0.5f) << c.height;
    }
}

TEST_F(PlayerControllerTest, RegenerationAndTheHealthDisplay) {
    Player p = make();
    eng::Object& txt = scene.createObject("HealthText");
    auto& text = txt.addComponent<eng::Text>();
    p.pc->healthtext = &text;
    p.pc->normalUiColor = {1, 1, 1, 1};
    p.pc->damageUiColor = {1, 0, 0, 1};
    step();
    p.pc->hitpoints = 50.f;
    seconds(1.f);
    EXPECT_EQ(text.text, "51");
    p.pc->regen = 0.f;
    p.pc->hitpoints = 25.f;
    step();
    // With 25 of 100 left the blend is 0.75. Green runs from 1 in the normal colour to 0 in the
    // damage colour, which leaves 1 - 0.75 = 0.25. Red is 1 in both and would show nothing.
    EXPECT_NEAR(text.color.y, 0.25f, 1e-3f) << "three quarters of the way to the damage colour";
}

TEST_F(PlayerControllerTest, TheHeartPulsesFasterAsHealthFalls) {
    Player p = make();
    eng::Object& heart = scene.createObject("Heart");
    heart.addComponent<eng::UIImage>();
    auto& anim = heart.addComponent<eng::Animation>();
    anim.addClip("heartpump", clip("heartpump", 1.f, eng::WrapMode::Loop));
    // The controller finds the heart's player when it is created: give it a fresh one.
    p.pc->hearticon = &heart;
    p.pc->heartanim = &anim;
    p.pc->regen = 0.f;
    struct Case {
        float health, speed;
    };
    // The speed follows 1 + 2 × (1 - health / 100): 1 at full health, 1 + 2 × 0.75 = 2.5 at 25,
    // and close to 3 as health nears 0.
    for (const Case c : {Case{100, 1.f}, Case{25, 2.5f}, Case{0.5f, 2.99f}}) {
        p.pc->hitpoints = c.health;
        step();
        EXPECT_NEAR(anim.state("heartpump")->speed(), c.speed, 1e-2f) << c.health;
    }
}

TEST_F(PlayerControllerTest, AHitRaisesTheOverlayKicksTheViewAndHurts) {
    Player p = make();
    auto& blood = p.camera->addComponent<BloodScreen>();
    p.pc->damageEffect = &blood;
    // One-second clips, so the sound is still running when isPlaying() is asked. Three of them
    // leave a choice of two, as entry 0 is left out.
    p.pc->hurtsounds = {silence("hurt0", 1.f), silence("hurt1", 1.f), silence("hurt2", 1.f)};
    step();
    const float pitch = p.look->rotationY;
    p.pc->Damage(30.f);
    EXPECT_NEAR(blood.blendamount, 0.3f, 1e-4f);
    // 10 × 20 × 0.02 = 4, the same kick that a recoil of 10 gives by the formula in the recoil
    // test. The overlay value is the damage over 100.
    EXPECT_NEAR(p.look->rotationY - pitch, 10.f * 20.f * kDt, 1e-3f);
    EXPECT_TRUE(p.voice->isPlaying());
    const auto played = p.pc->hurtsounds[0];
    EXPECT_NE(played->name, "hurt0") << "entry 0 is never picked; the clip played moves there";
    EXPECT_FLOAT_EQ(p.pc->hitpoints, 70.f);
    // Messages reach it by name too.
    p.root->sendMessage(kit::kDamage, 10.f);
    EXPECT_FLOAT_EQ(p.pc->hitpoints, 60.f);
}

TEST_F(PlayerControllerTest, DeathLeavesTheCorpse) {
    Player p = make();
    p.pc->Deadplayer = "TestCorpse";
    step();
    // Taken while the player is alive: p.root would be left dangling after the death, but a Ref
    // can still be asked whether its object exists.
    eng::Ref<eng::Object> root(p.root);
    p.pc->Damage(150.f);
    step(2);
    EXPECT_EQ(Spawned::count("TestCorpse"), 1);
    EXPECT_FALSE(root) << "the player object is gone";
}

TEST_F(PlayerControllerTest, ALowBeamKeepsACrouchedPlayerDown) {
    Player p = make();
    seconds(0.3f);
    ScriptedInput::pressButton("Crouch");
    step(2);
    ASSERT_TRUE(p.pc->crouching);
    eng::Object& beam = scene.createObject("Beam");
    // At y = 1.8 and 0.2 thick the beam fills 1.7 to 1.9 m, inside the 2 m a standing player
    // needs. Raised to 2.6, its underside is at 2.5 and the same button press succeeds. It is made
    // only after the crouch, so it never overlaps a standing player.
    beam.addComponent<eng::BoxCollider>().setSize({4, 0.2f, 4});
    beam.transform().setPosition({0, 1.8f, 0});
    ScriptedInput::pressButton("Crouch");
    step(2);
    EXPECT_TRUE(p.pc->crouching) << "no room to stand";
    beam.transform().setPosition({0, 2.6f, 0});
    ScriptedInput::pressButton("Crouch");
    step(2);
    EXPECT_FALSE(p.pc->crouching);
}

TEST_F(PlayerControllerTest, ALadderZoneClimbsHidesTheWeaponAndLetsGo) {
    Player p = make();
    seconds(0.6f); // standing with the weapon out
    // A slanted ladder ahead: bottom at (0, 0, 2), top at (0, 4, 4); its zone covers the player.
    eng::Object& zone = scene.createObject("LadderZone");
    // Together with the size below this covers x from -1.5 to 1.5, y from 0 to 4 and z from -1 to
    // 3, so the player at the origin is inside from the start.
    zone.transform().setPosition({0, 2, 1});
    auto& box = zone.addComponent<eng::BoxCollider>();
    box.setSize({3, 4, 4});
    box.setTrigger(true);
    eng::Object& bottom = scene.createObject("Bottom");
    bottom.transform().setPosition({0, 0, 2});
    eng::Object& top = scene.createObject("Top");
    top.transform().setPosition({0, 4, 4});
    auto& ladder = zone.addComponent<Ladder>();
    ladder.ladderBottom = &bottom;
    ladder.ladderTop = &top;
    seconds(0.6f);
    ASSERT_TRUE(p.pc->climbladder);
    auto* cc = p.root->getComponent<eng::CharacterController>();
    // At mid-height the pull point lies on the ladder line at the player's height.
    cc->move({0, 1.f, 0});
    step();
    const Vec3 at = p.pc->ladderposition;
    // The line goes 2 m forward over 4 m of height from z = 2, so a player at y = 1 is pulled
    // towards z = 2.5. The height is read from the player, since the step may have moved it.
    EXPECT_NEAR(at.z, 2.f + 2.f * p.root->transform().position().y / 4.f, 0.05f);
    EXPECT_NEAR(eng::math::magnitude(p.pc->climbdirection - eng::math::normalized(Vec3(0, 4, 2))), 0.f,
                1e-4f);
    // Off the ground in the zone: climbing, the weapon goes away and switching locks.
    p.look->rotationY = 40.f; // looking up the ladder climbs up it
    seconds(0.5f);
    ScriptedInput::setAxis("Vertical", 1.f);
    const float y0 = p.root->transform().position().y;
    seconds(0.5f);
    EXPECT_GT(p.root->transform().position().y, y0 + 0.4f);
    EXPECT_TRUE(p.inv->hideweapons);
    EXPECT_FALSE(p.inv->canswitch);
    seconds(0.2f);
    EXPECT_FALSE(p.weapons[0]->activeSelf());
    // Leaving the zone clears the flag.
    p.pc->setEnabled(false);
    // Eight metres along x is far past the zone's edge at 1.5. The controller is switched off
    // first so that it does not steer the player meanwhile.
    cc->move({8, 0, 0});
    seconds(0.2f);
    EXPECT_FALSE(p.pc->climbladder);
}

TEST_F(PlayerControllerTest, RecoilKicksTheViewUpAndFlipsTheRoll) {
    Player p = make();
    step();
    struct Case {
        float recoil, zkick;
    };
    float pitch = p.look->rotationY;
    // The roll is 0.5 whatever the recoil and changes sign on each call, hence the fixed order +,
    // -, +. The pitch does scale: a recoil of 3 adds 0.02 × 3 × 20 = 1.2 and one of 0.5 adds 0.2.
    for (const Case c : {Case{3.f, 0.5f}, Case{0.5f, -0.5f}, Case{3.f, 0.5f}}) {
        p.look->dorecoil(c.recoil);
        EXPECT_NEAR(p.look->rotationY - pitch, kDt * c.recoil * 20.f, 1e-4f);
        EXPECT_FLOAT_EQ(p.look->zkick, c.zkick);
        pitch = p.look->rotationY;
    }
    // 400 is first brought back by a full turn to 40, which is in range. -100 is less than a turn,
    // so it is simply held at the lower limit.
    EXPECT_FLOAT_EQ(camerarotate::ClampAngle(400.f, -70.f, 70.f), 40.f);
    EXPECT_FLOAT_EQ(camerarotate::ClampAngle(-100.f, -70.f, 70.f), -70.f);
}

TEST_F(PlayerControllerTest, TheWeaponSwaysBehindATurnAndSettles) {
    Player p = make();
    eng::Object& holder = scene.createObject("Holder", p.camera);
    auto& sway = holder.addComponent<gunsway>();
    sway.root = p.camera;
    step(2);
    ScriptedInput::setAxis("Mouse X", 2.f); // a fast turn
    step(5);
    EXPECT_GT(eng::math::angle(holder.transform().localRotation(), eng::math::identity()), 0.05f);
    ScriptedInput::setAxis("Mouse X", 0.f);
    // With the turn stopped, the same 0.05 that the sway had to exceed is now the limit it must
    // fall below.
    seconds(3.f);
    EXPECT_LT(eng::math::angle(holder.transform().localRotation(), eng::math::identity()), 0.05f);
}

} // namespace
