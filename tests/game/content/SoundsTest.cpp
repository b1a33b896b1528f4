/*
 * Measures the game's synthesised sounds by their samples: loudness over a window, sign changes
 * per second, the step across a loop's seam, and plain equality between clips. One bank is built
 * for the whole suite and read by the tests, while the seed test builds two more to compare with
 * it. Names come from a fixed list joined with the species and rifle tables, so a new entry there
 * is checked as well. The log is emptied before each test, because some checks look for, or rule
 * out, the message about a missing sound. The last test plays a clip through a real audio source.
 */
#include "tests/engine/audio/AudioFixture.h"

#include "engine/audio/SoundBank.h"
#include "game/content/AnimalKinds.h"
#include "game/content/RifleKinds.h"
#include "game/content/Sounds.h"

#include <algorithm>

using namespace eng;

namespace {

// The game's sounds as synthesised from their recipes.
class Bank : public ::testing::Test {
  protected:
    // Built once for all the tests, which therefore must leave it unchanged.
    static void SetUpTestSuite() { bank = make(7); }
    static void TearDownTestSuite() { bank.reset(); }
    // gtest makes a new fixture object for each test, so this runs before each one, and a missing
    // name logged by an earlier test can't upset a later check.
    Bank() {
        Log::setEcho(false);
        Log::clear();
    }

    // Root mean square between two times in seconds. The end is cut to the clip's length: at 1000
    // samples a second, 0.5 to 0.9 of a 700-frame clip covers frames 500 to 699. A window that
    // starts past the end gives 0 instead of a division by zero.
    static float rms(const AudioClip& c, float from, float to) {
        int a = int(from * float(c.sampleRate)), b = std::min(c.frames(), int(to * float(c.sampleRate)));
        double sum = 0;
        for (int i = a; i < b; ++i)
            sum += double(c.sample(i)) * c.sample(i);
        return b > a ? float(std::sqrt(sum / (b - a))) : 0.f;
    }
    // Zero crossings per second over the loudest part: a rough pitch and brightness reading.
    static float crossings(const AudioClip& c) {
        // Counts sign changes over the whole clip, with zero taken as positive. A steady tone
        // crosses twice a cycle, so 100 Hz reads about 200, while noise flips sign far more often
        // and reads high.
        int n = 0;
        for (int i = 1; i < c.frames(); ++i)
            n += (c.sample(i - 1) < 0.f) != (c.sample(i) < 0.f);
        return float(n) / c.length();
    }
    static std::unique_ptr<SoundBank> make(uint32_t seed) {
        return std::make_unique<SoundBank>(seed, game::Sounds::jobs(), game::Sounds::aliases());
    }
    static inline std::unique_ptr<SoundBank> bank;
};

std::vector<std::string> wanted() {
    std::vector<std::string> names = {
        "bolt_start",  "bolt_end",      "reload_start", "reload_end",        "empty_click",
        "shell_clink", "step_normal",   "step_dirt",    "step_wood",         "step_metal",
        "growl",       "player_hurt",   "explosion",    "flamethrower_loop", "disc_cutter_loop",
        "coilgun_hum", "weapon_switch", "ui_click",     "menu_music"};
    for (int i = 1; i <= 4; ++i)
        names.push_back("shot_rifle" + std::to_string(i));
    // Calls and shots are taken from the game's own tables, so adding a species or rifle without
    // its sound fails the test. A name listed twice is just checked twice.
    for (const auto& s : game::species::kAll)
        names.push_back(game::Sounds::callName(s));
    for (const auto& r : game::rifles::kAll)
        names.emplace_back(r.shotSound);
    return names;
}

// Sustained sounds are told apart by the ending of their name. A new loop named otherwise would be
// held to the fade-out rule for one-shots.
bool looping(const std::string& name) {
    return name.ends_with("_loop") || name.ends_with("_hum") || name.ends_with("_music");
}

TEST_F(Bank, EverySoundTheGameAsksForIsThereAndSane) {
    for (const auto& name : wanted()) {
        auto c = bank->get(name);
        // Must be an assertion that stops the test, as the lines below dereference the clip.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->channels, 1) << name; // mono, so it can be placed in 3D
        EXPECT_EQ(c->sampleRate, SoundBank::kSampleRate) << name;
        EXPECT_GT(c->length(), 0.04f) << name;
        EXPECT_LT(c->length(), 10.f) << name;
        float peak = 0.f;
        for (int i = 0; i < c->frames(); ++i)
            peak = std::max(peak, std::abs(c->sample(i)));
        // The peak has to be clearly audible yet stay within full scale, above which samples would
        // clip.
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.f) << name;
        if (!looping(name)) { // one-shots fade out instead of stopping on a click
            EXPECT_LT(std::abs(c->sample(c->frames() - 1)), 0.02f) << name;
        }
    }
    // Checked after all the lookups, so it covers the whole list at once.
    EXPECT_FALSE(Log::contains("No sound named"));
}

