/*
 * Drives a tutorial component through single frames of a headless scene and checks which objects
 * it shows, what it logs and what it stores. build() creates the component with the objects it
 * refers to, runs one frame and returns it; a test then raises requests and steps, since a
 * BoolFunc request is acted on in a later frame and not inside the call. Values in the preference
 * store must be written before build(), because its first frame already chooses between tutorial
 * and normal play from them. Hints, buttons and the stored result are then read back directly.
 */
#include "game/level/TutorialHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::PreferenceStore;
namespace keys = game::keys;

class TutorialTest : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;
    TutorialTest() : HeadlessFixture(kDt, StartScene::Engine) { useMemoryStore(); }

    eng::Object& obj(const char* name, bool active) {
        eng::Object& o = engine.scene().createObject(name);
        o.setActive(active);
        return o;
    }
    // The scene's state: hints and the fire and aim buttons hidden, the rest shown.
    TutorialHandler& build() {
        eng::Scene& s = engine.scene();
        // The references are filled in between beginBuild and endBuild and before the step, so the
        // handler's first frame finds all of them set.
        s.beginBuild();
        auto& t = s.createObject("GameManager").addComponent<TutorialHandler>();
        t.one = &obj("one", false);
        t.two = &obj("two", false);
        t.three = &obj("three", false);
        t.four = &obj("four", false);
        t.five = &obj("five", false);
        t.firebutton = &obj("fire", false);
        t.aimButton = &obj("aim", false);
        t.dummy3 = &obj("dummy3", false);
        t.dummy4 = &obj("dummy4", false);
        t.dummy5 = &obj("dummy5", true);
        t.left = &obj("left", true);
        t.right = &obj("right", true);
        t.TouchPad = &obj("pad", true);
        t.GoBtnSkip = &obj("skip", true);
        s.endBuild();
        step();
        return t;
    }
    static bool on(const eng::Ref<eng::Object>& o) { return o->activeSelf(); }
};

TEST_F(TutorialTest, LevelOneWithAnEmptyStoreShowsHintOneAndKeepsFireAndAimHidden) {
    TutorialHandler& t = build();
    EXPECT_TRUE(on(t.one));
    EXPECT_FALSE(on(t.firebutton));
    EXPECT_FALSE(on(t.aimButton));
    EXPECT_TRUE(on(t.GoBtnSkip));
    // This line belongs to the start branch for level one; it also contains the word "inside",
    // which matters to tests that count that word.
    EXPECT_TRUE(eng::Log::contains("inside start if"));
    EXPECT_STREQ(TutorialHandler::result(), "unfinished");
}

TEST_F(TutorialTest, OtherLevelsShowTheControlsAndHideTheTutorialsOwnObjectsWhateverIsStored) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        // The reset comes before the two writes, so nothing it clears can be a value this pass
        // relies on. Objects of the first pass stay in the scene, but the checks go through the
        // new handler's own references.
        eng::Statics::resetAll();
        PreferenceStore::setInt(keys::StartDeerlevel, 2);
        PreferenceStore::setInt(keys::TutorialLevel, stored);
        TutorialHandler& t = build();
        EXPECT_TRUE(on(t.firebutton));
        EXPECT_TRUE(on(t.aimButton));
        EXPECT_FALSE(on(t.left));
        EXPECT_FALSE(on(t.right));
        EXPECT_FALSE(on(t.GoBtnSkip));
        EXPECT_FALSE(on(t.one));
        EXPECT_STREQ(TutorialHandler::result(), "none");
        t.OneBoolFunc();
        step();
        // A request flag that is still true after a whole frame is the sign that no step consumed
        // it.
        EXPECT_TRUE(t.oneBool) << "requests outside the tutorial stay set and unhandled";
    }
}

TEST_F(TutorialTest, SkipThenAnAnimalInTheSightsCompletesAndStoresTheTutorial) {
    TutorialHandler& t = build();
    // Skipping shows the fire and aim buttons inside the call itself; the checks below run before
    // a frame has passed.
    t.object().sendMessage(TutorialHandler::Calls::BtnSkip);
    EXPECT_TRUE(on(t.firebutton));
    EXPECT_TRUE(on(t.aimButton));
    step();
    EXPECT_TRUE(eng::Log::contains("inside five"));
    // The skip alone doesn't complete the tutorial: the fifth step has run, yet nothing is stored
    // until deerInfront is seen in a later frame.
    EXPECT_EQ(PreferenceStore::getInt(keys::TutorialLevel), 0);
    TutorialHandler::deerInfront = true;
    step();
    EXPECT_EQ(PreferenceStore::getInt(keys::TutorialLevel), 1);
    EXPECT_TRUE(on(t.five));
    EXPECT_TRUE(on(t.TouchPad)) << "a touch player can still turn after the tutorial";
    EXPECT_STREQ(TutorialHandler::result(), "skipped");
    // Done: nothing more is handled, and the last hint stays.
    t.TwoBoolFunc();
    step(3);
    EXPECT_TRUE(t.twoBool);
    EXPECT_TRUE(on(t.five));
}

TEST_F(TutorialTest, RequestsSetInOneFrameAreHandledInTableOrderOneAFrame) {
    TutorialHandler& t = build();
    // Set in reverse order, and by message as the buttons and the zoom slider do.
    for (const eng::MethodName& m :
         {TutorialHandler::Calls::FiveBoolFunc, TutorialHandler::Calls::TwoBoolFunc,
          TutorialHandler::Calls::OneBoolFunc})
        EXPECT_TRUE(t.object().sendMessage(m, {}, eng::SendOptions::RequireReceiver));
    const std::vector<std::string> expected{"inside one", "inside two", "inside five"};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Clearing first limits the count to one frame. Without it the first pass would also count
        // "inside start if" from build() and find 2 instead of 1. A count of exactly 1 shows that
        // the other pending requests waited for their own frame.
        eng::Log::clear();
        step();
        EXPECT_TRUE(eng::Log::contains(expected[i])) << "frame " << i;
        EXPECT_EQ(eng::Log::count("inside"), 1) << "frame " << i;
    }
    EXPECT_FALSE(on(t.three)) << "hint two's step showed it, the slider's step cleared it";
    EXPECT_FALSE(on(t.dummy4));
    EXPECT_TRUE(on(t.TouchPad));
    EXPECT_TRUE(on(t.firebutton)) << "the slider's step shows fire";
    EXPECT_FALSE(on(t.aimButton));
}

TEST_F(TutorialTest, TheHintWalkRevealsControlsStepByStep) {
    TutorialHandler& t = build();
    t.OneBoolFunc();
    step();
    EXPECT_FALSE(on(t.one));
    EXPECT_TRUE(on(t.two));
    EXPECT_TRUE(on(t.dummy3));
    t.TwoBoolFunc();
    step();
    EXPECT_TRUE(on(t.three));
    EXPECT_FALSE(on(t.dummy3));
    // The third request swaps dummy5 for the aim button and hint four, while the fire button stays
    // hidden at this point of the walk.
    t.ThreeBoolFunc();
    step();
    EXPECT_TRUE(on(t.four));
    EXPECT_TRUE(on(t.aimButton));
    EXPECT_FALSE(on(t.dummy5));
    EXPECT_FALSE(on(t.firebutton));
    t.FourBoolFunc();
    step();
    for (auto* h : {&t.one, &t.two, &t.three, &t.four})
        EXPECT_FALSE(on(*h));
}

} // namespace
