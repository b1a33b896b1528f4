/*
 * Checks how clips advance, end, blend and reach the objects they animate. Most tests compute the
 * expected clip time from frames at 1/60 s and compare it with the state's time or with x. Ramp
 * clips show time, since x equals the seconds played, and hold clips show weights, since x is the
 * weighted mix of fixed positions. Layers, wrap modes, speed and time scale are then varied one or
 * two at a time. Where a setting is shared beyond one player, such as the visibility test, the
 * test puts it back.
 */
#include "AnimFixture.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

using Playback = AnimFixture;

struct EndCase {
    const char* label;
    WrapMode mode;
    int frames;
    float x;
    bool playing;
    float normalized;
};

class PlaybackEnds : public AnimFixture, public ::testing::WithParamInterface<EndCase> {};

// After 90 frames a looping clip is at x 0.5 and a clamped one at x 1, though both have a
// normalized time of 1.5. A clip that plays once keeps its last pose at x 1, but its time goes
// back to 0 and it no longer plays.
TEST_P(PlaybackEnds, EachWrapModeAtAndPastTheEnd) {
    const EndCase& c = GetParam();
    Animation& a = animated();
    a.addClip(ramp("r", 1.f, c.mode));
    ASSERT_TRUE(a.play("r"));
    engine.runFrames(c.frames, kDt);
    EXPECT_NEAR(x(a), c.x, 1e-3f) << c.label;
    EXPECT_EQ(a.isPlaying("r"), c.playing) << c.label;
    EXPECT_NEAR(a.state("r")->normalizedTime(), c.normalized, 1e-3f) << c.label;
}

// A 1 s clip at 60 frames a second.
INSTANTIATE_TEST_SUITE_P(Modes, PlaybackEnds,
                         ::testing::Values(EndCase{"once midway", WrapMode::Once, 30, 0.5f, true, 0.5f},
                                           EndCase{"once ended: last pose kept, rewound", WrapMode::Once, 61,
                                                   1.f, false, 0.f},
                                           EndCase{"loop second pass", WrapMode::Loop, 90, 0.5f, true, 1.5f},
                                           EndCase{"clamp holds the end and keeps counting",
                                                   WrapMode::ClampForever, 90, 1.f, true, 1.5f}));

TEST_F(Playback, NormalizedTimePassesTheFiringCycleMarksOnTheRightFrames) {
    Animation& a = animated();
    a.addClip(ramp("bolt", 1.2f, WrapMode::ClampForever));
    a.play("bolt");
    a.state("bolt")->setSpeed(1.5f);
    Time::setTimeScale(0.5f);
    // Per frame: 1/60 s * 0.5 time scale * 1.5 speed / 1.2 s = 1/96 of the clip.
    int passed35 = -1, passed80 = -1, passed90 = -1;
    // Notes the first frame past each mark, with -1 for not yet. 120 frames reach 120 / 96 = 1.25
    // clip lengths, so all three marks are passed. 0.35 * 96 = 33.6, which makes frame 34 the
    // first beyond it.
    for (int f = 1; f <= 120; ++f) {
        engine.frame(kDt);
        float n = a.state("bolt")->normalizedTime();
        if (passed35 < 0 && n > 0.35f) passed35 = f;
        if (passed80 < 0 && n > 0.8f) passed80 = f;
        if (passed90 < 0 && n > 0.9f) passed90 = f;
    }
    EXPECT_EQ(passed35, 34); // 33.6
    EXPECT_EQ(passed80, 77); // 76.8
    EXPECT_EQ(passed90, 87); // 86.4
}

TEST_F(Playback, TimeStandsStillAtTimeScaleZero) {
    Animation& a = animated();
    a.addClip(ramp("r", 1.f, WrapMode::Loop));
    a.play("r");
    engine.runFrames(6, kDt);
    Time::setTimeScale(0.f);
    engine.runFrames(30, kDt);
    // The 6 frames at full speed give 0.1 s, and the 30 at scale zero add nothing.
    EXPECT_NEAR(a.state("r")->time(), 0.1f, 1e-4f);
}

