#include "PredatorFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/SceneFadeInOut.h"
#include "game/wildlife/BloodScreen.h"
#include "game/wildlife/HealthPercent.h"
#include "game/wildlife/PlayerDeath.h"
#include "game/wildlife/enemyBullet.h"

#include <cmath>

using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

namespace {

// The gameplay scene's fade image, clear once the scene has started.
SceneFadeInOut& screenFade(eng::Scene& s) {
    eng::Object& o = s.createObject("FadeImage");
    o.addComponent<eng::UIImage>().color = Vec4(0, 0, 0, 0);
    return o.addComponent<SceneFadeInOut>();
}

} // namespace

// 0.3 a hit: 0.7, 0.4, 0.1, empty; the fifth hit finds the bar empty and starts the fade to black; a hit
// while the screen is still lighter than 70 % changes nothing more; one at least about 0.8 s later ends the
// game.
TEST_F(PredatorTest, TwoStepDeathThroughTheFade) {
    Player pl = player();
    SceneFadeInOut& fade = screenFade(*scene);
    step();
    const float expected[] = {0.7f, 0.4f, 0.1f, 0.f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        pl.aim->stunY = 0.f;
        pl.health->hitalpha = 0.f;
        pl.health->Damage(0.3f);
        EXPECT_NEAR(pl.bar->fillAmount(), expected[i], 1e-5f);
        EXPECT_FLOAT_EQ(pl.aim->stunY, 10.f);
        EXPECT_FLOAT_EQ(pl.health->hitalpha, 1.f);
        EXPECT_EQ(pl.voice->oneShotCount(), i + 1) << "the hit sound, once a hit";
        step();
    }
    EXPECT_TRUE(fade.sceneStarting);

    pl.aim->stunY = 0.f;
    pl.health->Damage(0.3f); // the fifth
    EXPECT_FALSE(fade.sceneStarting);
    EXPECT_FALSE(SelfDamage::gameOver);
    EXPECT_FLOAT_EQ(pl.aim->stunY, 10.f);
    EXPECT_EQ(pl.voice->oneShotCount(), 4) << "no hit sound once down";
    EXPECT_TRUE(eng::Log::contains("Player down"));

    step(25); // half a second: the screen is about half dark
    EXPECT_LT(fade.alpha(), 0.7f);
    pl.health->Damage(0.3f);
    EXPECT_FALSE(SelfDamage::gameOver);

    step(15); // 0.8 s after the fade began
    EXPECT_GE(fade.alpha(), 0.7f);
    pl.health->Damage(0.3f);
    EXPECT_TRUE(SelfDamage::gameOver);
    EXPECT_EQ(eng::Log::count("Player dead: game over"), 1);
}

// A player whose bar is empty and who is hit only once stays down with a black screen and no game over.
TEST_F(PredatorTest, OneHitOnAnEmptyBarLeavesThePlayerDownWithoutGameOver) {
    Player pl = player();
    SceneFadeInOut& fade = screenFade(*scene);
    pl.bar->setFillAmount(0.f);
    step();
    pl.health->Damage(0.1f);
    step(200);
    EXPECT_GT(fade.alpha(), 0.99f);
    EXPECT_FALSE(SelfDamage::gameOver);
}

// Without the aiming controller a hit changes nothing but the overlay.
TEST_F(PredatorTest, HitWithoutTheAimingControllerOnlyFlashes) {
    Player pl = player();
    scene->destroy(*pl.aim);
    step();
    ASSERT_FALSE(pl.root->getComponent<FPSController>());
    pl.health->Damage(0.5f);
    EXPECT_FLOAT_EQ(pl.bar->fillAmount(), 1.f);
    EXPECT_EQ(pl.voice->oneShotCount(), 0);
    EXPECT_FLOAT_EQ(pl.health->hitalpha, 1.f);
}

