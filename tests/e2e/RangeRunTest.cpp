// The weapon range played through the real input names: the range bot's whole run, and the scene's parts.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/arsenal/Ladder.h"
#include "game/arsenal/PracticeDummy.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/crate.h"
#include "game/arsenal/explosive.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/weaponselector.h"
#include "game/bot/RangeBot.h"
#include "game/bot/RangeReport.h"
#include "game/content/Content.h"
#include "game/content/RangePause.h"
#include "game/content/RangeProps.h"
#include "game/content/RangeScene.h"
#include "game/content/RangeSpecialTemplates.h"
#include "game/content/RangeTemplates.h"
#include "game/wildlife/BloodScreen.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// One frame is a sixtieth of a second, so play(30) is half a second of game time and int(2.4f /
// kFrame) is about 144 frames.
constexpr float kFrame = 1.f / 60.f;

class RangeRun : public HeadlessFixture {
  protected:
    RangeRun() : HeadlessFixture(kFrame, StartScene::Engine) {}
    void SetUp() override {
        useMemoryStore();
        game::registerContent();
        useInput();
        // A fixed seed keeps random draws the same from run to run.
        eng::Random::seed(1);
        // The flag is static and outlives the fixture; left on, it would carry over into the next
        // test in this process.
        atEnd([] { RangeBot::enabled = false; });
    }
    // Stops early once a quit is requested. Using up maxFrames doesn't tell whether the run
    // finished, so a caller who needs to know asks quitRequested() afterwards.
    int play(int maxFrames) {
        int n = 0;
        while (!engine.quitRequested() && n < maxFrames) {
            engine.frame(kFrame);
            ++n;
        }
        return n;
    }
    // Presses the centre of the object's screen rectangle: with x = 100 and w = 40 the touch lands
    // at 120. The frame between touch and lift lets the press be seen before the release. A failed
    // assertion here leaves only this helper, and the calling test goes on.
    void tap(const eng::Object& o) {
        auto* rt = o.getComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const eng::Rect r = rt->screenRect();
        eng::ScriptedInput::touchDown(3, eng::Vec2(r.x + r.w / 2, r.y + r.h / 2));
        engine.frame(kFrame);
        eng::ScriptedInput::touchLift(3);
        engine.frame(kFrame);
    }
};

TEST_F(RangeRun, TheSceneIsRegisteredByNameWithEverythingTheRangeNeeds) {
    const int index = eng::SceneRegistry::indexOf(game::kRangeSceneName);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(engine.loadSceneNow(index));
    play(30);
    eng::Scene& s = engine.scene();
    auto* inv = s.findObjectOfType<weaponselector>();
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(inv->Weapons.size(), 12u) << "seven guns and five special weapons";
    EXPECT_NE(s.findObjectOfType<playercontroller>(), nullptr);
    EXPECT_NE(s.findObjectOfType<Ladder>(), nullptr);
    EXPECT_GE(s.findObjectsOfType<crate>().size(), 6u);
    EXPECT_GE(s.findObjectsOfType<PracticeDummy>().size(), 1u);
    EXPECT_NE(s.findObjectOfType<RangePause>(), nullptr);
    // Every surface tag of the hit-scan table has something to hit on the range.
    std::set<std::string> tags;
    // Tags are gathered from all objects in the scene first, so the loop below can name each tag
    // that has nothing to hit.
    for (auto& o : s.objects())
        tags.insert(o->tag());
    for (const char* t :
         {"Untagged", "concrete", "dirt", "nodecal", "metal", "wood", "water", "glass", "flesh"})
        EXPECT_TRUE(tags.count(t)) << t;
}

