/*
 * Runs the silent backend and the OpenAL one through the same voice life cycle: start, update,
 * pause, stop and count, with ids as the only handle on a voice. Two further tests cover what only
 * the device has, namely sample buffers shared between voices and a limited supply of voices. The
 * backends are driven directly, with no engine or audio system around them.
 */
#include "AudioFixture.h"

#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"

using namespace eng;

namespace {

// OpenALBackend::open() reports failure with a null pointer, so callers assert on the result
// before using it.
std::unique_ptr<AudioBackend> make(Backend b) {
    if (b == Backend::Silent) return std::make_unique<SilentBackend>();
    return OpenALBackend::open();
}

class Backends : public ::testing::TestWithParam<Backend> {
  protected:
    Backends() { Log::setEcho(false); }
};

TEST_P(Backends, VoicesStartStopAndAreCounted) {
    auto backend = make(GetParam());
    ASSERT_NE(backend, nullptr) << "the null sound driver should always open";
    EXPECT_EQ(backend->audible(), GetParam() == Backend::Device);
    std::shared_ptr<const AudioClip> clip = AudioClip::fromFloat("c", std::vector<float>(800, 0.1f), 1, 8000);
    VoiceParams p;
    p.spatial = true;
    p.position = Vec3(1, 2, 3);
    uint32_t a = backend->start(clip, p, 0.f);
    uint32_t b = backend->start(clip, VoiceParams{}, 0.05f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend->voiceCount(), 2);
    p.gain = 4.f;  // beyond the device's limit: clamped, not an error
    p.pitch = 0.f; // never handed to the device as 0
    backend->update(a, p);
    backend->setPaused(a, true);
    backend->setListener(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0), 2.f);
    backend->stop(a);
    backend->stop(a); // twice is harmless
    // An id that was never handed out is ignored, as is the repeated stop above. The count
    // therefore drops by exactly one, from 2 to 1.
    backend->stop(12345);
    EXPECT_EQ(backend->voiceCount(), 1);
    // Zero means "no voice", so a null clip is turned down without an id and without adding to the
    // count.
    EXPECT_EQ(backend->start(nullptr, p, 0.f), 0u);
    backend->stop(b);
    EXPECT_EQ(backend->voiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, Backends, ::testing::Values(Backend::Silent, Backend::Device), backendLabel);

TEST(DeviceBackend, OneBufferServesEveryVoiceOfAClipAndStereoIsAccepted) {
    Log::setEcho(false);
    auto backend = OpenALBackend::open();
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->deviceName().empty());
    std::shared_ptr<const AudioClip> mono = AudioClip::fromFloat("m", std::vector<float>(400, 0.2f), 1, 8000);
    std::shared_ptr<const AudioClip> stereo =
        AudioClip::fromInt16("s", std::vector<int16_t>(800, 1000), 2, 8000);
    // Three voices on the mono clip and one on the stereo clip make four voices but just two
    // buffers, because a buffer belongs to the clip and not to the voice.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(backend->start(mono, VoiceParams{}, 0.f), 0u);
    EXPECT_NE(backend->start(stereo, VoiceParams{}, 0.f), 0u);
    EXPECT_EQ(backend->bufferCount(), 2);
    EXPECT_EQ(backend->voiceCount(), 4);
}

TEST(DeviceBackend, RunningOutOfVoicesIsReportedOnceAndPlaysOnUnheard) {
    Log::setEcho(false);
    // The log is shared by the whole process, so lines from earlier tests would upset the count of
    // 1 below.
    Log::clear();
    auto backend = OpenALBackend::open();
    ASSERT_NE(backend, nullptr);
    std::shared_ptr<const AudioClip> clip =
        AudioClip::fromFloat("busy", std::vector<float>(400, 0.2f), 1, 8000);
    int started = 0;
    // Counts the starts that returned a real id. The bounds are loose, 17 to 99, so the test
    // doesn't depend on the exact number of voices a device offers, while the many refused starts
    // must still leave a single log line.
    for (int i = 0; i < 100; ++i)
        started += backend->start(clip, VoiceParams{}, 0.f) != 0;
    EXPECT_LT(started, 100);
    EXPECT_GT(started, 16);
    EXPECT_EQ(Log::count("sound voices are busy"), 1);
}

} // namespace
