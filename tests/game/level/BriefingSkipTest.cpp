// Getting through the briefing: a key, click or tap while the objective types shows it whole, the START
// button then follows, and Return or the gamepad's A presses it; nothing happens once the hunt runs.
#include "game/level/BriefingSkip.h"
#include "game/level/TextTyper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessFixture.h"

#include <functional>
#include <gtest/gtest.h>

using eng::ScriptedInput;

namespace {

// Frames are a sixtieth of a second, so the waits below are written as seconds divided by kFrame.
constexpr float kFrame = 1.f / 60.f;
const std::string kObjective = "Hunt Down Deer within Time to Complete The Level.";

class BriefingSkipTest : public HeadlessFixture {
  protected:
    // The typer's text and button are set before endBuild and the first step, so both components
    // start fully wired. The button begins hidden, so finding it active later shows that the typer
    // or a press brought it out.
    BriefingSkipTest() : HeadlessFixture(kFrame) {
        useInput();
        scene.beginBuild();
        eng::Object& o = scene.createObject("GameManager");
        typer = &o.addComponent<TextTyper>();
        typer->textComp = &scene.createObject("Text").addComponent<eng::Text>();
        start = &scene.createObject("StartButton");
        start->setActive(false);
        typer->button = start;
        o.addComponent<BriefingSkip>().typer = typer;
        scene.endBuild();
        step();
        typer->Messenger(kObjective);
        step(int(1.2f / kFrame)); // the panel is down and a few letters are out
    }
    const std::string& shown() const { return typer->textComp->text; }

    eng::Scene& scene = engine.scene();
    TextTyper* typer = nullptr;
    eng::Object* start = nullptr;
};

TEST_F(BriefingSkipTest, AnyPressWhileTypingShowsTheWholeObjective) {
    const std::function<void()> presses[] = {
        [] { ScriptedInput::pressKey(eng::Key::Escape); },
        [] { ScriptedInput::pressKey(eng::Key::MouseLeft); },
        [] {
            ScriptedInput::touchDown(0, {100, 100});
            ScriptedInput::touchLift(0, eng::Time::frameCount() + 2);
        },
    };
    for (const auto& press : presses) {
        // Replaces the whole objective left by the previous round, so the check after the press
        // can't pass on old text.
        typer->textComp->text = "Hu";
        typer->Messenger(kObjective);
        // Called directly here, so typing is under way three frames later, without the
        // constructor's wait of 1.2 seconds.
        typer->InstructionPanelFull();
        step(3);
        ASSERT_TRUE(typer->typing());
        press();
        step();
        EXPECT_EQ(shown(), kObjective);
        // Five more frames give a typing routine that was still running time to add letters to the
        // finished text.
        step(5);
        EXPECT_EQ(shown(), kObjective) << "the typing doesn't carry on after it";
        EXPECT_TRUE(start->activeSelf());
        EXPECT_FALSE(TextTyper::chkTrue) << "the same press doesn't also start the hunt";
        // Hidden again so that the next kind of press has to bring the button out itself.
        start->setActive(false);
    }
}

TEST_F(BriefingSkipTest, ReturnOnTheShownButtonStartsTheHunt) {
    ASSERT_TRUE(typer->typing());
    ScriptedInput::pressKey(eng::Key::Space);
    step(2);
    ASSERT_TRUE(start->activeSelf());
    ScriptedInput::pressKey(eng::Key::Return);
    // About 36 frames, which leaves room for the button's press to take effect.
    step(int(0.6f / kFrame));
    EXPECT_TRUE(TextTyper::chkTrue);
}

TEST_F(BriefingSkipTest, KeysDoNothingOnceTheHuntHasBegun) {
    // The constructor left the objective half typed, so a Space that still skipped would complete
    // it in the next frame.
    TextTyper::chkTrue = true;
    ScriptedInput::pressKey(eng::Key::Space);
    step();
    EXPECT_NE(shown(), kObjective);
}

} // namespace
