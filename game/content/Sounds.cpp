/*
 * Synthesises the game's sounds from noise, filters and oscillators, and hands them to one shared
 * bank as named recipes. The helpers in the unnamed namespace return either a finished buffer of
 * samples or a FormantVoice still to be rendered. Filters, envelopes and phases are local to a
 * call, and randomness comes only from the Noise passed in, so recipes share no running state and
 * can be made on different threads. jobs() ties each recipe to a name and a peak level, aliases()
 * gives some takes a second name, and bank() passes both lists to the bank.
 */
#include "game/content/Sounds.h"

#include "engine/audio/FormantVoice.h"
#include "engine/audio/SynthBlocks.h"
#include "game/content/AnimalKinds.h"
#include "game/content/Gunshot.h"
#include "game/content/RifleKinds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace game {

namespace {

using eng::FormantVoice;
using eng::Synth;
using Buf = std::vector<float>;
using Noise = Synth::Noise;
using Biquad = Synth::Biquad;
using OnePole = Synth::OnePole;
using eng::SynthBlocks;
// Phases here count cycles, not radians, so a tone of f Hz advances f / kR per sample.
constexpr float kR = float(Synth::kRate);
constexpr float kInvR = 1.f / kR;

// ---- Voices: growls and the player's grunt (the animals' calls are in their rows) ----

FormantVoice growl(bool snarl) {
    FormantVoice v;
    v.length = snarl ? 1.0f : 1.6f;
    // Both contours rise to a hump and then sink below their starting pitch; the snarl sits higher
    // and is shorter.
    v.pitch = snarl ? std::vector<std::pair<float, float>>{{0, 120}, {0.4f, 145}, {1, 105}}
                    : std::vector<std::pair<float, float>>{{0, 72}, {0.5f, 90}, {1, 66}};
    v.jitter = 0.08f, v.roughHz = snarl ? 40.f : 30.f, v.rough = 0.7f, v.breath = 0.35f;
    v.bright = snarl ? 2200.f : 1500.f; // a throaty rumble; the snarl opens up a little
    v.formants = {{350, 3, 1}, {800, 4, 0.5f}, {1800, 5, 0.15f}};
    v.attack = 0.15f, v.release = 0.4f;
    return v;
}

FormantVoice hurtGrunt() {
    FormantVoice v;
    v.length = 0.35f;
    // The last key is at 1 although the voice lasts 0.35 s, so key times are fractions of the
    // length, not seconds.
    v.pitch = {{0, 165}, {0.25f, 150}, {1, 105}};
    v.jitter = 0.03f, v.breath = 0.25f, v.bright = 3500.f;
    v.formants = {{700, 5, 1}, {1150, 6, 0.7f}, {2500, 8, 0.3f}};
    v.attack = 0.01f, v.release = 0.15f;
    return v;
}

// ---- Footsteps and impacts ----

enum class Surface { Normal, Dirt, Wood, Metal };

// One step is a heel strike at time 0 and a weaker toe strike shortly after. A single random draw
// shifts timing and tone together, and fresh noise does the rest, so takes differ without changing
// character.
Buf footstep(Noise& n, Surface s) {
    const float var = n.uniform();
    Buf b(size_t(Synth::samples(0.22f)));
    // Adds a dull knock: noise through two one-pole low-passes in series, which cuts the highs
    // more steeply than one would, under an exponential decay. The 3 ms linear rise keeps the
    // onset from clicking.
    auto burst = [&](float at, float gain, float cut, float tau) {
        OnePole a = OnePole::lowpass(cut), c = OnePole::lowpass(cut);
        float env = 1.f;
        const float k = Synth::decayFactor(tau);
        const int atk = Synth::samples(0.003f);
        // i is the place in the step and j the age of this burst, so the rise starts from zero at
        // the toe as well as at the heel.
        for (size_t i = size_t(Synth::samples(at)), j = 0; i < b.size(); ++i, ++j) {
            float rise = int(j) < atk ? float(j) / float(atk) : 1.f;
            b[i] += c.process(a.process(n.next())) * env * gain * rise;
            env *= k;
        }
    };
    // Adds grit: density is the chance per sample of a random impulse, so 0.02 gives about one in
    // fifty, and the band-pass turns each into a tiny ring. The gain falls linearly to nothing at
    // `until`, so the grit does not stop abruptly.
    auto grains = [&](float density, float hz, float gain, float until) {
        Biquad bp = Biquad::bandpass(hz, 1.2f);
        // Clamped to the buffer, so a longer `until` cannot write past its end.
        const size_t end = std::min(b.size(), size_t(Synth::samples(until)));
        for (size_t i = 0; i < end; ++i) {
            float x = n.uniform() < density ? n.next() : 0.f;
            b[i] += bp.process(x) * gain * (1.f - float(i) / float(end));
        }
    };
    // With var from 0 to 1 the toe lands 45 to 70 ms after the heel.
    const float toe = 0.045f + 0.025f * var;
    switch (s) {
    case Surface::Normal:
        burst(0.f, 1.f, 1000.f + 500.f * var, 0.025f);
        burst(toe, 0.6f, 1300.f, 0.02f);
        grains(0.02f, 3000.f, 1.2f, 0.12f);
        break;
    case Surface::Dirt:
        burst(0.f, 1.f, 650.f + 250.f * var, 0.035f);
        burst(toe, 0.5f, 800.f, 0.03f);
        grains(0.07f, 2200.f, 2.f, 0.15f);
        break;
    case Surface::Wood: {
        // The toe reuses the heel's buffer at less than half the level, so both strikes ring like
        // the same board.
        Buf heel = SynthBlocks::ring(n, {{190, 1.f, 0.05f}, {480, 0.5f, 0.03f}, {950, 0.4f, 0.02f}},
                                     0.9f + 0.2f * var, 0.2f);
        Synth::mix(b, heel, 0.f, 1.f);
        Synth::mix(b, heel, toe, 0.45f);
        burst(0.f, 0.4f, 900.f, 0.02f);
        break;
    }
    case Surface::Metal: {
        Buf clang = SynthBlocks::ring(
            n, {{430, 1.f, 0.14f}, {1120, 0.6f, 0.1f}, {1980, 0.4f, 0.07f}, {3100, 0.25f, 0.05f}},
            0.95f + 0.1f * var, 0.2f);
        Synth::mix(b, clang, 0.f, 1.f);
        Synth::mix(b, clang, toe, 0.4f);
        break;
    }
    }
    // No fade at the front, which would blunt the strike; the last 20 ms go to zero because a ring
    // or burst may still be sounding where the buffer ends.
    Synth::fadeEdges(b, 0.f, 0.02f);
    return b;
}

// A low thud carries the weight, and a brighter, much shorter slap at half level marks the
// contact. Only the thud's frequency is drawn anew, between 350 and 550, to tell the takes apart.
Buf impactBody(Noise& n) {
    Buf b = SynthBlocks::thud(n, 350.f + 200.f * n.uniform(), 0.05f, 0.25f);
    Buf slap = SynthBlocks::thud(n, 2500.f, 0.01f, 0.05f);
    Synth::mix(b, slap, 0.f, 0.5f);
    return b;
}

// One scale is drawn per clink and all three hits reuse the same buffer, so the bounces sound like
// one piece of metal.
Buf shellClink(Noise& n) {
    const float scale = 0.92f + 0.16f * n.uniform();
    Buf hit = SynthBlocks::ring(
        n, {{3200, 1.f, 0.09f}, {5150, 0.7f, 0.06f}, {7600, 0.45f, 0.04f}, {9100, 0.3f, 0.03f}}, scale, 0.2f);
    // The last bounce starts at 0.18 s at the latest and lasts 0.2 s, so it ends by 0.38 s and
    // fits. Later bounces need a longer buffer.
    Buf b(size_t(Synth::samples(0.4f)));
    Synth::mix(b, hit, 0.f, 1.f);
    Synth::mix(b, hit, 0.085f + 0.02f * n.uniform(), 0.45f); // it bounces
    Synth::mix(b, hit, 0.15f + 0.03f * n.uniform(), 0.2f);
    return b;
}

// ---- Big effects and loops ----

Buf explosion(Noise& n) {
    // Three layers share the buffer: low-passed noise for the rumble, a sliding sine for the boom
    // and sparse impulses for the crackle. Rumble and boom have separate decays, so their balance
    // shifts as the blast dies away.
    Buf b(size_t(Synth::samples(2.6f)));
    OnePole lp1 = OnePole::lowpass(3000.f), lp2 = OnePole::lowpass(3000.f);
    Biquad crackleHp = Biquad::highpass(1500.f, 0.7f);
    float env = 1.f, sub = 1.f, phase = 0.f, drop = 1.f;
    const float kd = Synth::decayFactor(0.1f);
    const float k = Synth::decayFactor(0.55f), ks = Synth::decayFactor(0.4f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) * kInvR;
        // The filters close from 3000 Hz towards 150 Hz, passing about 1200 Hz at 0.25 s. Updating
        // every 32 samples spares an exponential and two filter set-ups per sample, and the steps
        // are too small to matter.
        if (i % 32 == 0) {
            float cut = 150.f + 2850.f * std::exp(-t / 0.25f);
            lp1.setCutoff(cut);
            lp2.setCutoff(cut);
        }
        const float a = SynthBlocks::smooth(t * (1.f / 0.006f));
        float rumble = lp2.process(lp1.process(n.next())) * env * 2.2f * a;
        // The pitch slides from 55 Hz to 30 Hz, so the phase is summed step by step; multiplying
        // the current frequency by time would bend the pitch wrongly. It is not wrapped, but 2.6 s
        // at no more than 55 Hz stays below 143 cycles.
        phase += (30.f + 25.f * drop) * kInvR;
        drop *= kd;
        float boom = Synth::sine(phase) * sub * 0.9f * a;
        // env scales the chance of an impulse, not its size, so the crackle thins out rather than
        // getting quieter.
        float crackle = crackleHp.process(n.uniform() < 0.004f * env ? n.next() * 4.f : 0.f) * 0.5f;
        // The layers together can exceed full scale; the extra gain pushes them into the soft
        // clipper for a dense, overdriven sound.
        b[i] = Synth::softClip((rumble + boom + crackle) * 1.4f);
        env *= k, sub *= ks;
    }
    Synth::fadeEdges(b, 0.f, 0.2f);
    return b;
}

