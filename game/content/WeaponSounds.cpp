/*
 * Synthesises the range's sounds from noise and oscillators and packs them into audio clips. Small
 * generators each return a mono float buffer, mixOf layers several of them at offsets in seconds,
 * and Synth::loop prepares the ones that sustain. Each result then passes through finish, which
 * sets its level, softens its edges and makes the clip. build runs all the recipes in one go, and
 * sounds keeps the result for the rest of the program. The generators share no state: each owns
 * its filters, phase and, where it uses noise, a generator started from the seed it is given.
 */
#include "game/content/WeaponSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::weaponsounds {
namespace {

using Buf = std::vector<float>;
using eng::Synth;
constexpr float kRate = float(Synth::kRate);

// Normalising makes peak the clip's final level, whatever gains the generators used, so the
// loudness of one clip against another is set here and not in the recipes. The buffer is taken by
// value, so a caller may pass a const buffer, as build does with the gusts.
Clip finish(const char* name, Buf b, float peak = 0.9f) {
    Synth::normalize(b, peak);
    Synth::fadeEdges(b, 0.0005f, 0.01f);
    return eng::AudioClip::fromFloatAs16(name, std::move(b), 1, Synth::kRate);
}

// A report: a bright noise crack, a low body thump and a darker tail; `weight` deepens and lengthens it.
struct Shot {
    // length, in seconds, fixes the buffer size and is not stretched by weight. weight divides the
    // tail's lowpass cutoff and multiplies the decay times of crack and body: 1.6 gives a 562.5 Hz
    // cutoff and a 19.2 ms crack. bodyHz is the pitch the thump settles to.
    float length, crackHz, bodyHz, tail, weight;
};
Buf shot(uint32_t seed, const Shot& s) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(s.length)));
    auto crack = Synth::Biquad::highpass(s.crackHz, 0.7f);
    auto tail = Synth::OnePole::lowpass(900.f / s.weight);
    // Both envelopes are a factor multiplied in once per sample, which gives an exponential decay
    // without calling exp for crack and tail.
    const float kc = Synth::decayFactor(0.012f * s.weight), kt = Synth::decayFactor(s.tail);
    float ec = 1.f, et = 1.f, phase = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The thump starts at three times bodyHz and drops fast. For 110 Hz it begins at 330 Hz
        // and is near 191 Hz after 25 ms.
        const float hz = s.bodyHz * (1.f + 2.f * std::exp(-t * 40.f));
        // The phase is summed in cycles because the pitch changes with each sample; computing it
        // as hz times t would bend the sweep.
        phase += hz / kRate;
        const float body = Synth::sine(phase) * std::exp(-t * 18.f / s.weight);
        // The sum can go well past 1. That is harmless in a float buffer, since finish scales the
        // whole clip before it becomes 16-bit.
        b[i] = crack.process(n.next()) * ec * 1.2f + body * 0.9f + tail.process(n.next()) * et * 0.8f;
        ec *= kc;
        et *= kt;
    }
    return b;
}

// A short ringing tick: metal parts meeting.
Buf click(uint32_t seed, float hz, float q, float decay, float length = 0.06f) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(length)));
    auto bp = Synth::Biquad::bandpass(hz, q);
    // Only the first 1.5 ms feed noise into the filter. After that the input is zero and what is
    // heard is the bandpass ringing at hz, longer for a higher q, so the filter has to keep
    // running to the end of the buffer.
    const int burst = Synth::samples(0.0015f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The factor of 4 matters only in a mix, where it sets the click against slides and thuds.
        // A click finished on its own loses it to the normalising.
        b[i] = bp.process(int(i) < burst ? n.next() : 0.f) * 4.f * std::exp(-t / decay);
    }
    return b;
}

