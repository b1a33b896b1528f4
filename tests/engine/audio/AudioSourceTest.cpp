/*
 * Follows a source through playing, pausing, seeking, looping and stopping, on both the silent and
 * the device backend, since game code relies on the same timing from either. Time moves only
 * through engine.runFrames at 60 frames a second, so each expected end can be worked out in
 * frames. The checks stop a frame or two short of the end and then go just past it, which keeps
 * rounding in the summed frame times from deciding the result. The system's voice count is checked
 * alongside to show that ended sounds give their voices back.
 */
#include "AudioFixture.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {

class SourcePlayback : public AudioFixture, public ::testing::WithParamInterface<Backend> {
  protected:
    // The system must be installed before a test creates its first source, because a source that
    // finds none brings up its own and the chosen backend would not be used.
    SourcePlayback() : sys(useBackend(GetParam())) {}
    AudioSystem& sys;
};

struct LengthCase {
    float length, pitch, timeScale;
    int endFrame; // the first frame after length / pitch seconds at 60 frames a second
};

TEST_P(SourcePlayback, PlaysForItsLengthDividedByItsPitchWhateverTheTimeScale) {
    // The end frame is length / pitch * 60, so 0.25 s at pitch 3 ends at frame 5. The two cases
    // with time scales of 0.1 and 0 still end at 60, as sound runs in real time.
    const LengthCase cases[] = {{1.f, 1.f, 1.f, 60},  {1.f, 2.f, 1.f, 30}, {0.5f, 0.5f, 1.f, 60},
                                {1.f, 1.f, 0.1f, 60}, {1.f, 1.f, 0.f, 60}, {0.25f, 3.f, 1.f, 5}};
    for (const LengthCase& c : cases) {
        AudioSource& s = source();
        s.setClip(toneClip(c.length));
        s.setPitch(c.pitch);
        Time::setTimeScale(c.timeScale);
        s.play();
        engine.runFrames(c.endFrame - 2, kDt);
        EXPECT_TRUE(s.isPlaying()) << c.length << " s at pitch " << c.pitch << ", time scale " << c.timeScale;
        // time() is the position in the clip and not the time elapsed, so it advances by the
        // pitch: 28 frames at pitch 2 give about 0.93 s.
        EXPECT_NEAR(s.time(), float(c.endFrame - 2) * kDt * c.pitch, 1e-3f);
        engine.runFrames(3, kDt);
        EXPECT_FALSE(s.isPlaying()) << c.length << " s at pitch " << c.pitch << ", time scale "
                                    << c.timeScale;
        EXPECT_EQ(s.time(), 0.f);
        scene.destroy(s.object());
        engine.runFrames(1, kDt);
    }
    EXPECT_EQ(sys.voiceCount(), 0);
}

TEST_P(SourcePlayback, PitchChangedWhilePlayingChangesTheRemainingTime) {
    AudioSource& s = source();
    s.setClip(toneClip(1.f));
    s.play();
    engine.runFrames(30, kDt); // half the clip
    s.setPitch(0.5f);          // the other half now takes a second
    // Half a second of clip at half pitch needs 60 more frames, so the source is checked after 58
    // and after 61.
    engine.runFrames(58, kDt);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(3, kDt);
    EXPECT_FALSE(s.isPlaying());
}

TEST_P(SourcePlayback, LoopsKeepPlayingAndWrapTheirTime) {
    AudioSource& s = source();
    s.setClip(toneClip(0.5f));
    s.setLoop(true);
    s.play();
    engine.runFrames(75, kDt); // 1.25 s
    EXPECT_TRUE(s.isPlaying());
    // 1.25 s into a 0.5 s loop is two full rounds plus 0.25 s.
    EXPECT_NEAR(s.time(), 0.25f, 1e-3f);
    EXPECT_EQ(sys.voiceCount(), 1);
}

TEST_P(SourcePlayback, PauseHoldsTheTimeAndUnpauseCarriesOn) {
    AudioSource& s = source();
    s.setClip(toneClip(1.f));
    s.play();
    engine.runFrames(12, kDt);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // Two seconds is twice the clip's length, so a pause that only muted the sound would have let
    // it end.
    engine.runFrames(120, kDt);
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(12, kDt);
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
}

TEST_P(SourcePlayback, ListenerPauseFreezesEverySource) {
    AudioSource& s = source();
    s.setClip(toneClip(1.f));
    s.play();
    engine.runFrames(6, kDt);
    AudioListener::setPaused(true);
    // Longer than the clip as well, so the position must really stand still. 6 frames before and 6
    // after add up to 0.2 s.
    engine.runFrames(100, kDt);
    EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
    AudioListener::setPaused(false);
    engine.runFrames(6, kDt);
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
}

