/*
 * Checks how clips are built from float and 16-bit samples, and how they pass to and from WAVE
 * data in memory and on disk. Samples are cleaned when a float clip is made, while shapes that
 * can't be played give a null clip instead of an exception. For reading, the fixture's wav()
 * builds small files byte by byte, so each format and each kind of damage can be tested without
 * the writer in AudioClip. Refusals are checked through the shared log, which is why it is cleared
 * before each test.
 */
#include "AudioFixture.h"

#include <cstdio>
#include <cstring>

using namespace eng;

namespace {

class Clips : public ::testing::Test {
  protected:
    Clips() {
        Log::setEcho(false);
        Log::clear();
    }
    // A WAVE file with one format chunk and one data chunk.
    static std::vector<uint8_t> wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                    const std::vector<uint8_t>& data) {
        std::vector<uint8_t> o;
        auto tagBytes = [&](const char* t) {
            for (int i = 0; i < 4; ++i)
                o.push_back(uint8_t(t[i]));
        };
        // Shifting out the low byte first gives the little-endian order WAVE files use, whatever
        // the host's own order.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                o.push_back(uint8_t(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            o.push_back(uint8_t(v));
            o.push_back(uint8_t(v >> 8));
        };
        tagBytes("RIFF");
        u32(uint32_t(36 + data.size()));
        tagBytes("WAVE");
        tagBytes("LIST"); // an unrelated chunk first, odd-sized and padded
        // The stated size is 3 but four bytes follow, since RIFF pads chunks to an even length. A
        // reader that skipped only 3 would land on the padding and miss "fmt ".
        u32(3);
        o.insert(o.end(), {'a', 'b', 'c', 0});
        tagBytes("fmt ");
        u32(16);
        u16(tag);
        u16(channels);
        u32(rate);
        // Bytes per second, followed by bytes per frame: 16-bit mono at 8000 Hz gives 16000 and 2.
        u32(rate * channels * bits / 8);
        u16(uint16_t(channels * bits / 8));
        u16(bits);
        tagBytes("data");
        u32(uint32_t(data.size()));
        o.insert(o.end(), data.begin(), data.end());
        return o;
    }
};

TEST_F(Clips, LengthAndSamplesFollowTheFormat) {
    auto mono = AudioClip::fromFloat("m", std::vector<float>(22050, 0.25f), 1, 22050);
    auto stereo = AudioClip::fromInt16("s", {100, -200, 300, -400}, 2, 8000);
    EXPECT_FLOAT_EQ(mono->length(), 1.f);
    EXPECT_EQ(stereo->frames(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 2.f / 8000.f);
    // Arguments are frame, then channel, so (1, 1) is the fourth interleaved value. Reading
    // divides by 32768.
    EXPECT_FLOAT_EQ(stereo->sample(1, 1), -400.f / 32768.f);
    EXPECT_EQ(stereo->sample(2, 0), 0.f); // past the end
    // 0.25 times 32767 is 8191.75, which rounds to 8192.
    EXPECT_EQ(mono->toInt16()[0], 8192);
}

TEST_F(Clips, BadSamplesAreCleanedAndBadShapesRefused) {
    auto c = AudioClip::fromFloat("dirty", {NAN, 2.f, -3.f, 0.5f, INFINITY}, 1, 8000);
    ASSERT_NE(c, nullptr);
    // Finite values outside the range are clamped to -1 or 1, but NaN and infinity become 0.
    // Infinity is not treated as a very loud sample, so the log counts two.
    EXPECT_EQ(c->floats, (std::vector<float>{0.f, 1.f, -1.f, 0.5f, 0.f}));
    EXPECT_TRUE(Log::contains("2 non-finite samples silenced"));
    // Three channels, a rate of zero and zero channels are each refused with a null clip.
    EXPECT_EQ(AudioClip::fromFloat("x", {0.f}, 3, 8000), nullptr);
    EXPECT_EQ(AudioClip::fromFloat("x", {0.f}, 1, 0), nullptr);
    EXPECT_EQ(AudioClip::fromInt16("x", {0}, 0, 8000), nullptr);
    auto odd = AudioClip::fromInt16("odd", {1, 2, 3}, 2, 8000); // half a frame is dropped
    EXPECT_EQ(odd->frames(), 1);
}

TEST_F(Clips, FloatSamplesCanBeKeptAsTheSixteenBitsTheDevicePlays) {
    const std::vector<float> in{NAN, 2.f, -3.f, 0.5f, -0.25f, 0.f};
    auto kept = AudioClip::fromFloatAs16("k", in, 2, 8000);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->format, AudioClip::Format::Int16);
    EXPECT_TRUE(kept->floats.empty());
    // The same samples the float clip hands the device, cleaned the same way.
    EXPECT_EQ(kept->int16s, AudioClip::fromFloat("f", in, 2, 8000)->toInt16());
    // Full scale is 32767 both ways: -3 is clamped to -1 and becomes -32767, not -32768. 0.5 gives
    // 16383.5, which rounds to 16384.
    EXPECT_EQ(kept->int16s, (std::vector<int16_t>{0, 32767, -32767, 16384, -8192, 0}));
    EXPECT_EQ(kept->frames(), 3);
    EXPECT_TRUE(Log::contains("1 non-finite samples silenced"));
    EXPECT_EQ(AudioClip::fromFloatAs16("x", {0.f}, 3, 8000), nullptr);
}