// A sliding scrape between two frequencies: a bolt or a pump travelling.
Buf slide(uint32_t seed, float length, float fromHz, float toHz) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(length)));
    auto bp = Synth::Biquad::bandpass(fromHz, 3.f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float u = float(i) / float(b.size());
        // The band moves in steps of 64 samples, which saves working out new filter coefficients
        // for every sample.
        if (i % 64 == 0) bp.retune(Synth::Biquad::bandpass(fromHz + (toHz - fromHz) * u, 3.f));
        // Half a sine wave as envelope: silent at both ends and loudest midway, so a slide can be
        // dropped anywhere in a mix without a hard edge.
        b[i] = bp.process(n.next()) * std::sin(3.14159f * u);
    }
    return b;
}

// Low filtered noise: something heavy meeting something soft.
Buf thud(uint32_t seed, float hz, float decay, float length) {
    Synth::Noise n(seed);
    // decay is the time to fall to 1/e, so length should span several of them. With 0.05 s in a
    // 0.2 s buffer the noise is down to about 2% at the end.
    Buf b(size_t(Synth::samples(length)));
    auto lp = Synth::Biquad::lowpass(hz, 0.9f);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = lp.process(n.next()) * std::exp(-float(i) / kRate / decay);
    return b;
}

// Inharmonic partials: struck steel, glass.
Buf ring(float baseHz, float decay, float length, std::initializer_list<float> ratios) {
    Buf b(size_t(Synth::samples(length)));
    float g = 1.f;
    for (float r : ratios) {
        Synth::Phasor p(baseHz * r);
        // Higher partials die sooner, as in struck metal: with a decay of 0.35 s the partial at
        // ratio 2.41 gets about 0.145 s. Ratios must not be zero.
        const float d = decay / r;
        for (size_t i = 0; i < b.size(); ++i)
            b[i] += p.next() * g * std::exp(-float(i) / kRate / d);
        // Gain follows the place in the list, not the ratio, so the list should start with the
        // partial meant to be loudest.
        g *= 0.7f;
    }
    return b;
}

// Each part comes with its start time in seconds. The first pass finds where the last part ends,
// so nothing is cut: for the bolt that is the click at 0.48 s plus its 0.06 s, 0.54 s in all.
// Overlapping parts simply add up.
Buf mixOf(std::initializer_list<std::pair<Buf, float>> parts) {
    size_t n = 0;
    for (auto& [b, at] : parts)
        n = std::max(n, b.size() + size_t(Synth::samples(at)));
    Buf out(n, 0.f);
    for (auto& [b, at] : parts)
        Synth::mix(out, b, at, 1.f);
    return out;
}

// Wind noise through a sweeping band: a swing or a throw.
Buf swoosh(uint32_t seed, float length, float hz) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(length)));
    auto bp = Synth::Biquad::bandpass(hz, 1.2f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float u = float(i) / float(b.size());
        // The band climbs from 0.6 to nearly 1.6 times hz over the sound, so 700 Hz sweeps from
        // 420 to about 1120 Hz.
        if (i % 64 == 0) bp.retune(Synth::Biquad::bandpass(hz * (0.6f + u), 1.2f));
        // The squared half sine swells and dies more gently than the envelope in slide.
        b[i] = bp.process(n.next()) * std::sin(3.14159f * u) * std::sin(3.14159f * u);
    }
    return b;
}

// The coil gun's whine: a stack of harmonics with a buzzing edge, looped.
Buf hum(float seconds) {
    Buf b(size_t(Synth::samples(seconds)));
    float p = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        p += 220.f / kRate;
        // The partials are whole multiples of 220 Hz, so any stretch holding whole 220 Hz periods
        // repeats smoothly; one second holds 220. The saw's second argument is its own phase step
        // and must match its pitch: three times 220 is 660.
        b[i] =
            0.5f * Synth::sine(p) + 0.3f * Synth::sine(p * 2.f) + 0.2f * Synth::saw(p * 3.f, 660.f / kRate);
    }
    return b;
}

Buf splash(uint32_t seed) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(0.5f)));
    auto bp = Synth::Biquad::bandpass(1800.f, 0.8f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The first exponential is the attack, at 63% after 5 ms; the second is the decay, down to
        // about 3% at the end of the half second.
        b[i] = bp.process(n.next()) * (1.f - std::exp(-t * 200.f)) * std::exp(-t * 7.f) *
               (0.6f + 0.4f * n.uniform());
    }
    return b;
}