Buf flamethrower(Noise& n, float seconds) {
    // The take runs 0.3 s past the loop length to leave material for the 0.25 s overlap given to
    // loop(). The other loops below keep a similar spare, which must stay longer than their
    // overlap.
    Buf take(size_t(Synth::samples(seconds + 0.3f)));
    OnePole lp = OnePole::lowpass(900.f);
    Biquad roar = Biquad::bandpass(260.f, 1.2f);
    Biquad hiss = Biquad::highpass(4000.f, 0.7f);
    OnePole flicker = OnePole::lowpass(12.f);
    for (size_t i = 0; i < take.size(); ++i) {
        const float t = float(i) * kInvR;
        // Whole cycles per loop, so the slow swells line up at the seam.
        float swell =
            0.75f + 0.15f * Synth::sine(3.f * t / seconds) + 0.1f * Synth::sine(7.f * t / seconds + 0.3f);
        // Noise low-passed at 12 Hz comes out very small, hence the large gain; the result wavers
        // around 1 and makes the flame gutter.
        float f = 1.f + 0.5f * flicker.process(n.next()) * 4.f;
        // One noise sample feeds all three filters, so body, roar and hiss move as parts of a
        // single source.
        const float w = n.next();
        take[i] = (lp.process(w) * 1.4f + roar.process(w) * 1.2f + hiss.process(w) * 0.12f) * swell * f;
    }
    return Synth::loop(std::move(take), seconds, 0.25f);
}