// The test switch applies one hit of 0.3 and clears itself; the "Damage" message reaches SelfDamage with a
// float or an int, also sent upwards from a child; bad amounts are refused.
TEST_F(PredatorTest, DamageArrivesByTheSwitchByMessageAndRefusesBadAmounts) {
    Player pl = player();
    step();
    pl.health->damage = true;
    step();
    EXPECT_FALSE(pl.health->damage);
    EXPECT_NEAR(pl.bar->fillAmount(), 0.7f, 1e-5f);

    EXPECT_TRUE(pl.root->sendMessage(SelfDamage::Calls::Damage, 0.2f, eng::SendOptions::RequireReceiver));
    EXPECT_NEAR(pl.bar->fillAmount(), 0.5f, 1e-5f);
    pl.root->transform().find("Feet")->object().sendMessageUpwards(SelfDamage::Calls::Damage, 0.1f);
    EXPECT_NEAR(pl.bar->fillAmount(), 0.4f, 1e-5f);

    pl.health->hitalpha = 0.f;
    for (float bad : {std::nanf(""), INFINITY, -0.5f})
        pl.health->Damage(bad);
    EXPECT_NEAR(pl.bar->fillAmount(), 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(pl.health->hitalpha, 0.f);
    EXPECT_EQ(eng::Log::count("is refused"), 3);

    pl.root->sendMessage(SelfDamage::Calls::Damage, 1);
    EXPECT_FLOAT_EQ(pl.bar->fillAmount(), 0.f) << "an int amount, kept in range by the bar";
}

// The overlay fades by 1 % of its opacity per GUI pass, tints the damage picture with that opacity over the
// whole screen, and leaves the GUI tint as it found it.
TEST_F(PredatorTest, OverlayFadesOnePercentPerGuiPass) {
    Player pl = player();
    pl.health->TextureDamage = eng::ProceduralTextures::texture(
        eng::ProceduralTextures::radialGradient(16, Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 1)));
    step();
    pl.health->Damage(0.1f);
    step(10);
    EXPECT_NEAR(pl.health->hitalpha, std::pow(0.99f, 10.f), 1e-4f);
    step(90);
    EXPECT_NEAR(pl.health->hitalpha, std::pow(0.99f, 100.f), 1e-4f);

    eng::Draw2D::clear();
    eng::Gui::color = Vec4(0.5f, 0.5f, 0.5f, 0.5f);
    const float before = pl.health->hitalpha;
    pl.health->onGui();
    ASSERT_FALSE(eng::Draw2D::quads().empty());
    const eng::Draw2D::Quad& q = eng::Draw2D::quads().back();
    EXPECT_FLOAT_EQ(q.color.w, before * 0.99f);
    EXPECT_FLOAT_EQ(q.color.x, 1.f);
    EXPECT_FLOAT_EQ(q.rect.w, float(eng::Screen::width()));
    EXPECT_FLOAT_EQ(q.rect.h, float(eng::Screen::height()));
    EXPECT_EQ(q.texture, pl.health->TextureDamage);
    EXPECT_EQ(eng::Gui::color, Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    eng::Gui::color = Vec4(1.f);
}

// The flash is drawn after every canvas, so it stays off while a panel (game over, pause) is shown and comes
// back over play once the panel closes; the panel's own quads are then the last drawn.
TEST_F(PredatorTest, FlashNeverDrawsOverAShownPanel) {
    Player pl = player();
    pl.health->TextureDamage = eng::ProceduralTextures::texture(
        eng::ProceduralTextures::radialGradient(16, Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 1)));
    eng::Object& canvas = scene->createObject("Panels");
    canvas.addComponent<eng::Canvas>();
    eng::Object& over = scene->createObject("GameOverPanel", &canvas);
    over.addComponent<eng::RectTransform>().sizeDelta = eng::Vec2(400, 300);
    const Vec4 panelColour(0.1f, 0.1f, 0.1f, 0.9f);
    over.addComponent<eng::UIImage>().color = panelColour;
    pl.health->panels = {eng::Ref<eng::Object>(&over), eng::Ref<eng::Object>()}; // a lost panel is skipped
    step();
    const auto flashes = [&] {
        int n = 0;
        for (const eng::Draw2D::Quad& q : eng::Draw2D::quads())
            n += q.texture == pl.health->TextureDamage;
        return n;
    };
    pl.health->Damage(0.1f);
    step();
    EXPECT_EQ(flashes(), 0);
    ASSERT_FALSE(eng::Draw2D::quads().empty());
    EXPECT_EQ(eng::Draw2D::quads().back().color, panelColour) << "the panel is drawn last";

    over.setActive(false);
    pl.health->Damage(0.1f);
    step();
    EXPECT_EQ(flashes(), 1);
}

