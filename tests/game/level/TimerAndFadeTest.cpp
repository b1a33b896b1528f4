/*
 * Checks the level countdown, the screen fade that follows it and a text label that turns to the
 * player. Timer keeps timeLeft and timeOver as static values, so the tests set timeLeft after
 * adding the component and then run frames of a sixtieth of a second. When the time runs out the
 * timer sets the fade going, and timeOver becomes true only once the fade is dark enough. This is
 * why the countdown tests create a fade object before the timer.
 */
#include "game/level/SceneFadeInOut.h"
#include "game/level/TextLookAt.h"
#include "game/level/Timer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

class LevelClockTest : public HeadlessFixture {
  protected:
    // A fade image starting clear, as after the scene's fade-in.
    SceneFadeInOut& makeFade() {
        eng::Object& o = scene->createObject("Fade");
        auto& img = o.addComponent<eng::UIImage>();
        img.color = eng::Vec4(0, 0, 0, 0);
        return o.addComponent<SceneFadeInOut>();
    }
    eng::Scene* scene = &engine.scene();
};

TEST(TimerFormat, RoundsEachPartHalfAwayFromZero) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {
        {75.4f, "01:15"}, {59.6f, "00:60"},  {59.4f, "00:59"}, {0.4f, "00:00"},   {0.5f, "00:01"},
        {600.f, "10:00"}, {125.5f, "02:06"}, {9.9f, "00:10"},  {-0.01f, "00:00"}, {-59.f, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Timer::format(c.seconds), c.shown) << c.seconds;
}

TEST_F(LevelClockTest, CountsDownAndStartsTheClockUnderTenSeconds) {
    makeFade();
    eng::Object& o = scene->createObject("Countdown");
    auto& text = o.addComponent<eng::Text>();
    auto& timer = o.addComponent<Timer>();
    eng::Object& clock = scene->createObject("Clock");
    auto& anim = clock.addComponent<eng::Animator>();
    // Switched off first, so that finding it enabled later shows the timer did it. After 40 frames
    // 10.5 s has dropped to about 9.83 s.
    anim.setEnabled(false);
    timer.clockAnim = &anim;
    Timer::timeLeft = 10.5f;

    engine.runFrames(20, kFrame); // about 10.17 s left
    EXPECT_EQ(text.text, "00:10");
    EXPECT_FALSE(anim.enabled());
    engine.runFrames(20, kFrame); // under 10 s now
    EXPECT_TRUE(anim.enabled());
    EXPECT_NEAR(Timer::timeLeft, 10.5f - 40 * kFrame, 1e-3f);
}

