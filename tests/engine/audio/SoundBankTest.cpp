#include "AudioFixture.h"

#include "engine/audio/SoundBank.h"

#include <algorithm>

using namespace eng;

namespace {

class Bank : public ::testing::Test {
  protected:
    Bank() {
        Log::setEcho(false);
        Log::clear();
    }
    // A steady noise of `seconds`, drawn from the job's own generator.
    static SoundBank::Job noise(std::string name, float seconds, float peak = 0.5f) {
        return {std::move(name), peak, [seconds](Synth::Noise& n) {
                    std::vector<float> b(size_t(Synth::samples(seconds)));
                    for (auto& s : b)
                        s = n.next();
                    return b;
                }};
    }
    static float peakOf(const AudioClip& c) {
        float p = 0.f;
        for (int i = 0; i < c.frames(); ++i)
            p = std::max(p, std::abs(c.sample(i)));
        return p;
    }
};

TEST_F(Bank, JobsBecomeNamedMonoClipsAtTheirPeak) {
    SoundBank bank(1, {noise("hiss", 0.5f, 0.8f), noise("buzz", 0.2f, 0.3f)});
    EXPECT_EQ(bank.names(), (std::vector<std::string>{"buzz", "hiss"}));
    EXPECT_EQ(bank.size(), 2u);
    auto hiss = bank.get("hiss");
    ASSERT_NE(hiss, nullptr);
    EXPECT_EQ(hiss->channels, 1);
    EXPECT_EQ(hiss->sampleRate, SoundBank::kSampleRate);
    EXPECT_EQ(hiss->format, AudioClip::Format::Int16); // what the sound device plays, in half the memory
    EXPECT_TRUE(hiss->floats.empty());
    EXPECT_NEAR(hiss->length(), 0.5f, 0.01f);
    EXPECT_NEAR(peakOf(*hiss), 0.8f, 1e-4f);
    EXPECT_NEAR(peakOf(*bank.get("buzz")), 0.3f, 1e-4f);
}

TEST_F(Bank, JobsSharingANameAreSummedIntoOneSound) {
    // A short part and a long part: the sum is as long as the longer, and each part has its own noise.
    SoundBank bank(1, {noise("wind", 0.1f), noise("wind", 0.4f)});
    SoundBank single(1, {noise("wind", 0.4f)});
    EXPECT_EQ(bank.size(), 1u);
    auto wind = bank.get("wind");
    EXPECT_NEAR(wind->length(), 0.4f, 0.01f);
    EXPECT_NEAR(peakOf(*wind), 0.5f, 1e-4f);
    EXPECT_NE(wind->int16s, single.get("wind")->int16s);
}

TEST_F(Bank, TheSameSeedGivesTheSameSamplesOnAnyNumberOfThreads) {
    std::vector<SoundBank::Job> jobs;
    for (int i = 0; i < 12; ++i)
        jobs.push_back(noise("n" + std::to_string(i % 5), 0.05f * float(i + 1)));
    SoundBank one(3, jobs, {}, 1), four(3, jobs, {}, 4), other(4, jobs, {}, 4);
    ASSERT_EQ(one.names(), four.names());
    for (const auto& name : one.names()) {
        EXPECT_EQ(one.get(name)->int16s, four.get(name)->int16s) << name;
        EXPECT_NE(one.get(name)->int16s, other.get(name)->int16s) << name;
    }
    // Adding a sound never changes the others: each draws on noise seeded from its own name.
    jobs.push_back(noise("extra", 0.1f));
    SoundBank more(3, jobs);
    EXPECT_EQ(more.get("n0")->int16s, one.get("n0")->int16s);
}

TEST_F(Bank, AliasesAndVariantsFindTheirClips) {
    SoundBank bank(1,
                   {noise("tap1", 0.05f), noise("tap2", 0.05f), noise("tap3", 0.05f), noise("tap5", 0.05f)},
                   {{"tap", "tap1"}, {"ghost", "nothing"}});
    auto takes = bank.variants("tap");
    ASSERT_EQ(takes.size(), 3u); // stops at the first gap
    EXPECT_EQ(takes[0], bank.get("tap1"));
    EXPECT_EQ(takes[2], bank.get("tap3"));
    EXPECT_EQ(bank.get("tap"), bank.get("tap1")); // the same clip, not a copy
    EXPECT_FALSE(bank.has("ghost"));              // an alias of nothing is dropped
    EXPECT_TRUE(bank.variants("nothing").empty());
}

TEST_F(Bank, UnknownNamesAndEmptyJobsGiveNoClip) {
    SoundBank bank(
        1, {{"silence", 0.5f, [](Synth::Noise&) { return std::vector<float>{}; }}, noise("hum", 0.1f)});
    EXPECT_FALSE(bank.has("silence"));
    EXPECT_TRUE(bank.has("hum"));
    EXPECT_EQ(bank.get("no_such_sound"), nullptr);
    EXPECT_TRUE(Log::contains("No sound named 'no_such_sound'"));
    SoundBank empty(1, {});
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(empty.names().empty());
}

} // namespace
