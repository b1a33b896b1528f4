/*
 * Runs small scene components in a headless engine and checks what they leave visible: texture
 * offsets, enabled flags, active objects, light intensity, rotation and removal. Where frames
 * matter, a test builds its objects, attaches the component and fills in its fields before it
 * steps, so the first frame sees the finished setup. Expected values follow from the fixed frame
 * length times the number of steps. Time scale and the random generator are shared engine state,
 * so they are set before the frames that depend on them.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIImage.h"
#include "game/utilities/GosEnableDisableHandler.h"
#include "game/utilities/Lightflicker.h"
#include "game/utilities/Ovik_rotation.h"
#include "game/utilities/UnscaledTimeParticle.h"
#include "game/utilities/bloodUvscroller.h"
#include "game/utilities/destroyafter1.h"
#include "game/utilities/disableCam.h"
#include "game/utilities/foranimglow.h"
#include "game/utilities/justthisbut.h"
#include "game/utilities/offsetmove.h"
#include "game/utilities/zzzTest.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Vec2;
using eng::Vec3;

class SceneUtilitiesTest : public HeadlessFixture {
  protected:
    // Turns step counts into seconds: step(20) is 0.2 s, and an interval of 0.03 s spans three
    // frames.
    static constexpr float kDt = 0.01f;
    // The fixed seed lets whatever draws from eng::Random repeat from run to run.
    SceneUtilitiesTest() : HeadlessFixture(kDt, StartScene::Engine) { eng::Random::seed(3); }
    eng::Object& make(const char* name) { return engine.scene().createObject(name); }
    // Creates a new material on each call, so one object's texture offset can't show up on
    // another's.
    eng::MeshRenderer& renderer(eng::Object& o) {
        return o.addComponent<eng::MeshRenderer>(eng::Mesh::share(eng::Mesh::box()),
                                                 eng::Material::create(eng::ShaderKind::Unlit));
    }
};

TEST_F(SceneUtilitiesTest, BloodScrollerTakesFourSpacedStepsAndGoesOnTheFourth) {
    eng::Object& o = make("Wound");
    auto& r = renderer(o);
    // Taken before the component runs, so the last check can tell the starting material from the
    // one the renderer uses later.
    const auto shared = r.material();
    auto& s = o.addComponent<bloodUvscroller>();
    // A quarter per step reaches 1 on the fourth: 0.25, 0.5, 0.75, 1.
    s.UVoffsetrate = Vec2(0.25f, 0.f);
    s.Animtime = 0.03f;
    eng::Ref<eng::Object> ref(&o);
    std::vector<float> stepTimes;
    float last = 0.f;
    // The limit ends the loop even if the object is never removed; four steps three frames apart
    // need only about ten frames.
    for (int i = 0; i < 40 && ref; ++i) {
        step();
        // s and r live on the object, so they must not be read once it is gone.
        if (!ref) break;
        if (s.UVoffset.x != last) {
            stepTimes.push_back(eng::Time::time());
            last = s.UVoffset.x;
        }
        EXPECT_FLOAT_EQ(r.material()->textureOffset(eng::Name("_MainTex")).x, s.UVoffset.x);
    }
    EXPECT_FALSE(ref) << "removed once the offset reached 1";
    ASSERT_EQ(stepTimes.size(), 3u) << "three steps seen alive; the fourth removes it in its own frame";
    EXPECT_NEAR(stepTimes[0], kDt, 1e-5f) << "the first step on its first frame";
    // Only a lower bound: a step falls on a whole frame, so it may come later than Animtime but
    // not sooner. The 1e-5 absorbs float rounding in the summed time.
    for (size_t i = 1; i < stepTimes.size(); ++i)
        EXPECT_GE(stepTimes[i] - stepTimes[i - 1], 0.03f - 1e-5f);
    EXPECT_EQ(shared->textureOffset(eng::Name("_MainTex")), Vec2(0)) << "the shared material is left alone";
}

TEST_F(SceneUtilitiesTest, TheRestingCameraIsOffOnlyInSlowMotion) {
    eng::Object& o = make("Cam");
    auto& cam = o.addComponent<eng::Camera>();
    o.addComponent<disableCam>();
    // Off strictly between 0 and 1; a full pause counts as normal. The order makes the camera
    // switch off, on, and off and on again, so both directions are covered.
    const std::pair<float, bool> table[] = {
        {0.4f, false}, {1.f, true}, {0.f, true}, {0.02f, false}, {2.f, true}};
    for (auto [scale, enabled] : table) {
        eng::Time::setTimeScale(scale);
        step();
        EXPECT_EQ(cam.enabled(), enabled) << "time scale " << scale;
    }
}

TEST_F(SceneUtilitiesTest, RealTimeParticlesMoveWhilePausedAndRunFreelyAgainAfter) {
    eng::Object& o = make("Smoke");
    auto& ps = o.addComponent<eng::ParticleSystem>();
    ps.rateOverTime = 50.f;
    // Longer than the 0.4 s the test runs, so no particle expires and the count can only grow.
    ps.startLifetime = {5.f, 5.f};
    o.addComponent<UnscaledTimeParticle>();
    eng::Time::setTimeScale(0.f);
    step(20);
    const int whilePaused = ps.particleCount();
    EXPECT_GT(whilePaused, 0) << "0.2 real seconds at 50 a second";
    eng::Time::setTimeScale(1.f);
    step(20);
    EXPECT_GT(ps.particleCount(), whilePaused) << "let go at normal speed";
}

TEST_F(SceneUtilitiesTest, TheSwitcherRunsAtItsChosenMomentOnly) {
    // The three flags tell whether the holder has just switched its targets at each check: after
    // it is built, after it is turned off and on again, and after it is turned off.
    struct Case {
        int actionAt;
        bool afterCreate, afterReactivate, afterDeactivate;
    };
    const Case cases[] = {
        {GosEnableDisableHandler::Never, false, false, false},
        {GosEnableDisableHandler::OnCreate, true, false, false},
        {GosEnableDisableHandler::OnEnable, true, true, false},
        {GosEnableDisableHandler::OnStart, true, false, false},
        {GosEnableDisableHandler::OnDisable, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionAt);
        eng::Scene& s = engine.scene();
        eng::Object& on = make("On");
        eng::Object& off = make("Off");
        eng::Object& both = make("Both");
        on.setActive(false);
        // The fields are filled in before endBuild, so the OnCreate and OnEnable cases already
        // find ActionAt and both lists set.
        s.beginBuild();
        eng::Object& holder = make("Holder");
        auto& h = holder.addComponent<GosEnableDisableHandler>();
        h.ActionAt = c.actionAt;
        h.ClsEnableDisableGos.EnableGos = {eng::Ref<eng::Object>(&on), eng::Ref<eng::Object>(&both)};
        h.ClsEnableDisableGos.DisableGos = {eng::Ref<eng::Object>(&off), eng::Ref<eng::Object>(&both)};
        s.endBuild();
        step();
        EXPECT_EQ(on.activeSelf(), c.afterCreate);
        EXPECT_EQ(off.activeSelf(), !c.afterCreate);
        EXPECT_FALSE(both.activeSelf() && c.afterCreate) << "in both lists it ends off";
        // Puts both targets back to their starting state, so the next check shows a new action and
        // not the earlier one.
        on.setActive(false);
        off.setActive(true);
        // No step follows before the check: the OnDisable action has to happen within this call.
        holder.setActive(false);
        EXPECT_EQ(on.activeSelf(), c.afterDeactivate);
        // The OnDisable case has just turned it on; cleared so that the reactivation check starts
        // from off.
        on.setActive(false);
        holder.setActive(true);
        // Gives a start callback the chance to run again; the OnStart case expects that it
        // doesn't.
        step();
        EXPECT_EQ(on.activeSelf(), c.afterReactivate);
    }
}

TEST_F(SceneUtilitiesTest, TheFlickerStaysWithinItsBounds) {
    eng::Object& o = make("Lantern");
    auto& light = o.addComponent<eng::Light>();
    o.addComponent<Lightflicker>();
    // Starting values outside the allowed range, so the first sample within it replaces both.
    float lo = 10.f, hi = 0.f;
    for (int i = 0; i < 2000; ++i) {
        step();
        lo = std::min(lo, light.intensity());
        hi = std::max(hi, light.intensity());
    }
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 2.5f);
    // A constant light would pass the two bounds above, so the spread is checked too.
    EXPECT_GT(hi - lo, 0.3f) << "it does flicker";
}

TEST_F(SceneUtilitiesTest, ButtonBehavioursToggleTheirTargetsByName) {
    eng::Object& panel = make("ZoomPanel");
    eng::Object& button = make("Fold");
    button.addComponent<justthisbut>().zoompanel = &panel;
    // With RequireReceiver the result tells whether a method answered; without one the toggles
    // below would mean nothing.
    ASSERT_TRUE(button.sendMessage(justthisbut::Calls::zoompanelopen, {}, eng::SendOptions::RequireReceiver));
    EXPECT_FALSE(panel.activeSelf());
    button.sendMessage(justthisbut::Calls::zoompanelopen);
    EXPECT_TRUE(panel.activeSelf());

    eng::Object& glowObj = make("Glow");
    auto& img = glowObj.addComponent<eng::UIImage>();
    glowObj.addComponent<foranimglow>().oooteri = &img;
    glowObj.sendMessage(foranimglow::Calls::opag);
    EXPECT_FALSE(img.enabled());
    glowObj.sendMessage(foranimglow::Calls::opag11);
    EXPECT_TRUE(img.enabled());
}

TEST_F(SceneUtilitiesTest, RotatorsScrollersAndSelfRemoval) {
    eng::Object& target = make("Target");
    target.transform().setPosition(Vec3(5, 0, 0));
    eng::Object& beacon = make("Beacon");
    auto& z = beacon.addComponent<zzzTest>();
    z.Target = &target;
    z.Speed = 90.f;
    eng::Object& sails = make("Sails");
    sails.addComponent<Ovik_rotation>().Speed = Vec3(0, 0, 2);
    eng::Object& pond = make("Pond");
    auto& r = renderer(pond);
    pond.addComponent<offsetmove>().scrollSpeed = 0.5f;
    eng::Object& flash = make("Flash");
    flash.addComponent<destroyafter1>();
    eng::Ref<eng::Object> flashRef(&flash);
    // Ten frames are 0.1 s: the beacon turns 90 * 0.1 = 9 degrees, while the sails turn 2 * 10 =
    // 20, counted by frame and not by time.
    step(10);
    EXPECT_EQ(beacon.transform().position(), Vec3(5, 0, 0));
    EXPECT_NEAR(eng::math::toEuler(beacon.transform().rotation()).y, 9.f, 0.01f) << "90 degrees a second";
    EXPECT_NEAR(eng::math::toEuler(sails.transform().rotation()).z, 20.f, 0.01f) << "2 degrees a frame";
    // The offset follows the engine's total time, so it is compared with Time::time() and not with
    // the 0.1 s stepped here.
    EXPECT_NEAR(r.material()->textureOffset(eng::Name("_MainTex")).y, eng::Time::time() * 0.5f, 1e-4f);
    EXPECT_TRUE(flashRef);
    // Brings the total to 0.25 s, past the 0.2 s limit; the check before it fell at 0.1 s.
    step(15);
    EXPECT_FALSE(flashRef) << "gone 0.2 s after it started";
}

} // namespace