TEST(HealthPercentFormat, WholePercentKeptInRange) {
    const std::pair<float, const char*> cases[] = {{1.f, "100%"},  {0.75f, "75%"}, {0.005f, "1%"},
                                                   {0.004f, "0%"}, {0.f, "0%"},    {1.5f, "100%"},
                                                   {-0.2f, "0%"},  {NAN, "0%"}};
    for (const auto& [fill, shown] : cases)
        EXPECT_EQ(HealthPercent::format(fill), shown) << fill;
}

// The number beside the bar follows the fill in the frame of the hit.
TEST_F(PredatorTest, HealthNumberFollowsTheBarAfterEachHit) {
    Player pl = player();
    eng::Object& share = scene->createObject("Percent");
    auto& label = share.addComponent<eng::Text>();
    share.addComponent<HealthPercent>().fill = pl.bar;
    pl.bar->setFillAmount(1.f);
    step();
    EXPECT_EQ(label.text, "100%");
    const char* expected[] = {"70%", "40%", "10%", "0%"};
    for (const char* e : expected) {
        pl.health->Damage(0.3f);
        step();
        EXPECT_EQ(label.text, e);
    }
}

// The death flag starts every scene cleared; without a screen fade a downed player's screen counts as dark.
TEST_F(PredatorTest, GameOverStartsClearedAndNeedsNoFadeToBeRaised) {
    SelfDamage::gameOver = true;
    Player pl = player();
    step();
    EXPECT_FALSE(SelfDamage::gameOver);
    pl.bar->setFillAmount(0.f);
    pl.health->Damage(0.1f);
    EXPECT_TRUE(SelfDamage::gameOver);
    EXPECT_TRUE(eng::Log::contains("no screen fade"));
}

// A player without a health bar is logged once; hits only flash.
TEST_F(PredatorTest, PlayerWithoutAHealthBarOnlyFlashes) {
    Player pl = player();
    pl.health->healthFill = nullptr;
    step();
    pl.health->Damage(0.5f);
    pl.health->Damage(0.5f);
    EXPECT_EQ(eng::Log::count("has no health bar"), 1);
    EXPECT_FALSE(SelfDamage::gameOver);
    EXPECT_FLOAT_EQ(pl.health->hitalpha, 1.f);
}

// The rig's extras: each hit raises the blood overlay to full; the hit that finds the bar empty starts the
// roll.
TEST_F(PredatorTest, HitsRaiseTheBloodOverlayAndTheDownedHitStartsTheRoll) {
    Player pl = player();
    screenFade(*scene);
    auto& blood = scene->createObject("MainCamera", pl.root).addComponent<BloodScreen>();
    blood.fadespeed = 1.f;
    auto& roll = pl.root->addComponent<PlayerDeath>();
    roll.setEnabled(false);
    pl.health->bloodScreen = &blood;
    pl.health->deathRoll = &roll;
    step();
    pl.health->Damage(0.6f);
    EXPECT_FLOAT_EQ(blood.blendamount, 1.f);
    EXPECT_FALSE(roll.enabled());
    pl.health->Damage(0.6f);
    EXPECT_FALSE(roll.enabled());
    EXPECT_TRUE(pl.aim->enabled());
    pl.health->Damage(0.6f); // finds the bar empty
    EXPECT_TRUE(roll.enabled());
    EXPECT_FALSE(pl.aim->enabled()) << "the look would undo the roll";
}