Buf discCutter(Noise& n, float seconds) {
    Buf take(size_t(Synth::samples(seconds + 0.2f)));
    Biquad grind = Biquad::bandpass(3000.f, 2.f);
    OnePole rattle = OnePole::lowpass(30.f);
    OnePole motorLp = OnePole::lowpass(1500.f);
    float motor = 0.f, whine = 0.f, whine2 = 0.f;
    for (size_t i = 0; i < take.size(); ++i) {
        const float t = float(i) * kInvR;
        // 120, 2400 and 3600 Hz, and the 30 Hz tremolo below, all complete whole cycles in a whole
        // number of seconds. With a length such as 1.01 s the motor would make 121.2 cycles and
        // miss its phase at the seam. Wrapping with frac also keeps the phases small and precise.
        motor = Synth::frac(motor + 120.f / kR); // whole cycles per second-long loop
        whine = Synth::frac(whine + 2400.f / kR);
        whine2 = Synth::frac(whine2 + 3600.f / kR);
        float m = motorLp.process(Synth::saw(motor, 120.f / kR));
        float w = (Synth::sine(whine) * 0.35f + Synth::sine(whine2) * 0.15f) *
                  (0.8f + 0.2f * Synth::sine(30.f * t));
        // The absolute value of slow noise lifts the grinding in irregular surges, while the 0.6
        // floor keeps it from dropping out.
        float g = grind.process(n.next()) * (0.6f + 0.4f * std::abs(rattle.process(n.next())) * 8.f);
        take[i] = m * 0.5f + w + g * 0.5f;
    }
    return Synth::loop(std::move(take), seconds, 0.15f);
}