TEST_F(Clips, WaveFilesRoundTripThroughSixteenBits) {
    std::vector<float> s;
    for (int i = 0; i < 200; ++i)
        s.push_back(std::sin(float(i) * 0.3f) * 0.8f);
    auto original = AudioClip::fromFloat("wave", s, 2, 11025);
    auto back = AudioClip::parseWav("wave", original->toWav());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->sampleRate, 11025);
    EXPECT_EQ(back->format, AudioClip::Format::Int16);
    ASSERT_EQ(back->frames(), original->frames());
    // The tolerance is about two 16-bit steps. It leaves room for rounding and for the small
    // difference between writing with 32767 and reading with 32768.
    for (int f = 0; f < back->frames(); ++f)
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR(back->sample(f, ch), original->sample(f, ch), 1.f / 16000.f);
}

TEST_F(Clips, SavedFilesLoadBackAndMissingFilesAreLogged) {
    auto clip = AudioClip::fromInt16("saved", {0, 1000, -1000, 32767}, 1, 8000);
    std::string path = ::testing::TempDir() + "longshot_saved.wav";
    ASSERT_TRUE(clip->saveWav(path));
    auto loaded = AudioClip::loadWav(path);
    // Removed before the assertion, so a failed load doesn't leave the file behind.
    std::remove(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // A loaded clip is named after its file, without the directory or the extension.
    EXPECT_EQ(loaded->name, "longshot_saved");
    EXPECT_EQ(loaded->int16s, clip->int16s);
    EXPECT_EQ(AudioClip::loadWav("/no/such/dir/shot.wav"), nullptr);
    EXPECT_TRUE(Log::contains("Sound '/no/such/dir/shot.wav' couldn't be opened"));
    EXPECT_FALSE(clip->saveWav("/no/such/dir/out.wav"));
}

// One sample format with the raw bytes of two mono frames and the values they should read as.
struct FormatCase {
    const char* label;
    uint16_t tag, bits;
    std::vector<uint8_t> data;
    float first, second;
};

class WaveFormats : public Clips, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WaveFormats, EachSampleFormatReadsToTheSameScale) {
    const FormatCase& c = GetParam();
    auto clip = AudioClip::parseWav(c.label, wav(c.tag, 1, 8000, c.bits, c.data));
    ASSERT_NE(clip, nullptr) << c.label;
    ASSERT_EQ(clip->frames(), 2) << c.label;
    EXPECT_NEAR(clip->sample(0), c.first, 1e-3f) << c.label;
    EXPECT_NEAR(clip->sample(1), c.second, 1e-3f) << c.label;
}

// Copies the bit patterns in the host's byte order, which matches the file's order on a
// little-endian machine.
std::vector<uint8_t> floatBytes(float a, float b) {
    std::vector<uint8_t> o(8);
    std::memcpy(o.data(), &a, 4);
    std::memcpy(o.data() + 4, &b, 4);
    return o;
}

// Every case encodes 0.5 and then -0.5. Eight-bit samples are unsigned around 128, so 192 reads as
// (192 - 128) / 128 = 0.5. Wider integers are signed with the low byte first, so the bytes 00 40
// are 0x4000, or 16384 / 32768 = 0.5. Tag 1 marks integer samples and tag 3 marks floats.
INSTANTIATE_TEST_SUITE_P(
    Formats, WaveFormats,
    ::testing::Values(FormatCase{"pcm8", 1, 8, {192, 64}, 0.5f, -0.5f},
                      FormatCase{"pcm16", 1, 16, {0x00, 0x40, 0x00, 0xC0}, 0.5f, -0.5f},
                      FormatCase{"pcm24", 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, 0.5f, -0.5f},
                      FormatCase{"pcm32", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}, 0.5f, -0.5f},
                      FormatCase{"float32", 3, 32, floatBytes(0.5f, -0.5f), 0.5f, -0.5f}));

TEST_F(Clips, BrokenFilesAreRefusedWithTheReason) {
    struct Bad {
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> noData = wav(1, 1, 8000, 16, {});
    // With no samples the file ends in the data tag and its length, four bytes each, so cutting
    // eight removes the chunk entirely.
    noData.resize(noData.size() - 8); // drop the data chunk header
    const Bad cases[] = {{{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
                         {wav(2, 1, 8000, 4, {1, 2}), "compressed formats are not supported"},
                         {wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "only mono and stereo"},
                         {wav(1, 1, 8000, 12, {0, 0}), "unsupported sample size"},
                         {noData, "no data chunk"}};
    for (const Bad& b : cases) {
        // Clearing inside the loop makes sure the reason found was logged for this case and not an
        // earlier one.
        Log::clear();
        EXPECT_EQ(AudioClip::parseWav("bad", b.bytes), nullptr) << b.reason;
        EXPECT_TRUE(Log::contains(b.reason)) << b.reason;
    }
    std::vector<uint8_t> truncated = wav(1, 1, 8000, 16, {0, 0x40, 0, 0x40, 0, 0x40});
    // The header still promises six bytes but four remain, which is two whole 16-bit frames.
    truncated.resize(truncated.size() - 2); // a cut-off recording keeps what it has
    auto c = AudioClip::parseWav("cut", truncated);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frames(), 2);
}

} // namespace