TEST_P(SourcePlayback, OneShotsPlayOverTheClipAndStopStopsThemAll) {
    AudioSource& s = source();
    s.setClip(toneClip(2.f, "music"));
    s.setLoop(true);
    s.play();
    s.playOneShot(toneClip(0.5f, "click"));
    s.playOneShot(toneClip(0.5f, "click"), 0.5f);
    EXPECT_EQ(s.oneShotCount(), 2);
    // One voice for the looping clip and one for each one-shot, even though both one-shots come
    // from the same source.
    EXPECT_EQ(sys.voiceCount(), 3);
    // The one-shots last 30 frames, so they have ended by now while the loop carries on.
    engine.runFrames(33, kDt);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(s.isPlaying());
    s.playOneShot(toneClip(0.5f, "click"));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_EQ(sys.voiceCount(), 0);
}

TEST_P(SourcePlayback, OneShotsAloneDontCountAsPlaying) {
    AudioSource& s = source();
    s.playOneShot(toneClip(0.5f));
    // isPlaying() speaks only for the source's own clip, so code waiting for one-shots has to look
    // at oneShotCount().
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 1);
}

TEST_P(SourcePlayback, PlayOnAwakeStartsOnEnableAndDisablingStops) {
    // Building in a bracket holds back waking until endBuild, so the clip is in place when play on
    // awake looks for it. The fixture's source() helper can't be used here because it turns play
    // on awake off.
    scene.beginBuild();
    Object& o = scene.createObject("Ambience");
    AudioSource& s = o.addComponent<AudioSource>();
    s.setClip(toneClip(3.f));
    scene.endBuild(&o);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(30, kDt);
    o.setActive(false);
    // Stopping takes effect at once and frees the voice, without waiting for a frame.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(sys.voiceCount(), 0);
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.f); // started over
}

TEST_P(SourcePlayback, ReplayingRestartsAndChangingTheClipStops) {
    AudioSource& s = source();
    s.setClip(toneClip(1.f));
    s.play();
    engine.runFrames(30, kDt);
    s.play();
    EXPECT_EQ(s.time(), 0.f);
    // The restart replaces the old voice; two would mean the first was still sounding underneath.
    EXPECT_EQ(sys.voiceCount(), 1);
    s.setClip(toneClip(1.f, "other"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(sys.voiceCount(), 0);
}

TEST_P(SourcePlayback, SeekingMovesTheTimeWithinTheClip) {
    AudioSource& s = source();
    s.setClip(toneClip(1.f));
    s.play();
    // 0.1 s is left after the seek, which is 6 frames: still playing after 5, over after 7.
    s.setTime(0.9f);
    engine.runFrames(5, kDt);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(2, kDt);
    EXPECT_FALSE(s.isPlaying());
    // A seek past the end is held to the clip's length of 1 s, and it works on a stopped source
    // too.
    s.setTime(5.f);
    EXPECT_EQ(s.time(), 1.f);
}

TEST_P(SourcePlayback, PlayingWithoutAClipOrWhileDisabledIsLoggedAndIgnored) {
    AudioSource& s = source("Mute");
    s.play();
    EXPECT_TRUE(Log::contains("Sound source on 'Mute' has no clip to play"));
    s.setClip(toneClip(1.f));
    // Disabled sources refuse one-shots as well as their own clip, and neither takes up a voice.
    s.setEnabled(false);
    s.play();
    s.playOneShot(toneClip(1.f));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(Log::contains("can't play while it is disabled"));
    EXPECT_EQ(sys.voiceCount(), 0);
}

TEST_P(SourcePlayback, AClipAtAPointPlaysThereAndCleansUpWhenItEnds) {
    Time::setTimeScale(0.f); // the temporary object goes in real time
    AudioSource* s = AudioSource::playClipAtPoint(engine.scene(), toneClip(0.5f), Vec3(3, 1, -2), 0.7f);
    ASSERT_NE(s, nullptr);
    // The Ref turns false once the object is destroyed, so the clean-up can be checked without
    // touching s, which is dangling by then.
    Ref<Object> temp(&s->object());
    EXPECT_EQ(temp->transform().position(), Vec3(3, 1, -2));
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    EXPECT_GE(s->spatialBlend(), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // The clip ends at frame 30, so the object must still exist after 28 frames and be gone after
    // 32.
    engine.runFrames(28, kDt);
    EXPECT_TRUE(temp);
    engine.runFrames(4, kDt);
    EXPECT_FALSE(temp);
    EXPECT_EQ(sys.voiceCount(), 0);
    EXPECT_EQ(AudioSource::playClipAtPoint(engine.scene(), nullptr, Vec3(0)), nullptr);
}

TEST_P(SourcePlayback, AClipAtAPointGoesIntoTheSceneItIsGiven) {
    // This scene is not the engine's own, so finding the object here and not there proves the
    // argument decides. The voice is still counted by the one installed system.
    Scene other(7, "Other");
    AudioSource* s = AudioSource::playClipAtPoint(other, toneClip(0.5f), Vec3(1, 2, 3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(&s->object().scene(), &other);
    EXPECT_EQ(other.find("One shot audio"), &s->object());
    EXPECT_EQ(engine.scene().find("One shot audio"), nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(sys.voiceCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SourcePlayback, ::testing::Values(Backend::Silent, Backend::Device),
                         backendLabel);

} // namespace