TEST_F(Playback, PlayStopsTheSameLayerOrEverything) {
    Animation& a = animated();
    a.addClip(hold("a", Vec3(1, 0, 0)));
    a.addClip(hold("b", Vec3(2, 0, 0)));
    a.addClip(hold("c", Vec3(3, 0, 0)));
    a.state("c")->setLayer(1);
    a.play("a");
    a.play("c");
    // Plays with the default mode: "a" shares layer 0 with "b" and stops, while "c" on layer 1
    // goes on. No frame has to run for this to show.
    a.play("b");
    EXPECT_FALSE(a.isPlaying("a"));
    EXPECT_TRUE(a.isPlaying("b"));
    EXPECT_TRUE(a.isPlaying("c")); // another layer
    // With StopAll the layer no longer protects "c".
    a.play("a", PlayMode::StopAll);
    EXPECT_TRUE(a.isPlaying("a"));
    EXPECT_FALSE(a.isPlaying("b"));
    EXPECT_FALSE(a.isPlaying("c"));
}

TEST_F(Playback, PlayingAPlayingClipDoesNotRewindButAStoppedOneStartsOver) {
    Animation& a = animated();
    a.addClip(ramp("r", 1.f, WrapMode::Loop));
    a.play("r");
    engine.runFrames(30, kDt);
    a.play("r");
    // Still at 0.5 s: playing a clip that already plays leaves its time alone.
    EXPECT_NEAR(a.state("r")->time(), 0.5f, 1e-4f);
    a.stop("r");
    EXPECT_FALSE(a.isPlaying());
    // Stopping rewinds to exactly zero, so the next play counts from the start and is at 0.1 s
    // after 6 frames.
    EXPECT_EQ(a.state("r")->time(), 0.f);
    a.play("r");
    engine.runFrames(6, kDt);
    EXPECT_NEAR(a.state("r")->time(), 0.1f, 1e-4f);
}

TEST_F(Playback, StopAllStopsEveryLayer) {
    Animation& a = animated();
    a.addClip(hold("a", Vec3(1, 0, 0)));
    a.addClip(hold("c", Vec3(3, 0, 0)));
    a.state("c")->setLayer(2);
    a.play("a");
    a.play("c");
    ASSERT_TRUE(a.isPlaying());
    // Without a name, stop() reaches all layers, including "c" on layer 2.
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(a.isPlaying("c"));
}

TEST_F(Playback, CrossFadeWeightsMoveLinearlyAndTheOldClipStops) {
    Animation& a = animated();
    a.addClip(hold("from", Vec3(0)));
    a.addClip(hold("to", Vec3(10, 0, 0)));
    a.play("from");
    engine.runFrames(1, kDt);
    ASSERT_TRUE(a.crossFade("to", 0.5f));
    // 0.25 s of a 0.5 s fade gives both clips weight 0.5, so x is 0.5 * 0 + 0.5 * 10 = 5.
    engine.runFrames(15, kDt); // a quarter second: halfway
    EXPECT_NEAR(a.state("from")->weight(), 0.5f, 1e-3f);
    EXPECT_NEAR(a.state("to")->weight(), 0.5f, 1e-3f);
    EXPECT_NEAR(x(a), 5.f, 1e-2f);
    // 21 frames in all make 0.35 s, and 0.35 / 0.5 = 0.7, so x is 7. Equal steps in time give
    // equal steps in weight.
    engine.runFrames(6, kDt);
    EXPECT_NEAR(a.state("to")->weight(), 0.7f, 1e-3f);
    EXPECT_NEAR(x(a), 7.f, 1e-2f);
    // 31 frames are just over half a second: the fade is complete and the old clip has been
    // stopped, not left playing at weight zero.
    engine.runFrames(10, kDt);
    EXPECT_FALSE(a.isPlaying("from"));
    EXPECT_TRUE(a.isPlaying("to"));
    EXPECT_FLOAT_EQ(a.state("to")->weight(), 1.f);
    EXPECT_NEAR(x(a), 10.f, 1e-4f);
}

struct FadeModeCase {
    PlayMode mode;
    bool otherLayerKeepsPlaying;
};

class CrossFadeModes : public AnimFixture, public ::testing::WithParamInterface<FadeModeCase> {};