TEST_F(RangeRun, TheMenusButtonOpensTheRangeAndHomeGoesBack) {
    ASSERT_TRUE(engine.loadSceneNow(game::kMenuSceneIndex));
    play(30);
    eng::Object* button = nullptr;
    // Only an object active through its whole hierarchy is taken, since a hidden button can't be
    // pressed. The loop has no break, so the last match wins.
    for (auto& o : engine.scene().objects())
        if (o->name() == "WeaponRangeButton" && o->activeInHierarchy()) button = o.get();
    ASSERT_NE(button, nullptr) << "the menu shows its weapon-range button";
    tap(*button);
    play(5);
    EXPECT_EQ(engine.scene().name(), game::kRangeSceneName);
    auto* pause = engine.scene().findObjectOfType<RangePause>();
    ASSERT_NE(pause, nullptr);
    // Home is looked up among active objects, so the pause panel has to be opened before the
    // search.
    eng::ScriptedInput::pressKey(eng::Key::Escape);
    play(2);
    eng::Object* home = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Home" && o->activeInHierarchy()) home = o.get();
    ASSERT_NE(home, nullptr);
    tap(*home);
    play(5);
    EXPECT_EQ(engine.scene().buildIndex(), game::kMenuSceneIndex);
    // Pausing stopped the time scale at 0, and leaving through Home must set it back or the menu
    // would stand still.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(RangeRun, RunningIsOnShiftOnlyWhileTheRangeIsLoaded) {
    // Looks the binding up afresh on each call, because loading a scene changes it. A missing
    // binding answers false, so every negative check is paired with a positive one that would
    // catch it.
    auto runsOn = [](eng::Key k) {
        const eng::ButtonBinding* b = eng::InputBindings::button("Fire2");
        return b && std::find(b->keys.begin(), b->keys.end(), k) != b->keys.end();
    };
    ASSERT_TRUE(runsOn(eng::Key::MouseRight));
    ASSERT_TRUE(engine.loadSceneNow(game::kRangeSceneIndex));
    play(2);
    EXPECT_TRUE(runsOn(eng::Key::LeftShift));
    EXPECT_FALSE(runsOn(eng::Key::MouseRight)) << "the right button only aims on the range";
    ASSERT_TRUE(engine.loadSceneNow(game::kMenuSceneIndex));
    play(2);
    EXPECT_TRUE(runsOn(eng::Key::MouseRight)) << "the hunting binding is back";
    EXPECT_FALSE(runsOn(eng::Key::LeftShift));
}

TEST_F(RangeRun, EscapeOpensThePausePanelAndResumeClosesIt) {
    ASSERT_TRUE(engine.loadSceneNow(game::kRangeSceneIndex));
    play(10);
    auto* pause = engine.scene().findObjectOfType<RangePause>();
    ASSERT_NE(pause, nullptr);
    eng::ScriptedInput::pressKey(eng::Key::Escape);
    play(2);
    EXPECT_TRUE(pause->paused());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_TRUE(pause->panel->activeSelf());
    EXPECT_FALSE(eng::Cursor::locked()) << "free to press the panel's buttons";
    // Called directly instead of through a tap, and no frame runs before the checks, so Resume has
    // to take effect at once.
    pause->Resume();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(pause->panel->activeSelf());
}

TEST_F(RangeRun, AGrenadeTooCloseHurtsThePlayerWhoThenRecovers) {
    ASSERT_TRUE(engine.loadSceneNow(game::kRangeSceneIndex));
    play(30);
    auto* pc = engine.scene().findObjectOfType<playercontroller>();
    ASSERT_NE(pc, nullptr);
    auto* blood = pc->damageEffect.get();
    ASSERT_NE(blood, nullptr);
    // The offset puts the grenade about 2.1 m from the player: 1.5 m along both ground axes and
    // 0.3 m up.
    eng::Templates::spawn(game::range::kHandGrenade,
                          pc->transform().position() + eng::Vec3(1.5f, 0.3f, 1.5f));
    // Long enough for the grenade to go off, yet short enough that the health is read while still
    // low.
    play(int(2.4f / kFrame));
    EXPECT_LT(pc->hitpoints, 30.f) << "caught in the blast";
    EXPECT_GT(pc->hitpoints, 0.f) << "and alive";
    EXPECT_GT(blood->blendamount, 0.7f) << "the overlay shows";
    // Both values are kept before the recovery so that the next checks measure change over three
    // seconds, not absolute levels.
    const float hurt = pc->hitpoints, shown = blood->blendamount;
    play(int(3.f / kFrame));
    EXPECT_NEAR(pc->hitpoints - hurt, 3.f * pc->regen, 0.1f) << "regenerating";
    EXPECT_LT(blood->blendamount, shown) << "the overlay fades with the health coming back";
}