Buf coilHum(Noise& n, float seconds) {
    Buf take(size_t(Synth::samples(seconds + 0.1f)));
    OnePole buzzLp = OnePole::lowpass(900.f);
    Biquad fizz = Biquad::bandpass(5000.f, 3.f);
    float p60 = 0.f, p120 = 0.f, p180 = 0.f, p240 = 0.f, shimmer = 0.f;
    for (size_t i = 0; i < take.size(); ++i) {
        const float t = float(i) * kInvR;
        // Every tone here, the 1500 Hz shimmer and its 6 Hz tremolo included, has a whole-number
        // frequency, so a loop of whole seconds closes in phase.
        p60 = Synth::frac(p60 + 60.f / kR), p120 = Synth::frac(p120 + 120.f / kR);
        p180 = Synth::frac(p180 + 180.f / kR), p240 = Synth::frac(p240 + 240.f / kR);
        shimmer = Synth::frac(shimmer + 1500.f / kR);
        float hum = Synth::sine(p60) * 0.5f + Synth::sine(p120) * 0.8f + Synth::sine(p180) * 0.3f +
                    Synth::sine(p240) * 0.2f;
        // The sign of the 120 Hz sine makes a square wave locked to the hum; the low-pass takes
        // off its harshest edges.
        float buzz = buzzLp.process(Synth::sine(p120) > 0.f ? 1.f : -1.f) * 0.3f;
        float sh = Synth::sine(shimmer) * (0.5f + 0.5f * Synth::sine(6.f * t)) * 0.12f;
        take[i] = hum + buzz + sh + fizz.process(n.next()) * 0.06f;
    }
    return Synth::loop(std::move(take), seconds, 0.08f);
}

// Four bars in A minor at 120 beats a minute, written into a ring so the loop is seamless. Built in
// parts that are summed, so they can be made side by side.
constexpr float kBar = 2.f, kBeat = 0.5f;
// One row per bar: A minor, F, C and G, each listed from its lowest note up. musicPad and musicArp
// both read it, so a change here moves both.
constexpr float kChords[4][3] = {{220.f, 261.63f, 329.63f},
                                 {174.61f, 220.f, 261.63f},
                                 {261.63f, 329.63f, 392.f},
                                 {196.f, 246.94f, 293.66f}};
// Each root is an octave below the first note of the chord in the same row, as 110 is to 220, so
// the two tables must be edited together.
constexpr float kRoots[4] = {110.f, 87.31f, 130.81f, 98.f};

// Four bars of 2 s make 8 s. Every part starts from this buffer so that the parts have equal
// length and stay aligned when summed and looped.
Buf musicBuffer() { return Buf(size_t(Synth::samples(4.f * kBar))); }

// Needs no noise; the unused parameter keeps the signature that jobs() expects.
Buf musicPad(Noise&) { // soft chords swelling in and out over each bar
    Buf b = musicBuffer();
    for (int c = 0; c < 4; ++c)
        for (float hz : kChords[c]) {
            // Each chord lasts 2.6 s, so its faded last 0.6 s overlaps the next one. The fourth
            // starts at 6 s and would end at 8.6 s; the `true` passed to mix wraps that tail into
            // the first bar.
            Buf pad = SynthBlocks::tone(hz, kBar + 0.6f, 0.5f, 1.2f, {0.5f, 0.2f}, 0.002f);
            Synth::fadeEdges(pad, 0.f, 0.6f);
            Synth::mix(b, pad, float(c) * kBar, 0.22f, true);
        }
    return b;
}

