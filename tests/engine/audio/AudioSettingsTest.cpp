/*
 * Covers the settings of sources and of the listener, and how the audio system comes into being.
 * Out-of-range numbers are mostly pulled to the nearest usable value, while non-finite ones are
 * refused with a log line and leave the old value standing. The master volume and pause are static
 * and shared by the process, so they have to return to their defaults with the other statics.
 * Later tests check which listener is heard, and that sources still work when no system was
 * installed or the device can't be opened.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioListener.h"

using namespace eng;

namespace {

using Settings = AudioFixture;

struct ClampCase {
    const char* label;
    float in;
    float pitch;  // expected pitch after setPitch(in) from 1
    float volume; // expected volume after setVolume(in) from 1
};

// Feeds one input to both setters, since the same number can be fine as a volume and too low as a
// pitch.
class SourceClamps : public AudioFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SourceClamps, PitchHasAFloorAboveZeroAndVolumeStaysInZeroToOne) {
    const ClampCase& c = GetParam();
    useBackend(Backend::Silent);
    AudioSource& s = source();
    s.setPitch(c.in);
    s.setVolume(c.in);
    EXPECT_FLOAT_EQ(s.pitch(), c.pitch) << c.label;
    EXPECT_FLOAT_EQ(s.volume(), c.volume) << c.label;
    // Comparing with kMinPitch alone would still pass if that constant were zero, so the floor
    // itself is checked too.
    EXPECT_GT(s.pitch(), 0.f) << c.label;
}

// "tiny" shows the difference between the two: 0.001 is raised as a pitch but kept as a volume.
// The last two cases expect 1 because the refused value leaves the starting value in place.
INSTANTIATE_TEST_SUITE_P(
    Values, SourceClamps,
    ::testing::Values(ClampCase{"zero", 0.f, AudioSource::kMinPitch, 0.f},
                      ClampCase{"negative", -2.f, AudioSource::kMinPitch, 0.f},
                      ClampCase{"tiny", 0.001f, AudioSource::kMinPitch, 0.001f},
                      ClampCase{"half", 0.5f, 0.5f, 0.5f}, ClampCase{"above one", 2.f, 2.f, 1.f},
                      ClampCase{"above the pitch cap", 10.f, AudioSource::kMaxPitch, 1.f},
                      ClampCase{"not a number", NAN, 1.f, 1.f}, ClampCase{"infinite", INFINITY, 1.f, 1.f}));

TEST_F(Settings, AFlooredPitchIsReportedOncePerSourceAndNonFiniteValuesEveryTime) {
    useBackend(Backend::Silent);
    AudioSource& s = source("Rifle");
    // A game may set the pitch on each frame, so five floored calls must give one log line and not
    // five.
    for (int i = 0; i < 5; ++i)
        s.setPitch(0.f); // e.g. following a frozen time scale
    EXPECT_EQ(Log::count("pitch 0 raised"), 1);
    s.setVolume(NAN);
    s.setVolume(NAN);
    EXPECT_EQ(Log::count("Sound source on 'Rifle': volume nan refused"), 2);
}

TEST_F(Settings, SpatialAndDistanceSettingsStayUsable) {
    useBackend(Backend::Silent);
    AudioSource& s = source();
    s.setSpatialBlend(4.f);
    EXPECT_EQ(s.spatialBlend(), 1.f);
    s.setSpatialBlend(-1.f);
    EXPECT_EQ(s.spatialBlend(), 0.f);
    s.setMinDistance(5.f);
    s.setMaxDistance(2.f); // below the minimum: raised to it
    EXPECT_EQ(s.maxDistance(), 5.f);
    // A negative minimum is refused and not clamped to zero, so both distances stay at 5.
    s.setMinDistance(-1.f);
    s.setMaxDistance(NAN);
    EXPECT_EQ(s.minDistance(), 5.f);
    EXPECT_EQ(s.maxDistance(), 5.f);
    s.setMinDistance(20.f); // above the maximum: the maximum follows
    EXPECT_EQ(s.maxDistance(), 20.f);
}

TEST_F(Settings, MasterVolumeClampsAndGoesBackWithTheStatics) {
    AudioListener::setVolume(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    AudioListener::setVolume(3.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
    AudioListener::setVolume(-3.f);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    AudioListener::setVolume(NAN);
    // The refused NaN keeps the volume at 0 from the call before; it does not fall back to the
    // default of 1.
    EXPECT_EQ(AudioListener::volume(), 0.f);
    EXPECT_TRUE(Log::contains("Master volume nan refused"));
    AudioListener::setPaused(true);
    Statics::resetAll();
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(Settings, TheNewestEnabledListenerIsHeardThrough) {
    AudioSystem& sys = useBackend(Backend::Silent);
    EXPECT_EQ(sys.activeListener(), nullptr);
    AudioListener& main = scene.createObject("Main Camera").addComponent<AudioListener>();
    AudioListener& action = scene.createObject("Action Camera").addComponent<AudioListener>();
    EXPECT_EQ(sys.activeListener(), &action);
    action.setEnabled(false);
    // With the newer listener disabled, hearing falls back to the older one that is still enabled.
    // Below, deactivating a listener's object takes it out in the same way.
    EXPECT_EQ(sys.activeListener(), &main);
    action.setEnabled(true);
    EXPECT_EQ(sys.activeListener(), &action);
    main.object().setActive(false);
    action.object().setActive(false);
    EXPECT_EQ(sys.activeListener(), nullptr);
    engine.runFrames(2, kDt); // no listener: heard from the origin, no trouble
}

TEST_F(Settings, ASourceWithoutAnInstalledSystemBringsOneUp) {
    EXPECT_EQ(AudioSystem::find(), nullptr);
    // Adding the source is enough to create the system, before anything is played.
    AudioSource& s = source();
    ASSERT_NE(AudioSystem::find(), nullptr);
    s.setClip(toneClip(0.5f));
    s.play();
    // Half a second is 30 frames, so 40 are well past the end.
    engine.runFrames(40, kDt);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Settings, AnUnopenableDeviceFallsBackToTheSilentBackend) {
    AudioSystem::Options o;
    o.device = "no such sound card";
    AudioSystem& sys = engine.addSystem(std::make_unique<AudioSystem>(o));
    EXPECT_TRUE(sys.silent());
    EXPECT_STREQ(sys.backendName(), "silent");
    EXPECT_TRUE(Log::contains("No sound device 'no such sound card' could be opened"));
    AudioSource& s = source();
    s.setClip(toneClip(0.5f));
    s.setPitch(0.5f);
    s.play();
    // Half a second at pitch 0.5 lasts one second, or 60 frames: still playing after 58, over
    // after 61. The silent backend must keep this timing although nothing is heard.
    engine.runFrames(58, kDt);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(3, kDt);
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