TEST_F(RangeRun, ARocketIntoTheBarrelRowSetsOffTheChainAndThrowsTheCratesBehind) {
    ASSERT_TRUE(engine.loadSceneNow(game::kRangeSceneIndex));
    play(30);
    eng::Scene& s = engine.scene();
    // Held as Refs because barrels are destroyed when they go off: a Ref to a destroyed object
    // tests false, which is how the survivors are counted below.
    std::vector<eng::Ref<eng::Object>> barrels;
    for (explosive* x : s.findObjectsOfType<explosive>())
        barrels.emplace_back(&x->object());
    ASSERT_EQ(int(barrels.size()), game::range::kBarrelRow);
    std::vector<std::pair<eng::Ref<eng::Object>, eng::Vec3>> behind; // the crates just past the row
    // Each crate's starting position is copied along with its Ref, to compare against once the
    // blasts are over.
    for (crate* c : s.findObjectsOfType<crate>())
        if (const eng::Vec3 p = c->transform().position();
            p.z > game::range::kBarrelRowZ && p.z < 23.f && p.x < -4.f)
            behind.push_back({eng::Ref<eng::Object>(&c->object()), p});
    ASSERT_FALSE(behind.empty());
    // Launched from the firing line straight at the middle of the row.
    const eng::Vec3 from{-6.5f, 0.6f, 8.f};
    // With no rotation the rocket flies along +z, from z = 8 towards the row.
    eng::Templates::spawn(game::range::kRocket, from, eng::math::euler(0, 0, 0));
    // Four seconds cover the flight and the chain, in which one barrel sets off another.
    play(int(4.f / kFrame));
    int left = 0;
    for (auto& b : barrels)
        left += bool(b);
    EXPECT_EQ(left, 0) << "every barrel went off";
    int moved = 0;
    // A crate that broke has an empty Ref and counts as moved; testing that first keeps the
    // position from being read through it. A surviving crate must have shifted by more than 0.3 m.
    for (auto& [r, at] : behind)
        moved += !r || eng::math::magnitude(r->transform().position() - at) > 0.3f;
    // Integer division rounds the demand down: of 5 crates, 2 must have moved.
    EXPECT_GE(moved, int(behind.size()) / 2) << "the blasts threw or broke the crates behind";
    auto* pc = s.findObjectOfType<playercontroller>();
    ASSERT_NE(pc, nullptr);
    EXPECT_FLOAT_EQ(pc->hitpoints, 100.f) << "18 m back on the firing line: out of reach";
}

TEST_F(RangeRun, ABlastNearThePlayerShakesTheViewAndOneFarOffDoesNot) {
    ASSERT_TRUE(engine.loadSceneNow(game::kRangeSceneIndex));
    play(30);
    auto* pc = engine.scene().findObjectOfType<playercontroller>();
    ASSERT_NE(pc, nullptr);
    auto* look = pc->mycamera->getComponent<camerarotate>();
    ASSERT_NE(look, nullptr);
    struct Case {
        float distance;
        bool shakes;
    };
    // The far blast goes first, so no shaking left from the near one can be mistaken for its
    // effect.
    for (const Case c : {Case{40.f, false}, Case{8.f, true}}) {
        // Lets the view settle so that the angle read next is a resting one.
        play(int(1.f / kFrame));
        const float before = look->rotationY;
        eng::Templates::spawn(game::range::kExplosion,
                              pc->transform().position() + eng::Vec3(0, 0, c.distance));
        // The angle is read 0.3 s after the blast, while a shake is still running; the longer wait
        // below lets it die away.
        play(int(0.3f / kFrame));
        EXPECT_EQ(std::abs(look->rotationY - before) > 0.5f, c.shakes) << c.distance << " m";
        play(int(6.f / kFrame));
    }
}

TEST_F(RangeRun, TheBotUsesEveryWeaponClimbsTheTowerAndFinishes) {
    // Switched on before the scene loads, so the bot is enabled from the first frame of the range.
    RangeBot::enabled = true;
    ASSERT_TRUE(engine.loadSceneNow(game::kRangeSceneIndex));
    // The budget is 14400 frames, four minutes of game time. The bot is expected to ask to quit
    // before that, and the next line tells the two endings apart.
    const int frames = play(60 * 240);
    ASSERT_TRUE(engine.quitRequested()) << "ran out of frames after " << frames;
    EXPECT_TRUE(RangeReport::finished);
    EXPECT_EQ(RangeReport::weapons, 12);
    EXPECT_TRUE(RangeReport::climbed);
    EXPECT_EQ(RangeReport::grenades, 2);
    EXPECT_GT(RangeReport::shots, 150);
    EXPECT_GT(RangeReport::hits, RangeReport::shots / 2) << "most rays reach a target";
    EXPECT_GE(RangeReport::cratesBroken, 1);
    EXPECT_GE(RangeReport::explosions, 2 + game::range::kBarrelRow)
        << "the hand grenades and the barrel row's chain at least";
    // The count above doesn't say which weapons were used; the log must show each index from 0 to
    // 11 being selected.
    for (int n = 0; n < 12; ++n)
        EXPECT_TRUE(eng::Log::contains("Selecting weapon: " + std::to_string(n))) << n;
    const std::string line = RangeReport::summary();
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // line begins.
    EXPECT_EQ(line.rfind("result: scene=Range weapons=12 ", 0), 0u) << line;
    EXPECT_NE(line.find("climbed=yes outcome=done"), std::string::npos) << line;
}

} // namespace