Buf musicBass(Noise&) { // root notes on beats one and three over a soft kick
    Buf b = musicBuffer();
    Buf kick(size_t(Synth::samples(0.25f)));
    float ph = 0.f, env = 1.f, drop = 1.f;
    const float k = Synth::decayFactor(0.09f), kd = Synth::decayFactor(0.03f);
    for (auto& v : kick) {
        // The kick drops from 110 Hz towards 45 Hz within a few hundredths of a second, which
        // gives it its punch.
        ph += (45.f + 65.f * drop) / kR;
        v = Synth::sine(ph) * env;
        env *= k, drop *= kd;
    }
    for (int c = 0; c < 4; ++c) {
        // The two notes of a bar are 1 s apart and last 0.9 s, so they never overlap.
        Buf bass = SynthBlocks::tone(kRoots[c], 0.9f, 0.005f, 0.35f, {1.f, 0.3f});
        for (float off : {0.f, 2.f * kBeat}) {
            Synth::mix(b, bass, float(c) * kBar + off, 0.5f, true);
            Synth::mix(b, kick, float(c) * kBar + off, 0.45f, true);
        }
    }
    return b;
}

Buf musicArp(Noise& n) { // plucked arpeggio an octave up, off-beat hats
    Buf b = musicBuffer();
    // Indices into the chord's three notes, one for each quarter-second step; eight steps fill the
    // 2 s bar.
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int c = 0; c < 4; ++c) {
        // Each pitch is rendered once per bar and mixed in wherever the pattern calls for it,
        // which saves rendering eight notes.
        Buf notes[3];
        for (int i = 0; i < 3; ++i)
            notes[i] = SynthBlocks::tone(kChords[c][i] * 2.f, 0.5f, 0.003f, 0.16f, {1.f, 0.35f});
        for (int e = 0; e < 8; ++e)
            Synth::mix(b, notes[pattern[e]], float(c) * kBar + float(e) * 0.25f, 0.16f, true);
    }
    // One hat per beat for 16 beats, set 0.25 s late so it falls halfway to the next beat. Each
    // has new noise and a fresh filter, so no two are identical.
    for (int q = 0; q < 16; ++q) {
        Buf hat(size_t(Synth::samples(0.05f)));
        Biquad hp = Biquad::highpass(6500.f, 0.7f);
        float env = 1.f;
        const float k = Synth::decayFactor(0.012f);
        for (auto& v : hat) {
            v = hp.process(n.next()) * env;
            env *= k;
        }
        Synth::mix(b, hat, float(q) * kBeat + 0.25f, 0.06f, true);
    }
    return b;
}

} // namespace

// jobs() registers the calls through this function too, so the prefix can change here without the
// names drifting apart.
std::string Sounds::callName(const species::Species& sp) { return "call_" + std::string(sp.call); }