Buf groan(uint32_t seed, float hz) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(0.45f)));
    auto bp = Synth::Biquad::bandpass(hz * 3.f, 2.f);
    float p = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float u = float(i) / float(b.size());
        // The pitch sags from 1.1 to 0.8 times hz, 154 down to 112 Hz for the 140 Hz voice, while
        // the filter stays fixed at three times hz and gives the voice its colour.
        p += hz * (1.1f - 0.3f * u) / kRate;
        b[i] = bp.process(Synth::saw(p, hz / kRate) + 0.2f * n.next()) * std::sin(3.14159f * u);
    }
    return b;
}

// A steady roar of low noise with a flutter, looped: the flame.
Buf roar(uint32_t seed, float seconds) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(seconds)));
    auto lp = Synth::Biquad::lowpass(700.f, 0.8f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The level flutters 13 times a second between 0.6 and 1. There is no fade in or out,
        // because the sound has to sustain when looped.
        b[i] = lp.process(n.next()) * (0.8f + 0.2f * std::sin(t * 2.f * 3.14159f * 13.f));
    }
    return b;
}

// The cutter's motor: a bright whine over a grinding edge, looped.
Buf motor(uint32_t seed, float seconds) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(seconds)));
    auto bp = Synth::Biquad::bandpass(3200.f, 3.f);
    float p = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        p += 410.f / kRate;
        b[i] =
            0.45f * Synth::saw(p, 410.f / kRate) + 0.25f * Synth::sine(p * 2.f) + 0.5f * bp.process(n.next());
    }
    return b;
}

// A gust: slow swelling band noise.
Buf gust(uint32_t seed, float seconds, float hz) {
    Synth::Noise n(seed);
    Buf b(size_t(Synth::samples(seconds)));
    auto bp = Synth::Biquad::bandpass(hz, 0.7f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float u = float(i) / float(b.size());
        // The sine goes through almost one full turn, so the band rises, sinks and starts to
        // recover. A 300 Hz gust starts at 240, peaks near 360 and dips to about 120 Hz.
        if (i % 256 == 0) bp.retune(Synth::Biquad::bandpass(hz * (0.8f + 0.4f * std::sin(6.f * u)), 0.7f));
        b[i] = bp.process(n.next()) * std::sin(3.14159f * u);
    }
    return b;
}

// A songbird's phrase: quick rising and falling whistles.
Buf chirps(float hz, int notes) {
    Buf b(size_t(Synth::samples(0.12f * float(notes) + 0.1f)));
    float p = 0.f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const int k = int(t / 0.12f);
        const float u = t / 0.12f - float(k);
        // The buffer is 0.1 s longer than the notes. Leaving here keeps that end at zero, a short
        // silence after the phrase.
        if (k >= notes) break;
        // Even notes bend up to 1.35 times hz and odd ones down to 0.65 times. The phase runs on
        // from note to note.
        p += hz * (1.f + 0.35f * std::sin(3.14159f * u) * (k % 2 ? -1.f : 1.f)) / kRate;
        // The envelope is back at zero after about 71% of the note, and the clamp holds it there,
        // which leaves the gap between two whistles.
        b[i] = Synth::sine(p) * std::sin(3.14159f * std::min(1.f, u * 1.4f));
    }
    return b;
}