// The mark is lit in the upper part of each half second: 9.9 and 9.4 show it, 9.7 and 9.2 do not.
// Both ends are dark, at exactly 10 and at 0 or below.
TEST(TimerWarning, BlinksTwiceASecondInTheLastTenSecondsOnly) {
    struct Case {
        float seconds;
        bool shown;
    };
    const Case cases[] = {{10.4f, false}, {10.f, false}, {9.9f, true},  {9.7f, false}, {9.4f, true},
                          {9.2f, false},  {0.3f, true},  {0.1f, false}, {0.f, false},  {-1.f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Timer::warningShown(c.seconds), c.shown) << c.seconds;
}

// Under ten seconds the digits turn the warning colour and the "!" mark blinks; at zero the digits get their
// own colour back and the mark goes.
TEST_F(LevelClockTest, TheLastTenSecondsBlinkAMarkBesideRedDigits) {
    makeFade();
    eng::Object& o = scene->createObject("Countdown");
    auto& text = o.addComponent<eng::Text>();
    const eng::Vec4 ink(0.9f, 0.9f, 0.8f, 1.f);
    text.color = ink;
    auto& timer = o.addComponent<Timer>();
    eng::Object& mark = scene->createObject("Warning");
    mark.setActive(false);
    timer.warning = &mark;
    Timer::timeLeft = 10.2f;

    engine.runFrames(6, kFrame); // 10.1 s left
    EXPECT_EQ(text.color, ink);
    EXPECT_FALSE(mark.activeSelf());
    int on = 0, off = 0;
    for (int i = 0; i < 120; ++i) { // two seconds under ten
        engine.frame(kFrame);
        // The first few frames are still at ten seconds or more, where the digits keep their own
        // colour, so they are not counted.
        if (Timer::timeLeft >= 10.f) continue;
        EXPECT_EQ(text.color, timer.warningColour);
        EXPECT_EQ(mark.activeSelf(), Timer::warningShown(Timer::timeLeft));
        (mark.activeSelf() ? on : off)++;
    }
    // Some 114 of the 120 frames count, split about evenly between lit and dark, so 40 leaves room
    // for rounding at the edges.
    EXPECT_GT(on, 40);
    EXPECT_GT(off, 40);
    engine.runFrames(600, kFrame); // past zero
    EXPECT_EQ(text.color, ink);
    EXPECT_FALSE(mark.activeSelf());
}

// The frame whose time step takes the countdown below zero shows "00:00", not a negative minute.
TEST_F(LevelClockTest, TheFrameThatCrossesZeroShowsZero) {
    makeFade();
    eng::Object& o = scene->createObject("Countdown");
    auto& text = o.addComponent<eng::Text>();
    auto& timer = o.addComponent<Timer>();
    // A quarter of a frame is left, so one step takes the time to about -0.0125 s, the value that
    // the shown text must not reveal.
    Timer::timeLeft = 0.25f * kFrame;
    engine.runFrames(1, kFrame);
    EXPECT_LT(Timer::timeLeft, 0.f);
    EXPECT_EQ(text.text, "00:00");
    EXPECT_EQ(timer.min, 0.f);
    EXPECT_GE(timer.sec, 0.f);
}

TEST_F(LevelClockTest, TimeOverWaitsForTheFadeToReachSevenTenths) {
    auto& fade = makeFade();
    eng::Object& o = scene->createObject("Countdown");
    auto& text = o.addComponent<eng::Text>();
    o.addComponent<Timer>();
    Timer::timeLeft = 0.05f;

    // Four frames are about 0.067 s, enough to use up the 0.05 s. The timer has by now turned the
    // fade towards dark and set timeLeft to exactly 0, but timeOver still waits for the fade.
    engine.runFrames(4, kFrame);
    EXPECT_EQ(text.text, "00:00");
    EXPECT_FALSE(fade.sceneStarting);
    EXPECT_FALSE(Timer::timeOver);
    EXPECT_EQ(Timer::timeLeft, 0.f);

    int frames = 0;
    // The limit of 600 frames ends the loop with a failed check if timeOver never comes. The
    // expected wait is around 48 frames.
    while (!Timer::timeOver && frames < 600) {
        engine.frame(kFrame);
        ++frames;
    }
    EXPECT_TRUE(Timer::timeOver);
    EXPECT_GE(fade.alpha(), 0.7f);
    // About 0.8 s at the default fade speed.
    EXPECT_NEAR(frames * kFrame, 0.8f, 0.1f);
}

TEST_F(LevelClockTest, FadeStopsWithTheClock) {
    auto& fade = makeFade();
    // False makes the fade darken and true makes it clear. With game time stopped the alpha has to
    // stay at exactly 0 even though frames keep running.
    fade.sceneStarting = false;
    eng::Time::setTimeScale(0.f);
    engine.runFrames(30, kFrame);
    EXPECT_EQ(fade.alpha(), 0.f);
    eng::Time::setTimeScale(1.f);
    engine.runFrames(30, kFrame);
    EXPECT_GT(fade.alpha(), 0.5f);
    fade.sceneStarting = true;
    engine.runFrames(300, kFrame);
    EXPECT_LT(fade.alpha(), 0.01f);
}

TEST_F(LevelClockTest, WorldTextFacesThePlayerAndGoesAfterTwoSeconds) {
    // The player rig: its third child's first child is the camera.
    eng::Object& player = scene->createObject("Player");
    player.setTag("Player");
    // These two only fill the first places, so that Head becomes the third child, where the label
    // looks for the camera.
    scene->createObject("a", &player);
    scene->createObject("b", &player);
    eng::Object& head = scene->createObject("Head", &player);
    eng::Object& cam = scene->createObject("Camera", &head);
    cam.transform().setPosition(eng::Vec3(0, 1.7f, -10));

    eng::Object& label = scene->createObject("Label");
    label.transform().setPosition(eng::Vec3(0, 3, 10)); // in front, facing away
    label.addComponent<TextLookAt>();
    // A Ref tests false once its object is destroyed, which lets the end of the test check the
    // label after it is gone.
    eng::Ref<eng::Object> ref(label);

    engine.runFrames(2, kFrame);
    eng::Vec3 f = label.transform().forward();
    EXPECT_NEAR(f.z, -1.f, 1e-4f); // turned round towards the camera
    EXPECT_NEAR(f.y, 0.f, 1e-4f);  // only about the vertical axis
    // With the two frames already run this comes to just over 1.9 s, when the label must still
    // exist. The next 0.2 s takes it past two seconds.
    engine.runFrames(int(1.9f / kFrame), kFrame);
    EXPECT_TRUE(ref);
    engine.runFrames(int(0.2f / kFrame), kFrame);
    EXPECT_FALSE(ref);
}

} // namespace