TEST_P(CrossFadeModes, OnlyTheModesClipsFadeOut) {
    Animation& a = animated();
    a.addClip(hold("idle", Vec3(0)));
    a.addClip(hold("bolt", Vec3(5, 0, 0)));
    a.addClip(hold("overlay", Vec3(0, 1, 0)));
    a.state("overlay")->setLayer(1);
    a.play("idle");
    a.play("overlay");
    a.crossFade("bolt", 0.3f, GetParam().mode);
    // Half a second, longer than the 0.3 s fade, so whatever was fading out has stopped by now.
    engine.runFrames(30, kDt);
    EXPECT_FALSE(a.isPlaying("idle"));
    EXPECT_TRUE(a.isPlaying("bolt"));
    EXPECT_EQ(a.isPlaying("overlay"), GetParam().otherLayerKeepsPlaying);
}

// The overlay sits on layer 1 and "bolt" on layer 0, so the overlay survives unless the mode is
// StopAll.
INSTANTIATE_TEST_SUITE_P(Modes, CrossFadeModes,
                         ::testing::Values(FadeModeCase{PlayMode::StopSameLayer, true},
                                           FadeModeCase{PlayMode::StopAll, false}));

TEST_F(Playback, CrossFadingToAPlayingClipKeepsItsTime) {
    Animation& a = animated();
    a.addClip(ramp("reload", 2.f, WrapMode::ClampForever));
    // Nothing is playing yet, so this also starts the clip from zero. The second fade below must
    // not: 30 + 1 frames give 31 / 60 s.
    a.crossFade("reload", 0.5f);
    engine.runFrames(30, kDt);
    a.crossFade("reload", 0.5f);
    engine.runFrames(1, kDt);
    EXPECT_NEAR(a.state("reload")->time(), 31.f / 60.f, 1e-4f);
}

TEST_F(Playback, HigherLayersTakeTheirWeightFirst) {
    Animation& a = animated();
    a.addClip(hold("base", Vec3(0)));
    a.addClip(hold("top", Vec3(10, 0, 0)));
    a.state("top")->setLayer(1);
    a.play("base");
    a.play("top");
    engine.runFrames(1, kDt);
    EXPECT_NEAR(x(a), 10.f, 1e-4f);
    // At full weight the upper layer left nothing for "base". At 0.25 it leaves 0.75, so x is 0.25
    // * 10 + 0.75 * 0 = 2.5.
    a.state("top")->setWeight(0.25f);
    engine.runFrames(1, kDt);
    EXPECT_NEAR(x(a), 2.5f, 1e-3f);
}

TEST_F(Playback, DefaultClipPlaysAutomaticallyAtStartUnlessSwitchedOff) {
    for (bool automatic : {true, false}) {
        // The object is put together between beginBuild and endBuild, so the clip, the default and
        // the switch are set before it starts.
        scene.beginBuild();
        Object& o = scene.createObject(automatic ? "auto" : "manual");
        Animation& a = o.addComponent<Animation>();
        a.addClip(ramp("idle", 1.f, WrapMode::Loop));
        a.setDefaultClip("idle");
        a.setPlayAutomatically(automatic);
        scene.endBuild(&o);
        engine.runFrames(1, kDt);
        EXPECT_EQ(a.isPlaying("idle"), automatic);
        // Stops first, so that both cases show a plain play() starting the default clip.
        a.stop();
        EXPECT_TRUE(a.play()); // a plain play starts the default clip
        EXPECT_TRUE(a.isPlaying("idle"));
    }
}

TEST_F(Playback, UnknownClipsAndAMissingDefaultAreLoggedNotFatal) {
    Animation& a = animated();
    // The player has no clips at all here. Each request answers false and leaves a log line
    // instead of ending the run.
    EXPECT_FALSE(a.play());
    EXPECT_FALSE(a.play("Shoot"));
    EXPECT_FALSE(a.crossFade("Reload", 0.3f));
    EXPECT_EQ(a.state("Shoot"), nullptr);
    EXPECT_TRUE(Log::contains("'Shoot' couldn't be played"));
    EXPECT_TRUE(Log::contains("'Reload' couldn't be cross-faded"));
    EXPECT_TRUE(Log::contains("no default clip"));
    // A null clip is not taken in, so its name stays unknown.
    a.addClip("null", nullptr);
    EXPECT_FALSE(a.hasClip("null"));
}