// Only describes the sounds; a recipe does its work when its function is called with a noise
// source.
std::vector<eng::SoundBank::Job> Sounds::jobs() {
    std::vector<eng::SoundBank::Job> j;
    auto add = [&](std::string name, float peak, std::function<Buf(Noise&)> f) {
        j.push_back({std::move(name), peak, std::move(f)});
    };
    // Longest first, so the threads finish together.
    add("menu_music", 0.7f, musicPad);
    // The same name three times is intended: the music's parts are separate jobs that are summed
    // into one sound, so a long piece can be shared among threads.
    add("menu_music", 0.7f, musicBass);
    add("menu_music", 0.7f, musicArp);
    add("explosion", 0.95f, explosion);
    add("flamethrower_loop", 0.7f, [](Noise& n) { return flamethrower(n, 2.f); });
    add("disc_cutter_loop", 0.6f, [](Noise& n) { return discCutter(n, 1.f); });
    add("coilgun_hum", 0.5f, [](Noise& n) { return coilHum(n, 1.f); });

    // Rifles, from their rows.
    for (const auto& rifle : rifles::kAll)
        add(std::string(rifle.shotSound), 0.95f, [s = rifle.shot](Noise& n) { return s.render(n); });
    // The values are filled in by position, so they depend on the order of Gunshot's fields.
    const std::pair<const char*, Gunshot> kit[4] = {
        {"shot_pistol",
         {0.6f, 3500, 1.0f, 7000, 600, 0.04f, 1.2f, 110, 0.05f, 0.5f, 0.2f, 0.08f, 0.09f, 0.f, 1.6f}},
        {"shot_shotgun",
         {1.1f, 1800, 0.6f, 4500, 260, 0.11f, 2.0f, 55, 0.12f, 1.1f, 0.45f, 0.2f, 0.13f, 0.29f, 1.5f}},
        {"shot_revolver",
         {0.8f, 3000, 1.0f, 6500, 450, 0.06f, 1.5f, 80, 0.08f, 0.9f, 0.3f, 0.12f, 0.1f, 0.f, 1.8f}},
        {"shot_mg",
         {0.45f, 3200, 0.9f, 6500, 500, 0.045f, 1.5f, 90, 0.05f, 0.8f, 0.15f, 0.08f, 0.f, 0.f, 1.9f}}};
    // The shot is captured by value because kit is gone once jobs() returns, while the recipes run
    // later.
    for (const auto& [name, shot] : kit)
        add(name, 0.92f, [s = shot](Noise& n) { return s.render(n); });

    // Animals and people.
    for (const auto& sp : species::kAll)
        add(callName(sp), 0.8f, [v = sp.voice](Noise& n) { return v.render(n); });
    add("growl1", 0.85f, [](Noise& n) { return growl(false).render(n); });
    add("growl2", 0.85f, [](Noise& n) { return growl(true).render(n); });
    add("player_hurt", 0.8f, [](Noise& n) { return hurtGrunt().render(n); });

    // Mechanisms.
    add("bolt_start", 0.7f, [](Noise& n) {
        // Each part is paired with its start in seconds, and the last argument is the whole
        // length. The scrape runs from 0.07 to 0.27 s, just ahead of the closing click. Braced
        // lists are evaluated left to right, so the parts draw their noise in a fixed order.
        return SynthBlocks::join({{0.f, SynthBlocks::click(n, 1800, 8, 0.02f)},
                                  {0.07f, SynthBlocks::scrape(n, 0.2f, 3200, 2.f, 0.6f)},
                                  {0.28f, SynthBlocks::click(n, 2600, 10, 0.015f)}},
                                 0.36f);
    });
    add("bolt_end", 0.75f, [](Noise& n) {
        // The scrape ends at 0.15 s, exactly where the low click of the bolt stopping begins.
        return SynthBlocks::join({{0.f, SynthBlocks::scrape(n, 0.15f, 2800, 2.f, 0.6f)},
                                  {0.15f, SynthBlocks::click(n, 1200, 6, 0.03f)},
                                  {0.16f, SynthBlocks::click(n, 3000, 10, 0.02f)},
                                  {0.22f, SynthBlocks::click(n, 4000, 12, 0.01f)}},
                                 0.3f);
    });
    add("reload_start", 0.7f, [](Noise& n) {
        return SynthBlocks::join({{0.f, SynthBlocks::click(n, 2200, 9, 0.02f)},
                                  {0.03f, SynthBlocks::scrape(n, 0.18f, 1500, 1.5f, 0.5f)},
                                  {0.23f, SynthBlocks::thud(n, 320, 0.03f)}},
                                 0.38f);
    });
    add("reload_end", 0.75f, [](Noise& n) {
        return SynthBlocks::join({{0.04f, SynthBlocks::thud(n, 420, 0.025f)},
                                  {0.05f, SynthBlocks::click(n, 1500, 6, 0.03f)},
                                  {0.13f, SynthBlocks::click(n, 3500, 11, 0.015f)}},
                                 0.3f);
    });
    add("empty_click", 0.6f, [](Noise& n) {
        // Only 4 ms apart, the two clicks are heard as one snap with a bright edge.
        return SynthBlocks::join({{0.f, SynthBlocks::click(n, 2500, 10, 0.008f)},
                                  {0.004f, SynthBlocks::click(n, 4200, 12, 0.005f)}},
                                 0.08f);
    });
    for (int i = 1; i <= 3; ++i)
        add("shell_clink" + std::to_string(i), 0.5f, shellClink);
    add("weapon_switch", 0.6f, [](Noise& n) {
        return SynthBlocks::join({{0.f, SynthBlocks::scrape(n, 0.12f, 1000, 0.7f, 0.3f)},
                                  {0.1f, SynthBlocks::click(n, 2000, 8, 0.015f)},
                                  {0.13f, SynthBlocks::click(n, 2800, 10, 0.01f)}},
                                 0.22f);
    });
    add("weapon_ready", 0.6f, [](Noise& n) {
        return SynthBlocks::join({{0.f, SynthBlocks::scrape(n, 0.2f, 900, 0.7f, 0.3f)},
                                  {0.18f, SynthBlocks::click(n, 1700, 7, 0.02f)},
                                  {0.24f, SynthBlocks::click(n, 3200, 10, 0.012f)}},
                                 0.32f);
    });
    add("pump", 0.75f, [](Noise& n) {
        // Back and forward strokes: each scrape ends as its click starts, at 0.12 s and 0.3 s.
        return SynthBlocks::join({{0.f, SynthBlocks::scrape(n, 0.12f, 1300, 1.5f, 0.5f)},
                                  {0.12f, SynthBlocks::click(n, 900, 5, 0.03f)},
                                  {0.2f, SynthBlocks::scrape(n, 0.1f, 1600, 1.5f, 0.5f)},
                                  {0.3f, SynthBlocks::click(n, 1400, 6, 0.03f)}},
                                 0.4f);
    });
    FormantVoice swish;
    swish.length = 0.35f, swish.pitch = {{0, 100}}, swish.breath = 1.f, swish.bright = 9000.f;
    swish.formants = {{700, 1.2f, 1}}, swish.formantOpen = -1.2f, swish.attack = 0.12f, swish.release = 0.15f;
    add("melee_swing", 0.6f, [swish](Noise& n) { return swish.render(n); });
    // The swing's recipe already holds its own copy, so these changes reach only the throw, which
    // keeps the pitch, breath, brightness, attack and release set above.
    swish.length = 0.45f, swish.formants = {{500, 1.f, 1}}, swish.formantOpen = -0.8f;
    add("grenade_throw", 0.5f, [swish](Noise& n) { return swish.render(n); });
    add("ui_click", 0.5f, [](Noise& n) {
        Buf ping = SynthBlocks::tone(1800.f, 0.06f, 0.001f, 0.012f, {1.f, 0.2f});
        Synth::mix(ping, SynthBlocks::click(n, 4000, 12, 0.004f, 0.02f), 0.f, 0.5f);
        return ping;
    });

    // Footsteps, four takes per surface so repeats don't stand out; impacts.
    const std::pair<const char*, Surface> surfaces[4] = {{"step_normal", Surface::Normal},
                                                         {"step_dirt", Surface::Dirt},
                                                         {"step_wood", Surface::Wood},
                                                         {"step_metal", Surface::Metal}};
    // Registers numbered names only, such as "step_dirt1"; the bare "step_dirt" comes from
    // aliases(). Metal gets a lower peak.
    for (const auto& [name, surface] : surfaces)
        for (int i = 1; i <= 4; ++i)
            add(name + std::to_string(i), surface == Surface::Metal ? 0.5f : 0.6f,
                [sf = surface](Noise& n) { return footstep(n, sf); });
    for (int i = 1; i <= 3; ++i)
        add("impact_body" + std::to_string(i), 0.8f, impactBody);
    add("impact_ground", 0.7f, [](Noise& n) {
        return SynthBlocks::join({{0.f, SynthBlocks::thud(n, 600, 0.04f, 0.2f)},
                                  {0.f, SynthBlocks::scrape(n, 0.15f, 2500, 1.f, 0.8f)}},
                                 0.25f);
    });
    return j;
}

// Each target must be a name that jobs() registers, so a renamed or added surface has to be
// changed in both places.
std::vector<eng::SoundBank::Alias> Sounds::aliases() {
    std::vector<eng::SoundBank::Alias> a = {{"shell_clink", "shell_clink1"}, {"growl", "growl1"}};
    for (const char* step : {"step_normal", "step_dirt", "step_wood", "step_metal"})
        a.push_back({step, std::string(step) + "1"});
    return a;
}

// A function-local static is initialised once even if several threads arrive together, and jobs()
// and aliases() run only then.
eng::SoundBank& Sounds::bank() {
    static eng::SoundBank bank(1, jobs(), aliases());
    return bank;
}

} // namespace game