// BloodScreen loses fadespeed a second while above 0 (it may end just below 0) and hands the material its
// strength clamped to [minfade, maxfade] as "_fade".
TEST_F(PredatorTest, BloodScreenFadesAndHandsItsClampedStrengthToTheMaterial) {
    eng::Object& cam = scene->createObject("Camera");
    auto& blood = cam.addComponent<BloodScreen>();
    blood.material = eng::Material::create(eng::ShaderKind::Unlit, Vec4(0.7f, 0, 0, 1));
    blood.fadespeed = 0.5f;
    blood.minfade = 0.1f;
    blood.maxfade = 0.8f;
    blood.blendamount = 1.f;
    const eng::Name fade("_fade");
    struct Step {
        int frames;
        float strength, handed;
    };
    const Step steps[] = {
        {1, 0.99f, 0.8f}, {49, 0.5f, 0.5f}, {30, 0.2f, 0.2f}, {25, -0.01f, 0.1f}, {50, -0.01f, 0.1f}};
    for (const Step& s : steps) {
        step(s.frames);
        EXPECT_NEAR(blood.blendamount, s.strength, 1e-4f);
        EXPECT_NEAR(blood.material->getFloat(fade, -1.f), s.handed, 1e-4f);
        EXPECT_NEAR(blood.fade(), s.handed, 1e-4f);
    }
    blood.material = nullptr;
    step();
    EXPECT_TRUE(eng::Log::contains("has no material"));
}

// PlayerDeath closes 5 % of the remaining turn each frame and settles at a roll of -90 degrees about the
// view's forward axis; a turned view keeps looking where it looked.
TEST_F(PredatorTest, PlayerDeathRollsTheViewOverAndSettles) {
    struct Case {
        const char* name;
        Vec3 euler;
    };
    const Case cases[] = {{"upright", Vec3(0)},
                          {"turned round and looking down", Vec3(10, 180, 0)},
                          {"turned", Vec3(0, 73, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object& view = scene->createObject("View");
        view.transform().setRotation(math::euler(c.euler));
        const eng::Quat start = view.transform().rotation();
        const Vec3 forward = view.transform().forward();
        auto& death = view.addComponent<PlayerDeath>();
        step();
        EXPECT_NEAR(math::angle(start, view.transform().rotation()), 90.f * 0.05f, 0.05f);
        step(299);
        const eng::Quat end = view.transform().rotation();
        EXPECT_NEAR(math::angle(start, end), 90.f, 0.1f);
        EXPECT_GT(glm::dot(view.transform().forward(), forward), 0.9999f)
            << "the roll is about the forward axis";
        // Rolled to the right-hand side: the view's up now points where its right did... or its left.
        const Vec3 rightBefore = start * math::right();
        EXPECT_NEAR(std::abs(glm::dot(view.transform().up(), rightBefore)), 1.f, 1e-3f);
        if (c.euler == Vec3(0)) EXPECT_NEAR(math::wrapAngle(math::toEuler(end).z), -90.f, 0.1f);
        step(50);
        EXPECT_NEAR(math::angle(end, view.transform().rotation()), 0.f, 0.05f) << "settled";
        (void)death;
        scene->destroy(view);
    }
}

// enemyBullet goes 1.5 s after it starts, or at once (logging "Hit") when it touches something tagged
// "Finish".
TEST_F(PredatorTest, EnemyBulletLivesOneAndAHalfSecondsOrDiesOnFinish) {
    eng::Object& finish = box("Target", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    finish.setTag("Finish");
    box("Floor", Vec3(20, -0.5f, 0), Vec3(4, 1, 4));
    auto bullet = [&](const Vec3& at) -> eng::Object& {
        eng::Object& b = scene->createObject("Bullet");
        b.transform().setPosition(at);
        b.addComponent<eng::SphereCollider>().setRadius(0.1f);
        b.addComponent<eng::Rigidbody>().setMass(0.05f);
        b.addComponent<enemyBullet>();
        return b;
    };
    eng::Ref<eng::Object> onFinish(&bullet(Vec3(0, 0.5f, 0)));
    eng::Ref<eng::Object> onFloor(&bullet(Vec3(20, 0.5f, 0)));
    eng::Ref<eng::Object> inAir(&bullet(Vec3(40, 50, 0)));
    step(30);
    EXPECT_FALSE(onFinish) << "gone on touching the Finish";
    EXPECT_EQ(eng::Log::count("Hit"), 1);
    EXPECT_TRUE(onFloor);
    EXPECT_TRUE(inAir);
    step(43); // 1.46 s
    EXPECT_TRUE(onFloor);
    step(5);
    EXPECT_FALSE(onFloor);
    EXPECT_FALSE(inAir);
    EXPECT_EQ(eng::Log::count("Hit"), 1);
}