TEST_F(Playback, ChildPathsAnimateDescendantsAndMissingOnesWarnOnce) {
    Animation& a = animated("Deer");
    Object& leg = scene.createObject("Leg", &a.object());
    Object& knee = scene.createObject("Knee", &leg);
    auto clip = std::make_shared<AnimationClip>("kneel", WrapMode::ClampForever);
    // Paths start below the animated object and name one child per slash. "Tail" has no match in
    // this tree.
    clip->addEulerKey("Leg/Knee", 0.f, Vec3(0));
    clip->addEulerKey("Leg/Knee", 1.f, Vec3(90, 0, 0));
    clip->addPositionKey("Tail", 0.f, Vec3(0));
    clip->addPositionKey("Tail", 1.f, Vec3(1));
    a.addClip(clip);
    a.play("kneel");
    // 1.5 s for a one-second clip: the clamped end holds the knee at 90 degrees.
    engine.runFrames(90, kDt);
    EXPECT_NEAR(math::angle(knee.transform().localRotation(), math::euler(90, 0, 0)), 0.f, 0.1f);
    // Leg is merely a step on the path and has no keys, so its rotation must be untouched.
    EXPECT_EQ(leg.transform().localRotation(), math::identity());
    // The missing child has two keys and the clip ran for 90 frames, yet the warning appears once.
    EXPECT_EQ(Log::count("no child 'Tail'"), 1);
}

TEST_F(Playback, OffScreenObjectsKeepTimeButSkipSamplingUnlessAskedTo) {
    // The visibility test belongs to the animation system, not to this fixture, and would go on
    // into later tests. The destructor clears it however the test body is left.
    struct Restore {
        ~Restore() { AnimationSystem::setVisibilityTest(nullptr); }
    } restore;
    // Neither object is named "seen", so both count as off screen.
    AnimationSystem::setVisibilityTest([](const Object& o) { return o.name() == "seen"; });
    Animation& hidden = animated("hidden");
    Animation& always = animated("always");
    always.setAnimateOffscreen(true);
    for (Animation* a : {&hidden, &always}) {
        a->addClip(ramp("r", 1.f, WrapMode::Loop));
        a->play("r");
    }
    engine.runFrames(30, kDt);
    // Exactly zero, as no pose was ever written, while the clip's clock has still moved on to 0.5
    // s. An object coming into view is therefore at the right moment.
    EXPECT_EQ(x(hidden), 0.f);
    EXPECT_NEAR(hidden.state("r")->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(x(always), 0.5f, 1e-3f);
}

TEST_F(Playback, ADisabledPlayerFreezesItsClips) {
    Animation& a = animated();
    a.addClip(ramp("r", 1.f, WrapMode::Loop));
    a.play("r");
    engine.runFrames(6, kDt);
    a.setEnabled(false);
    engine.runFrames(30, kDt);
    EXPECT_NEAR(a.state("r")->time(), 0.1f, 1e-4f);
    a.setEnabled(true);
    engine.runFrames(6, kDt);
    // 6 frames before and 6 after the pause make 0.2 s; the 30 in between don't count.
    EXPECT_NEAR(a.state("r")->time(), 0.2f, 1e-4f);
}

TEST_F(Playback, NegativeSpeedPlaysBackwardsAndEndsAtTheStart) {
    Animation& a = animated();
    a.addClip(ramp("r", 1.f, WrapMode::Once));
    a.play("r");
    a.state("r")->setTime(1.f);
    a.state("r")->setSpeed(-2.f);
    // 15 frames at speed -2 take 0.5 s off the clip time, from 1 down to 0.5. The 16 after that
    // reach the start, where the clip ends as it would at its end going forwards.
    engine.runFrames(15, kDt);
    EXPECT_NEAR(x(a), 0.5f, 1e-3f);
    engine.runFrames(16, kDt);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(x(a), 0.f, 1e-4f);
}

} // namespace