// Every noise seed below is different, so layers of one mix do not share the same noise. Give a
// new recipe an unused seed; changing one seed alters only the clip that uses it.
Sounds build() {
    Sounds s;
    s.shotRifle = finish("shot_ar", shot(11, {0.7f, 2600.f, 110.f, 0.09f, 1.f}));
    s.shotSniper = finish("shot_sniper", shot(12, {1.4f, 2000.f, 70.f, 0.2f, 1.6f}));
    s.shotShotgun = finish("shot_shotgun", shot(13, {1.2f, 1500.f, 60.f, 0.16f, 1.8f}));
    s.shotRevolver = finish("shot_revolver", shot(14, {0.9f, 2800.f, 90.f, 0.12f, 1.3f}));
    s.shotMg = finish("shot_mg", shot(15, {0.45f, 3000.f, 95.f, 0.06f, 1.1f}));
    s.shotPistol = finish("shot_pistol", shot(16, {0.5f, 3600.f, 130.f, 0.06f, 0.8f}));
    s.coilHum = finish("coil_hum", Synth::loop(hum(1.2f), 1.f, 0.1f), 0.6f);
    // Back, a pause, then forward: the first slide falls in pitch and ends at 0.23 s, the second
    // rises from 0.3 s. The whole sound lasts 0.54 s and so fits within the bolt rifle's 0.9 s
    // cycleSeconds.
    s.boltWork = finish("bolt", mixOf({{click(21, 2400, 6, 0.02f), 0.f},
                                       {slide(22, 0.18f, 1800, 1200), 0.05f},
                                       {slide(23, 0.16f, 1200, 1900), 0.3f},
                                       {click(24, 2800, 8, 0.02f), 0.48f}}));
    s.pump = finish("pump", mixOf({{slide(31, 0.15f, 900, 600), 0.f},
                                   {click(32, 1500, 4, 0.03f), 0.15f},
                                   {slide(33, 0.15f, 600, 1000), 0.22f},
                                   {click(34, 1900, 5, 0.03f), 0.38f}}));
    s.magOut =
        finish("mag_out", mixOf({{click(41, 1600, 5, 0.03f), 0.f}, {slide(42, 0.12f, 1300, 900), 0.03f}}));
    s.magIn = finish("mag_in", mixOf({{slide(43, 0.1f, 900, 1300), 0.f}, {click(44, 2100, 6, 0.04f), 0.1f}}));
    s.shellIn =
        finish("shell_in", mixOf({{slide(51, 0.1f, 1100, 1500), 0.f}, {click(52, 1700, 5, 0.03f), 0.09f}}));
    s.cylinderOpen =
        finish("cyl_open", mixOf({{click(53, 2500, 7, 0.03f), 0.f}, {slide(54, 0.2f, 2000, 1400), 0.02f}}));
    s.cylinderClose =
        finish("cyl_close", mixOf({{click(55, 2300, 7, 0.04f), 0.f}, {click(56, 3100, 9, 0.03f), 0.06f}}));
    // The last tick ends at 0.47 s, inside the 0.5 s asked of Synth::loop.
    s.beltRattle = finish("belt_rattle",
                          Synth::loop(mixOf({{click(57, 2600, 5, 0.02f), 0.f},
                                             {click(58, 2200, 5, 0.02f), 0.13f},
                                             {click(59, 2900, 5, 0.02f), 0.27f},
                                             {click(60, 2400, 5, 0.02f), 0.41f}}),
                                      0.5f, 0.02f),
                          0.5f);
    s.empty = finish("dry_click", click(61, 3200, 9, 0.015f, 0.05f), 0.6f);
    s.ready = finish("ready", mixOf({{slide(62, 0.12f, 700, 1100), 0.f}, {click(63, 2000, 6, 0.03f), 0.12f}}),
                     0.7f);
    s.weaponSwitch = finish("switch", click(64, 1500, 4, 0.02f, 0.05f), 0.5f);
    s.melee = finish("melee", swoosh(65, 0.35f, 700.f), 0.7f);
    s.grenadeThrow = finish("throw", swoosh(66, 0.45f, 500.f), 0.6f);
    s.explosion = finish(
        "explosion",
        mixOf({{shot(67, {2.2f, 600.f, 45.f, 0.5f, 3.f}), 0.f}, {thud(68, 120.f, 0.6f, 2.f), 0.f}}), 0.95f);
    s.impactMetal = finish("hit_metal", ring(1250.f, 0.35f, 0.8f, {1.f, 2.41f, 3.93f, 5.4f}), 0.7f);
    s.impactWood = finish(
        "hit_wood", mixOf({{thud(71, 900.f, 0.04f, 0.15f), 0.f}, {click(72, 700, 3, 0.03f), 0.f}}), 0.7f);
    s.impactDirt = finish("hit_dirt", thud(73, 500.f, 0.06f, 0.25f), 0.6f);
    s.impactConcrete =
        finish("hit_concrete",
               mixOf({{click(74, 3500, 2, 0.02f), 0.f}, {thud(75, 1500.f, 0.05f, 0.2f), 0.f}}), 0.7f);
    s.impactWater = finish("hit_water", splash(76), 0.6f);
    s.impactGlass = finish("hit_glass",
                           mixOf({{ring(2900.f, 0.25f, 0.6f, {1.f, 1.63f, 2.77f, 4.1f}), 0.f},
                                  {click(77, 5000, 2, 0.05f, 0.3f), 0.02f}}),
                           0.7f);
    s.impactFlesh = finish("hit_flesh", thud(78, 300.f, 0.05f, 0.18f), 0.7f);
    s.impactPlain = finish("hit_plain", thud(79, 800.f, 0.04f, 0.15f), 0.6f);
    s.shotRocket = finish("shot_rocket", mixOf({{shot(101, {1.6f, 1200.f, 50.f, 0.35f, 2.4f}), 0.f},
                                                {swoosh(102, 0.9f, 900.f), 0.02f}}));
    s.shotGrenadier = finish(
        "shot_grenadier", mixOf({{thud(103, 250.f, 0.08f, 0.35f), 0.f}, {click(104, 900, 3, 0.03f), 0.f}}));
    s.flameRoar = finish("flame_roar", Synth::loop(roar(105, 1.6f), 1.2f, 0.2f), 0.6f);
    s.discMotor = finish("disc_motor", Synth::loop(motor(106, 1.2f), 1.f, 0.1f), 0.55f);
    s.knifeSlash = finish("knife_slash", swoosh(107, 0.25f, 1800.f), 0.7f);
    s.rocketLoad =
        finish("rocket_load", mixOf({{slide(108, 0.3f, 500, 800), 0.f}, {click(109, 1200, 4, 0.05f), 0.3f}}));
    // Names count from 1 and indices from 0, so "wind1" is the entry at index 0. Gusts grow from
    // 2.5 to 4.6 s, and bird phrases from three to six notes.
    for (int i = 0; i < 4; ++i) {
        const Buf g = gust(110 + uint32_t(i), 2.5f + 0.7f * float(i), 300.f + 90.f * float(i));
        s.wind.push_back(finish(("wind" + std::to_string(i + 1)).c_str(), g, 0.35f));
        s.birds.push_back(
            finish(("bird" + std::to_string(i + 1)).c_str(), chirps(2600.f + 500.f * float(i), 3 + i), 0.3f));
    }
    // The three variants differ in pitch. Seeds step with i, so a sixth crate knock would reach
    // 95, the first seed of the hurt sounds.
    for (int i = 0; i < 3; ++i) {
        s.shellClinks.push_back(finish(("shell_clink" + std::to_string(i + 1)).c_str(),
                                       ring(3200.f + 450.f * float(i), 0.08f, 0.25f, {1.f, 2.7f, 5.1f}),
                                       0.4f));
        s.crateKnocks.push_back(
            finish(("crate_knock" + std::to_string(i + 1)).c_str(),
                   mixOf({{thud(80 + uint32_t(i), 400.f + 120.f * float(i), 0.05f, 0.2f), 0.f},
                          {click(90 + uint32_t(i), 600.f + 80.f * float(i), 3, 0.03f), 0.f}}),
                   0.6f));
        s.hurt.push_back(finish(("hurt" + std::to_string(i + 1)).c_str(),
                                groan(95 + uint32_t(i), 140.f + 25.f * float(i)), 0.7f));
    }
    return s;
}

} // namespace

// The first caller pays for synthesising everything; later calls return the same object, which
// lives until the program ends.
const Sounds& sounds() {
    static const Sounds s = build();
    return s;
}

} // namespace game::weaponsounds
