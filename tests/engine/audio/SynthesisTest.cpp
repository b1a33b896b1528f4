// The synthesis blocks and the formant voice that sound recipes are built from.
#include "engine/audio/FormantVoice.h"
#include "engine/audio/SynthBlocks.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace eng;

namespace {

using Buf = std::vector<float>;

float rms(const Buf& b, float from, float to) {
    const size_t a = size_t(Synth::samples(from)), e = std::min(b.size(), size_t(Synth::samples(to)));
    double sum = 0;
    for (size_t i = a; i < e; ++i)
        sum += double(b[i]) * b[i];
    return e > a ? float(std::sqrt(sum / double(e - a))) : 0.f;
}

// Zero crossings per second between two times: twice the frequency of a clean tone.
float crossingRate(const Buf& b, float from, float to) {
    const size_t a = size_t(Synth::samples(from)), e = std::min(b.size(), size_t(Synth::samples(to)));
    int n = 0;
    for (size_t i = a + 1; i < e; ++i)
        n += (b[i - 1] < 0.f) != (b[i] < 0.f);
    return float(n) / (to - from);
}

TEST(Synthesis, BlocksHaveTheirLengthAndFadeTowardsTheirEnd) {
    Synth::Noise n(5);
    struct Case {
        const char* label;
        Buf sound;
        float length;
    };
    const Case cases[] = {
        {"click", SynthBlocks::click(n, 2000, 8, 0.01f), 0.05f},
        {"scrape", SynthBlocks::scrape(n, 0.2f, 1500, 2, 0.5f), 0.2f},
        {"thud", SynthBlocks::thud(n, 400, 0.03f, 0.2f), 0.2f},
        {"ring", SynthBlocks::ring(n, {{400, 1, 0.05f}, {1100, 0.5f, 0.03f}}, 1.f, 0.3f), 0.3f},
        {"tone", SynthBlocks::tone(440, 0.5f, 0.01f, 0.08f, {1.f, 0.3f}), 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(c.sound.size()), Synth::samples(c.length)) << c.label;
        EXPECT_TRUE(std::all_of(c.sound.begin(), c.sound.end(), [](float v) { return std::isfinite(v); }))
            << c.label;
        // Every block is quieter at its end than in its middle (a scrape rises and falls; the rest decay).
        const float middle = rms(c.sound, 0.4f * c.length, 0.6f * c.length);
        EXPECT_GT(middle, 0.f) << c.label;
        EXPECT_LT(rms(c.sound, 0.9f * c.length, c.length), middle) << c.label;
    }
}

TEST(Synthesis, ToneAndRingSoundAtTheirPitch) {
    Synth::Noise n(9);
    // A pure tone of 440 Hz crosses zero 880 times a second.
    Buf tone = SynthBlocks::tone(440, 0.5f, 0.005f, 1.f, {1.f});
    EXPECT_NEAR(crossingRate(tone, 0.1f, 0.4f), 880.f, 15.f);
    // Partials at or above the band limit are left out rather than folding back.
    Buf high = SynthBlocks::ring(n, {{0.46f * Synth::kRate, 1.f, 1.f}}, 1.f, 0.2f);
    EXPECT_LT(rms(high, 0.05f, 0.2f), 1e-3f); // only the brief strike remains
}

TEST(Synthesis, JoinPlacesPartsAtTheirTimes) {
    const Buf blip(size_t(Synth::samples(0.01f)), 0.5f);
    Buf b = SynthBlocks::join({{0.f, blip}, {0.1f, blip}}, 0.2f);
    EXPECT_EQ(int(b.size()), Synth::samples(0.2f));
    EXPECT_FLOAT_EQ(b[size_t(Synth::samples(0.005f))], 0.5f);
    EXPECT_FLOAT_EQ(b[size_t(Synth::samples(0.05f))], 0.f);
    EXPECT_FLOAT_EQ(b[size_t(Synth::samples(0.105f))], 0.5f);
}

TEST(Synthesis, EasingHelpersClampAndBlend) {
    EXPECT_FLOAT_EQ(SynthBlocks::smooth(-1.f), 0.f);
    EXPECT_FLOAT_EQ(SynthBlocks::smooth(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SynthBlocks::smooth(2.f), 1.f);
    EXPECT_FLOAT_EQ(SynthBlocks::lerp(2.f, 4.f, 0.25f), 2.5f);
}

TEST(Synthesis, AVoiceFollowsItsPitchAndSyllables) {
    FormantVoice low, high;
    low.length = high.length = 0.6f;
    low.pitch = {{0, 110}};
    high.pitch = {{0, 880}};
    low.breath = high.breath = 0.f;
    Synth::Noise a(3), b(3);
    Buf lo = low.render(a), hi = high.render(b);
    EXPECT_EQ(int(lo.size()), Synth::samples(0.6f));
    EXPECT_GT(crossingRate(hi, 0.2f, 0.4f), 4.f * crossingRate(lo, 0.2f, 0.4f));

    // Three syllables with gaps between them: silence in each gap, sound in each syllable.
    FormantVoice calls;
    calls.length = 0.9f, calls.syllables = 3, calls.gap = 0.1f;
    calls.pitch = {{0, 300}};
    calls.formants = {{800, 4, 1}};
    Synth::Noise c(4);
    Buf v = calls.render(c);
    const float syllable = (0.9f - 2 * 0.1f) / 3.f;
    for (int s = 0; s < 3; ++s) {
        const float start = float(s) * (syllable + 0.1f);
        EXPECT_GT(rms(v, start + 0.3f * syllable, start + 0.7f * syllable), 0.01f) << s;
        if (s < 2) EXPECT_LT(rms(v, start + syllable + 0.02f, start + syllable + 0.08f), 1e-4f) << s;
    }
    Synth::Noise again(4);
    EXPECT_EQ(calls.render(again), v); // the same noise gives the same voice
}

} // namespace