TEST_F(Bank, LoopsJoinWithoutAJump) {
    for (const auto& name : {"flamethrower_loop", "disc_cutter_loop", "coilgun_hum", "menu_music"}) {
        auto c = bank->get(name);
        ASSERT_NE(c, nullptr);
        // The step across the seam is no bigger than the steps inside the sound.
        float typical = 0.f;
        for (int i = 1; i < c->frames(); ++i)
            typical = std::max(typical, std::abs(c->sample(i) - c->sample(i - 1)));
        // When the clip repeats, the last sample is followed by the first. If they are 0.10 and
        // 0.12 the seam is 0.02, which passes when the largest step inside the sound is 0.05.
        float seam = std::abs(c->sample(0) - c->sample(c->frames() - 1));
        EXPECT_LE(seam, typical) << name;
        EXPECT_GT(rms(*c, 0.f, c->length()), 0.05f) << name; // sustained, not a blip
    }
}

TEST_F(Bank, ShotsHitHardAndRingOut) {
    for (int i = 1; i <= 4; ++i) {
        auto c = bank->get("shot_rifle" + std::to_string(i));
        // The attack is the first 80 ms, the tail a window from half a second on. A shot that
        // ended before then would give a tail of 0 and fail the second check.
        float attack = rms(*c, 0.f, 0.08f), tail = rms(*c, 0.5f, 0.9f);
        EXPECT_GT(attack, 4.f * tail) << i;
        EXPECT_GT(tail, 0.f) << i; // the echo carries on
    }
    EXPECT_NE(bank->get("shot_rifle1")->int16s,
              bank->get("shot_rifle2")->int16s); // each rifle sounds its own
}

TEST_F(Bank, CallsDifferInPitchTheWayTheAnimalsDo) {
    // A rabbit squeals high, a buffalo grunts low; a hiss is all noise.
    EXPECT_GT(crossings(*bank->get("call_rabbit")), 3.f * crossings(*bank->get("call_buffalo")));
    // These compare one animal with another instead of with fixed figures, so a recipe may be
    // retuned as long as the order holds.
    EXPECT_GT(crossings(*bank->get("call_elephant")), crossings(*bank->get("call_cattle")));
    EXPECT_GT(crossings(*bank->get("call_komodo")), crossings(*bank->get("call_deer")));
    EXPECT_LT(crossings(*bank->get("growl")), crossings(*bank->get("call_goat")));
}

TEST_F(Bank, FootstepsAndClinksComeInDistinctTakes) {
    for (const char* base : {"step_normal", "step_dirt", "step_wood", "step_metal", "shell_clink"}) {
        auto takes = bank->variants(base);
        EXPECT_GE(takes.size(), 3u) << base;
        for (size_t i = 1; i < takes.size(); ++i)
            EXPECT_NE(takes[i]->int16s, takes[0]->int16s) << base;
        // Asking for the plain name gives the first take, the same clip object and not a copy.
        EXPECT_EQ(bank->get(base), takes.front()) << base;
    }
    // Metal rings on; dirt is a short crunch.
    auto metal = bank->get("step_metal"), dirt = bank->get("step_dirt");
    // Dividing the second tenth of a second by the first takes out how loud each step is and
    // leaves how slowly it dies away.
    EXPECT_GT(rms(*metal, 0.1f, 0.2f) / rms(*metal, 0.f, 0.1f),
              rms(*dirt, 0.1f, 0.2f) / rms(*dirt, 0.f, 0.1f));
}

TEST_F(Bank, TheSameSeedGivesTheSameSoundsAndUnknownNamesAreLogged) {
    // Synthesis must depend on the seed alone: a second bank with the suite's seed matches sample
    // for sample, and another seed changes the noise.
    auto again = make(7), other = make(8);
    EXPECT_EQ(again->names(), bank->names());
    EXPECT_EQ(again->get("explosion")->int16s, bank->get("explosion")->int16s);
    EXPECT_NE(other->get("explosion")->int16s, bank->get("explosion")->int16s);
    // A missing sound gives a null clip and a log line, so a caller has to check before using it.
    EXPECT_EQ(bank->get("shot_laser"), nullptr);
    EXPECT_TRUE(Log::contains("No sound named 'shot_laser'"));
    EXPECT_FALSE(bank->has("shot_laser"));
    EXPECT_TRUE(bank->variants("shot_laser").empty());
}

TEST_F(Bank, BankSoundsPlayOnASource) {
    // One frame loop through a real source: the bank's clips are ordinary clips.
    Engine engine;
    Scene& scene = engine.resetScene();
    AudioSystem::Options o;
    o.silent = true;
    engine.addSystem(std::make_unique<AudioSystem>(o));
    AudioSource& s = scene.createObject("Gun").addComponent<AudioSource>();
    s.setClip(bank->get("empty_click"));
    s.play();
    // Ten frames are a sixth of a second, by which time the click must have run out and the source
    // stopped by itself.
    engine.runFrames(10, 1.f / 60.f);
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
