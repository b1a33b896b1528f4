/*
 * Checks when clip events reach the behaviours on the animated object: once per pass, in the order
 * the clip time crosses them, forwards or backwards. The tests put events on short ramp clips, run
 * a known number of frames and compare the recorder's list with the passes that fit in that time.
 * The rest covers what happens around a delivery: several receivers, none at all, and handlers
 * that turn off or destroy the object they were called on.
 */
#include "AnimFixture.h"

#include "engine/core/Time.h"

using namespace eng;

namespace {

using Events = AnimFixture;

struct PassCase {
    const char* label;
    float timeScale;
    float frameSeconds;
    int frames; // always 3.5 s of game time
};

class EventPasses : public AnimFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(EventPasses, EachEventFiresOncePerPassWhateverTheFrameLengthOrTimeScale) {
    const PassCase& c = GetParam();
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    auto clip = ramp("walk", 1.f, WrapMode::Loop);
    clip->addEvent(0.25f, EventRecorder::Calls::Step);
    clip->addEvent(0.75f, EventRecorder::Calls::Hit, 7.f);
    a.addClip(clip);
    a.play("walk");
    Time::setTimeScale(c.timeScale);
    // All cases stop at 3.5 s of clip time, midway between the events at 3.25 and 3.75, so small
    // rounding errors in the summed frames can't change the counts.
    engine.runFrames(c.frames, c.frameSeconds);
    EXPECT_EQ(rec.count("Step"), 4) << c.label;  // 0.25, 1.25, 2.25, 3.25
    EXPECT_EQ(rec.count("Hit:7"), 3) << c.label; // 0.75, 1.75, 2.75
    ASSERT_GE(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0], "Step");
    EXPECT_EQ(rec.calls[1], "Hit:7");
}

INSTANTIATE_TEST_SUITE_P(Frames, EventPasses,
                         ::testing::Values(PassCase{"60 fps", 1.f, 1.f / 60.f, 210},
                                           PassCase{"quarter speed", 0.25f, 1.f / 60.f, 840},
                                           PassCase{"uneven frames", 1.f, 0.07f, 50},
                                           PassCase{"slow motion", 0.1f, 0.05f, 700}));

TEST_F(Events, StartAndEndEventsOfAOnceClipFireOncePerPlay) {
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    auto clip = ramp("shoot", 0.5f, WrapMode::Once);
    // Events on the very first and very last moment of the clip are the easy ones to drop or to
    // fire twice.
    clip->addEvent(0.f, EventRecorder::Calls::Label, std::string("start"));
    clip->addEvent(0.5f, EventRecorder::Calls::Label, std::string("end"));
    a.addClip(clip);
    a.play("shoot");
    // One second, twice the clip's length, so the clip has ended and must stay silent for the
    // rest.
    engine.runFrames(60, kDt);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Label:start", "Label:end"}));
    EXPECT_FALSE(a.isPlaying());
    a.play("shoot");
    engine.runFrames(60, kDt);
    // The second play adds its own start and end to the two already recorded.
    EXPECT_EQ(rec.calls.size(), 4u);
}

TEST_F(Events, ClampedClipsFireTheirEndEventOnlyOnce) {
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    auto clip = ramp("bolt", 0.5f, WrapMode::ClampForever);
    clip->addEvent(0.5f, EventRecorder::Calls::Step);
    a.addClip(clip);
    a.play("bolt");
    // Two seconds for a half-second clip. The clamped clip goes on playing at its last pose for
    // 1.5 s, and the event at that very pose must not fire again.
    engine.runFrames(120, kDt);
    EXPECT_EQ(rec.count("Step"), 1);
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(Events, AFrameSpanningSeveralLoopsFiresEachPass) {
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    auto clip = ramp("spin", 0.1f, WrapMode::Loop);
    clip->addEvent(0.05f, EventRecorder::Calls::Step);
    a.addClip(clip);
    a.play("spin");
    // The frame runs over clip times 0.05, 0.15, 0.25, 0.35 and 0.45, one event for each loop.
    a.state("spin")->setSpeed(30.f); // 0.5 s of clip per frame: five loops
    engine.runFrames(1, kDt);
    EXPECT_EQ(rec.count("Step"), 5);
}

TEST_F(Events, BackwardsPlaybackPassesEventsInReverse) {
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    auto clip = ramp("r", 1.f, WrapMode::Once);
    clip->addEvent(0.2f, EventRecorder::Calls::Label, std::string("a"));
    clip->addEvent(0.6f, EventRecorder::Calls::Label, std::string("b"));
    a.addClip(clip);
    a.play("r");
    // Jumps to the end so that there is something to play backwards. The jump passes both events
    // without firing them, as the list checked below shows.
    a.state("r")->setTime(1.f);
    a.state("r")->setSpeed(-1.f);
    // 70 frames are about 1.17 s, enough to cross 0.6, then 0.2, and reach the start.
    engine.runFrames(70, kDt);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Label:b", "Label:a"}));
}

TEST_F(Events, EveryBehaviourOnTheObjectHearsItAndNoReceiverIsLogged) {
    Animation& a = animated("Camera");
    EventRecorder& r1 = a.object().addComponent<EventRecorder>();
    EventRecorder& r2 = a.object().addComponent<EventRecorder>();
    auto clip = ramp("fly", 1.f, WrapMode::Once);
    clip->addEvent(0.1f, EventRecorder::Calls::Step);
    // The recorder's table has no such method, so this event finds no receiver and is logged with
    // its own name and the object's.
    clip->addEvent(0.2f, eng::MethodName("unparent"));
    a.addClip(clip);
    a.play("fly");
    engine.runFrames(30, kDt);
    EXPECT_EQ(r1.count("Step"), 1);
    EXPECT_EQ(r2.count("Step"), 1);
    EXPECT_TRUE(Log::contains("unparent has no receiver on 'Camera'"));
}

TEST_F(Events, AHandlerDeactivatingTheObjectStopsTheRestOfTheBatch) {
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    // Turns off the object from inside the delivery of its own event. "Step" is already recorded
    // by then, and "late" must not follow it.
    rec.onStep = [](EventRecorder& r) { r.object().setActive(false); };
    auto clip = ramp("r", 1.f, WrapMode::Once);
    clip->addEvent(0.01f, EventRecorder::Calls::Step);
    clip->addEvent(0.02f, EventRecorder::Calls::Label, std::string("late"));
    a.addClip(clip);
    a.play("r");
    engine.runFrames(3, kDt); // both events fall in the first frame
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Step"}));
}

TEST_F(Events, AHandlerDestroyingTheObjectIsSafe) {
    Animation& a = animated();
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    // The object that owns the player and the recorder is destroyed while the player is still
    // calling into it.
    rec.onStep = [](EventRecorder& r) { r.scene().destroy(r.object()); };
    auto clip = ramp("r", 1.f, WrapMode::Loop);
    clip->addEvent(0.01f, EventRecorder::Calls::Step);
    a.addClip(clip);
    a.play("r");
    engine.runFrames(5, kDt);
    // The outcome is looked up by name in the scene, because a and rec may no longer refer to
    // living components.
    EXPECT_EQ(scene.find("Animated"), nullptr);
}

} // namespace
