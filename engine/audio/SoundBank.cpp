#include "engine/audio/SoundBank.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <utility>

namespace eng {

namespace {

using Buf = std::vector<float>;
using Noise = Synth::Noise;
using Biquad = Synth::Biquad;
using OnePole = Synth::OnePole;
constexpr float kR = float(Synth::kRate);
constexpr float kInvR = 1.f / kR;

float lerp(float a, float b, float t) { return a + (b - a) * t; }
float smooth(float u) {
    u = std::clamp(u, 0.f, 1.f);
    return u * u * (3.f - 2.f * u);
}

// ---- Building blocks ----

// An impulse ringing through a band-pass: the tick of metal parts.
Buf click(Noise& n, float hz, float q, float decay, float length = 0.05f) {
    Buf b(size_t(Synth::samples(length)));
    Biquad bp = Biquad::bandpass(hz, q);
    const int burst = Synth::samples(0.0012f);
    float env = 1.f;
    const float k = Synth::decayFactor(decay);
    for (size_t i = 0; i < b.size(); ++i) {
        float x = (int(i) < burst ? n.next() : 0.f) + n.next() * env * 0.25f;
        b[i] = bp.process(x) * 3.f;
        env *= k;
    }
    return b;
}

// Band-passed noise with a grainy rise and fall: sliding metal, cloth.
Buf scrape(Noise& n, float length, float hz, float q, float grain) {
    Buf b(size_t(Synth::samples(length)));
    Biquad bp = Biquad::bandpass(hz, q);
    OnePole g = OnePole::lowpass(60.f);
    for (size_t i = 0; i < b.size(); ++i) {
        float u = float(i) / float(b.size());
        float shape = std::sin(3.14159f * u);
        float grains = 1.f - grain + grain * std::abs(g.process(n.next())) * 6.f;
        b[i] = bp.process(n.next()) * shape * grains;
    }
    return b;
}

// Low filtered noise thud: something seated or set down.
Buf thud(Noise& n, float hz, float decay, float length = 0.12f) {
    Buf b(size_t(Synth::samples(length)));
    Biquad lp = Biquad::lowpass(hz, 0.9f);
    float env = 1.f;
    const float k = Synth::decayFactor(decay);
    for (auto& s : b) {
        s = lp.process(n.next()) * env;
        env *= k;
    }
    return b;
}

// Inharmonic partials decaying at their own rates: struck metal.
struct Partial {
    float hz, gain, decay;
};
Buf ring(Noise& n, std::initializer_list<Partial> partials, float scale, float length) {
    Buf b(size_t(Synth::samples(length)));
    for (const Partial& p : partials) {
        float phase = n.uniform(), env = p.gain;
        const float step = p.hz * scale / kR, k = Synth::decayFactor(p.decay);
        if (p.hz * scale >= 0.45f * kR) continue;
        for (auto& s : b) {
            s += Synth::sine(phase) * env;
            phase += step;
            env *= k;
        }
    }
    Biquad hp = Biquad::highpass(2500.f, 0.7f);
    float env = 1.f;
    const float k = Synth::decayFactor(0.003f);
    for (auto& s : b) { // the strike itself
        s += hp.process(n.next()) * env * 0.6f;
        env *= k;
    }
    return b;
}

// A tone with a few harmonics and a pluck envelope, for the music.
Buf tone(float hz, float length, float attack, float decay, std::initializer_list<float> harmonics,
         float detune = 0.f) {
    Buf b(size_t(Synth::samples(length)));
    std::vector<Synth::Phasor> osc;
    std::vector<float> gains;
    float h = 1.f;
    for (float g : harmonics) {
        float f = hz * h * (1.f + detune * (h - 1.f));
        if (f < 0.45f * kR) {
            osc.emplace_back(f);
            gains.push_back(g);
        }
        h += 1.f;
    }
    const int atk = std::max(1, Synth::samples(attack));
    const float k = Synth::decayFactor(decay);
    float env = 1.f;
    for (size_t i = 0; i < b.size(); ++i) {
        float v = 0.f;
        for (size_t j = 0; j < osc.size(); ++j)
            v += osc[j].next() * gains[j];
        if (int(i) < atk) {
            b[i] = v * float(i) / float(atk);
        } else {
            b[i] = v * env;
            env *= k;
        }
    }
    return b;
}

// ---- Guns ----

struct Shot {
    float length;
    float crackHz, crackGain;
    float bodyCut0, bodyCut1, bodyTau, bodyGain;
    float thumpHz, thumpTau, thumpGain;
    float tailTau, tailGain;
    float echo1, echo2; // seconds; 0 for none
    float drive;
};

Buf gunshot(Noise& n, const Shot& s) {
    Buf b(size_t(Synth::samples(s.length)));
    Biquad crackHp = Biquad::highpass(s.crackHz, 0.8f);
    OnePole body1 = OnePole::lowpass(s.bodyCut0), body2 = OnePole::lowpass(s.bodyCut0);
    OnePole tailLp = OnePole::lowpass(650.f);
    float ec = 1.f, eb = 1.f, et = 1.f, etail = 1.f, phase = 0.f;
    const float kc = Synth::decayFactor(0.004f), kb = Synth::decayFactor(s.bodyTau),
                kt = Synth::decayFactor(s.thumpTau), ktail = Synth::decayFactor(s.tailTau);
    const int attack = Synth::samples(0.0008f);
    float drop = 1.f; // the thump starts high and falls to its pitch
    const float thumpStep = s.thumpHz * kInvR;
    const float kd = Synth::decayFactor(0.015f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) * kInvR;
        if (i % 32 == 0) { // the muzzle blast darkens as it decays
            float cut = s.bodyCut1 + (s.bodyCut0 - s.bodyCut1) * std::exp(-t / 0.06f);
            body1.setCutoff(cut);
            body2.setCutoff(cut);
        }
        const float w = n.next();
        const float a = int(i) < attack ? float(i) / float(attack) : 1.f;
        float crack = crackHp.process(w) * ec * s.crackGain;
        float bodyS = body2.process(body1.process(w)) * eb * s.bodyGain * a;
        phase += thumpStep * (1.f + 1.5f * drop);
        drop *= kd;
        float thump = Synth::sine(phase) * et * s.thumpGain * a;
        float tail = tailLp.process(w) * etail * s.tailGain * smooth(t * (1.f / 0.03f));
        b[i] = crack + bodyS + thump + tail;
        ec *= kc, eb *= kb, et *= kt, etail *= ktail;
    }
    // Echoes off the hills: darker, quieter copies.
    const Buf dry = b;
    for (auto [delay, gain] : {std::pair{s.echo1, 0.32f}, std::pair{s.echo2, 0.16f}}) {
        if (delay <= 0.f) continue;
        OnePole lp = OnePole::lowpass(1200.f);
        const size_t d = size_t(Synth::samples(delay));
        for (size_t i = d; i < b.size(); ++i)
            b[i] += lp.process(dry[i - d]) * gain;
    }
    for (auto& v : b)
        v = Synth::softClip(v * s.drive);
    Synth::fadeEdges(b, 0.f, 0.03f);
    return b;
}

// ---- Voices: animal calls, growls, the player's grunt ----

struct Formant {
    float hz, q, gain;
};
struct Voice {
    float length;
    std::vector<std::pair<float, float>> pitch; // (0..1 through a syllable, Hz)
    int syllables = 1;
    float gap = 0.06f;
    float vibratoHz = 0.f, vibrato = 0.f; // depth as a fraction of the pitch
    float jitter = 0.f;                   // random pitch wander, fraction
    float tremoloHz = 0.f, tremolo = 0.f;
    float roughHz = 0.f, rough = 0.f; // random amplitude flutter: growl, rasp
    float breath = 0.1f;              // noise share of the source
    float bright = 4000.f;            // source low-pass
    std::vector<Formant> formants;
    float formantOpen = 0.f; // formants start this much lower and open up over a syllable (a moo)
    float attack = 0.03f, release = 0.1f;
};

float pitchAt(const std::vector<std::pair<float, float>>& c, float u) {
    if (c.empty()) return 200.f;
    if (u <= c.front().first) return c.front().second;
    for (size_t i = 1; i < c.size(); ++i)
        if (u <= c[i].first) {
            float span = c[i].first - c[i - 1].first;
            return lerp(c[i - 1].second, c[i].second, span > 0.f ? (u - c[i - 1].first) / span : 1.f);
        }
    return c.back().second;
}

Buf voice(Noise& n, const Voice& v) {
    // Pitch, envelope and formants move at a control rate of one value per block; the source and the
    // filters run per sample, with the envelope ramped across each block.
    constexpr int kBlock = 16;
    constexpr float kControlRate = kR / kBlock;
    Buf b(size_t(Synth::samples(v.length)));
    const int syl = std::max(1, v.syllables);
    const float sylLen = std::max(0.02f, (v.length - v.gap * float(syl - 1)) / float(syl));
    std::vector<Biquad> f(v.formants.size());
    OnePole bright = OnePole::lowpass(v.bright);
    auto controlPole = [&](float hz) {
        OnePole p;
        p.a = 1.f - std::exp(-2.f * 3.14159265f * hz / kControlRate);
        return p;
    };
    OnePole wander = controlPole(6.f), flutter = controlPole(std::max(1.f, v.roughHz));
    const float inAttack = sylLen / std::max(0.005f, v.attack),
                inRelease = sylLen / std::max(0.005f, v.release);
    auto envAt = [&](float u) { return smooth(u * inAttack) * smooth((1.f - u) * inRelease); };
    float phase = 0.f, vib = 0.f, trem = 0.f, level = 0.f;
    for (int s = 0; s < syl; ++s) {
        const size_t start = size_t(Synth::samples(float(s) * (sylLen + v.gap)));
        const size_t len = std::min(size_t(Synth::samples(sylLen)), b.size() - std::min(b.size(), start));
        const float syllableGain = 1.f - 0.12f * float(s); // later syllables a little softer
        const float du = 1.f / float(Synth::samples(sylLen));
        for (size_t i0 = 0; i0 < len; i0 += kBlock) {
            const float u = float(i0) * du;
            if (i0 % 64 == 0)
                for (size_t k = 0; k < f.size(); ++k) {
                    float open = 1.f - v.formantOpen * (1.f - smooth(u * 2.f));
                    f[k].retune(Biquad::bandpass(v.formants[k].hz * open, v.formants[k].q));
                }
            float hz = pitchAt(v.pitch, u);
            hz *= 1.f + v.vibrato * Synth::sine(vib) + v.jitter * wander.process(n.next()) * 8.f;
            const float step = std::clamp(hz, 20.f, 0.4f * kR) / kR;
            vib += v.vibratoHz / kControlRate;
            float target = envAt(u + float(kBlock) * du) * syllableGain;
            target *= 1.f - v.tremolo * (0.5f + 0.5f * Synth::sine(trem));
            trem += v.tremoloHz / kControlRate;
            if (v.rough > 0.f)
                target *= 1.f - v.rough + v.rough * std::min(1.f, std::abs(flutter.process(n.next())) * 5.f);
            if (i0 == 0) level = envAt(0.f) * syllableGain;
            const size_t end = std::min(len, i0 + kBlock);
            const float dl = (target - level) / float(kBlock);
            float* out = b.data() + start;
            for (size_t i = i0; i < end; ++i) {
                phase = Synth::frac(phase + step);
                float src = Synth::saw(phase, step) * (1.f - v.breath) + n.next() * v.breath;
                src = bright.process(src);
                float y = f.empty() ? src : 0.f;
                for (size_t k = 0; k < f.size(); ++k)
                    y += f[k].process(src) * v.formants[k].gain;
                out[i] += y * level;
                level += dl;
            }
        }
    }
    return b;
}

Voice speciesCall(const std::string& s) {
    Voice v;
    if (s == "deer") { // a stag's rising bugle that breaks into a grunt
        v.length = 1.5f;
        v.pitch = {{0, 220}, {0.25f, 650}, {0.6f, 720}, {0.85f, 520}, {1, 260}};
        v.vibratoHz = 5.5f, v.vibrato = 0.015f, v.breath = 0.3f, v.bright = 5000.f;
        v.formants = {{900, 4, 1}, {1900, 6, 0.6f}, {3000, 8, 0.25f}};
        v.attack = 0.12f, v.release = 0.35f;
    } else if (s == "deer_female") { // short nasal bleats
        v.length = 0.6f, v.syllables = 2, v.gap = 0.09f;
        v.pitch = {{0, 420}, {0.4f, 460}, {1, 340}};
        v.breath = 0.2f, v.bright = 3500.f;
        v.formants = {{700, 5, 1}, {1500, 6, 0.7f}};
        v.attack = 0.02f, v.release = 0.08f;
    } else if (s == "ibex") { // alarm: a sharp sneeze of a whistle
        v.length = 0.45f;
        v.pitch = {{0, 1500}, {0.3f, 1700}, {1, 1300}};
        v.breath = 0.55f, v.bright = 8000.f;
        v.formants = {{1600, 3, 1}, {3200, 5, 0.4f}};
        v.attack = 0.005f, v.release = 0.2f;
    } else if (s == "elephant") { // brassy trumpet with a rasp
        v.length = 1.4f;
        v.pitch = {{0, 380}, {0.15f, 520}, {0.7f, 560}, {1, 440}};
        v.vibratoHz = 7.f, v.vibrato = 0.02f, v.roughHz = 28.f, v.rough = 0.35f;
        v.breath = 0.1f, v.bright = 7000.f;
        v.formants = {{1100, 3, 1}, {2500, 4, 0.8f}, {3800, 6, 0.4f}};
        v.attack = 0.06f, v.release = 0.25f;
    } else if (s == "zebra") { // barking "kwa-ha" yelps
        v.length = 0.9f, v.syllables = 4, v.gap = 0.05f;
        v.pitch = {{0, 620}, {0.3f, 560}, {1, 360}};
        v.breath = 0.3f, v.bright = 5000.f, v.rough = 0.2f, v.roughHz = 40.f;
        v.formants = {{900, 4, 1}, {2100, 6, 0.6f}};
        v.attack = 0.01f, v.release = 0.05f;
    } else if (s == "rabbit") { // a thin squeal
        v.length = 0.35f;
        v.pitch = {{0, 1300}, {0.4f, 1750}, {1, 1200}};
        v.vibratoHz = 12.f, v.vibrato = 0.03f, v.breath = 0.25f, v.bright = 9000.f;
        v.formants = {{2300, 4, 1}, {4200, 6, 0.4f}};
        v.attack = 0.02f, v.release = 0.12f;
    } else if (s == "goat") { // the bleat's quaver
        v.length = 0.9f;
        v.pitch = {{0, 360}, {0.2f, 410}, {1, 330}};
        v.vibratoHz = 9.f, v.vibrato = 0.06f, v.tremoloHz = 9.f, v.tremolo = 0.5f;
        v.breath = 0.15f, v.bright = 4500.f;
        v.formants = {{650, 5, 1}, {1700, 6, 0.7f}, {2600, 8, 0.3f}};
        v.attack = 0.04f, v.release = 0.2f;
    } else if (s == "pig") { // three rough grunts
        v.length = 0.7f, v.syllables = 3, v.gap = 0.08f;
        v.pitch = {{0, 150}, {1, 105}};
        v.jitter = 0.05f, v.roughHz = 35.f, v.rough = 0.5f, v.breath = 0.3f, v.bright = 2500.f;
        v.formants = {{420, 6, 1}, {1100, 7, 0.6f}};
        v.attack = 0.01f, v.release = 0.06f;
    } else if (s == "rhino") { // a deep snorting huff
        v.length = 0.8f, v.syllables = 2, v.gap = 0.1f;
        v.pitch = {{0, 95}, {1, 75}};
        v.jitter = 0.06f, v.roughHz = 25.f, v.rough = 0.5f, v.breath = 0.7f, v.bright = 1800.f;
        v.formants = {{300, 3, 1}, {800, 4, 0.6f}};
        v.attack = 0.02f, v.release = 0.15f;
    } else if (s == "cattle") { // the moo: closed mouth opening up
        v.length = 1.6f;
        v.pitch = {{0, 115}, {0.35f, 150}, {0.8f, 140}, {1, 105}};
        v.vibratoHz = 4.f, v.vibrato = 0.01f, v.breath = 0.1f, v.bright = 2500.f;
        v.formants = {{650, 5, 1}, {1100, 6, 0.5f}, {2400, 8, 0.15f}};
        v.formantOpen = 0.55f;
        v.attack = 0.15f, v.release = 0.35f;
    } else if (s == "komodo") { // a long hiss
        v.length = 1.2f;
        v.pitch = {{0, 100}};
        v.breath = 1.f, v.bright = 10000.f;
        v.formants = {{3200, 1.5f, 1}, {5500, 2, 0.6f}};
        v.attack = 0.25f, v.release = 0.4f;
    } else if (s == "buffalo") { // low bellowing grunt
        v.length = 1.1f;
        v.pitch = {{0, 80}, {0.4f, 96}, {1, 68}};
        v.jitter = 0.04f, v.roughHz = 22.f, v.rough = 0.45f, v.breath = 0.25f, v.bright = 2000.f;
        v.formants = {{350, 4, 1}, {900, 5, 0.6f}};
        v.attack = 0.08f, v.release = 0.3f;
    } else { // goose: two nasal honks
        v.length = 0.55f, v.syllables = 2, v.gap = 0.07f;
        v.pitch = {{0, 330}, {0.5f, 345}, {1, 290}};
        v.breath = 0.1f, v.bright = 6000.f, v.rough = 0.15f, v.roughHz = 50.f;
        v.formants = {{1200, 7, 1}, {2600, 8, 0.8f}};
        v.attack = 0.015f, v.release = 0.05f;
    }
    return v;
}

Voice growl(bool snarl) {
    Voice v;
    v.length = snarl ? 1.0f : 1.6f;
    v.pitch = snarl ? std::vector<std::pair<float, float>>{{0, 120}, {0.4f, 145}, {1, 105}}
                    : std::vector<std::pair<float, float>>{{0, 72}, {0.5f, 90}, {1, 66}};
    v.jitter = 0.08f, v.roughHz = snarl ? 40.f : 30.f, v.rough = 0.7f, v.breath = 0.35f;
    v.bright = snarl ? 2200.f : 1500.f; // a throaty rumble; the snarl opens up a little
    v.formants = {{350, 3, 1}, {800, 4, 0.5f}, {1800, 5, 0.15f}};
    v.attack = 0.15f, v.release = 0.4f;
    return v;
}

Voice hurtGrunt() {
    Voice v;
    v.length = 0.35f;
    v.pitch = {{0, 165}, {0.25f, 150}, {1, 105}};
    v.jitter = 0.03f, v.breath = 0.25f, v.bright = 3500.f;
    v.formants = {{700, 5, 1}, {1150, 6, 0.7f}, {2500, 8, 0.3f}};
    v.attack = 0.01f, v.release = 0.15f;
    return v;
}

// ---- Footsteps and impacts ----

enum class Surface { Normal, Dirt, Wood, Metal };

Buf footstep(Noise& n, Surface s) {
    const float var = n.uniform();
    Buf b(size_t(Synth::samples(0.22f)));
    auto burst = [&](float at, float gain, float cut, float tau) {
        OnePole a = OnePole::lowpass(cut), c = OnePole::lowpass(cut);
        float env = 1.f;
        const float k = Synth::decayFactor(tau);
        const int atk = Synth::samples(0.003f);
        for (size_t i = size_t(Synth::samples(at)), j = 0; i < b.size(); ++i, ++j) {
            float rise = int(j) < atk ? float(j) / float(atk) : 1.f;
            b[i] += c.process(a.process(n.next())) * env * gain * rise;
            env *= k;
        }
    };
    auto grains = [&](float density, float hz, float gain, float until) {
        Biquad bp = Biquad::bandpass(hz, 1.2f);
        const size_t end = std::min(b.size(), size_t(Synth::samples(until)));
        for (size_t i = 0; i < end; ++i) {
            float x = n.uniform() < density ? n.next() : 0.f;
            b[i] += bp.process(x) * gain * (1.f - float(i) / float(end));
        }
    };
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
        Buf heel =
            ring(n, {{190, 1.f, 0.05f}, {480, 0.5f, 0.03f}, {950, 0.4f, 0.02f}}, 0.9f + 0.2f * var, 0.2f);
        Synth::mix(b, heel, 0.f, 1.f);
        Synth::mix(b, heel, toe, 0.45f);
        burst(0.f, 0.4f, 900.f, 0.02f);
        break;
    }
    case Surface::Metal: {
        Buf clang =
            ring(n, {{430, 1.f, 0.14f}, {1120, 0.6f, 0.1f}, {1980, 0.4f, 0.07f}, {3100, 0.25f, 0.05f}},
                 0.95f + 0.1f * var, 0.2f);
        Synth::mix(b, clang, 0.f, 1.f);
        Synth::mix(b, clang, toe, 0.4f);
        break;
    }
    }
    Synth::fadeEdges(b, 0.f, 0.02f);
    return b;
}

Buf impactBody(Noise& n) {
    Buf b = thud(n, 350.f + 200.f * n.uniform(), 0.05f, 0.25f);
    Buf slap = thud(n, 2500.f, 0.01f, 0.05f);
    Synth::mix(b, slap, 0.f, 0.5f);
    return b;
}

Buf shellClink(Noise& n) {
    const float scale = 0.92f + 0.16f * n.uniform();
    Buf hit = ring(n, {{3200, 1.f, 0.09f}, {5150, 0.7f, 0.06f}, {7600, 0.45f, 0.04f}, {9100, 0.3f, 0.03f}},
                   scale, 0.2f);
    Buf b(size_t(Synth::samples(0.4f)));
    Synth::mix(b, hit, 0.f, 1.f);
    Synth::mix(b, hit, 0.085f + 0.02f * n.uniform(), 0.45f); // it bounces
    Synth::mix(b, hit, 0.15f + 0.03f * n.uniform(), 0.2f);
    return b;
}

// ---- Big effects and loops ----

Buf explosion(Noise& n) {
    Buf b(size_t(Synth::samples(2.6f)));
    OnePole lp1 = OnePole::lowpass(3000.f), lp2 = OnePole::lowpass(3000.f);
    Biquad crackleHp = Biquad::highpass(1500.f, 0.7f);
    float env = 1.f, sub = 1.f, phase = 0.f, drop = 1.f;
    const float kd = Synth::decayFactor(0.1f);
    const float k = Synth::decayFactor(0.55f), ks = Synth::decayFactor(0.4f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) * kInvR;
        if (i % 32 == 0) {
            float cut = 150.f + 2850.f * std::exp(-t / 0.25f);
            lp1.setCutoff(cut);
            lp2.setCutoff(cut);
        }
        const float a = smooth(t * (1.f / 0.006f));
        float rumble = lp2.process(lp1.process(n.next())) * env * 2.2f * a;
        phase += (30.f + 25.f * drop) * kInvR;
        drop *= kd;
        float boom = Synth::sine(phase) * sub * 0.9f * a;
        float crackle = crackleHp.process(n.uniform() < 0.004f * env ? n.next() * 4.f : 0.f) * 0.5f;
        b[i] = Synth::softClip((rumble + boom + crackle) * 1.4f);
        env *= k, sub *= ks;
    }
    Synth::fadeEdges(b, 0.f, 0.2f);
    return b;
}

Buf flamethrower(Noise& n, float seconds) {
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
        float f = 1.f + 0.5f * flicker.process(n.next()) * 4.f;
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
        motor = Synth::frac(motor + 120.f / kR); // whole cycles per second-long loop
        whine = Synth::frac(whine + 2400.f / kR);
        whine2 = Synth::frac(whine2 + 3600.f / kR);
        float m = motorLp.process(Synth::saw(motor, 120.f / kR));
        float w = (Synth::sine(whine) * 0.35f + Synth::sine(whine2) * 0.15f) *
                  (0.8f + 0.2f * Synth::sine(30.f * t));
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
        p60 = Synth::frac(p60 + 60.f / kR), p120 = Synth::frac(p120 + 120.f / kR);
        p180 = Synth::frac(p180 + 180.f / kR), p240 = Synth::frac(p240 + 240.f / kR);
        shimmer = Synth::frac(shimmer + 1500.f / kR);
        float hum = Synth::sine(p60) * 0.5f + Synth::sine(p120) * 0.8f + Synth::sine(p180) * 0.3f +
                    Synth::sine(p240) * 0.2f;
        float buzz = buzzLp.process(Synth::sine(p120) > 0.f ? 1.f : -1.f) * 0.3f;
        float sh = Synth::sine(shimmer) * (0.5f + 0.5f * Synth::sine(6.f * t)) * 0.12f;
        take[i] = hum + buzz + sh + fizz.process(n.next()) * 0.06f;
    }
    return Synth::loop(std::move(take), seconds, 0.08f);
}

// Four bars in A minor at 120 beats a minute, written into a ring so the loop is seamless. Built in
// parts that are summed, so they can be made side by side.
constexpr float kBar = 2.f, kBeat = 0.5f;
constexpr float kChords[4][3] = {{220.f, 261.63f, 329.63f},
                                 {174.61f, 220.f, 261.63f},
                                 {261.63f, 329.63f, 392.f},
                                 {196.f, 246.94f, 293.66f}};
constexpr float kRoots[4] = {110.f, 87.31f, 130.81f, 98.f};

Buf musicBuffer() { return Buf(size_t(Synth::samples(4.f * kBar))); }

Buf musicPad(Noise&) { // soft chords swelling in and out over each bar
    Buf b = musicBuffer();
    for (int c = 0; c < 4; ++c)
        for (float hz : kChords[c]) {
            Buf pad = tone(hz, kBar + 0.6f, 0.5f, 1.2f, {0.5f, 0.2f}, 0.002f);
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
        ph += (45.f + 65.f * drop) / kR;
        v = Synth::sine(ph) * env;
        env *= k, drop *= kd;
    }
    for (int c = 0; c < 4; ++c) {
        Buf bass = tone(kRoots[c], 0.9f, 0.005f, 0.35f, {1.f, 0.3f});
        for (float off : {0.f, 2.f * kBeat}) {
            Synth::mix(b, bass, float(c) * kBar + off, 0.5f, true);
            Synth::mix(b, kick, float(c) * kBar + off, 0.45f, true);
        }
    }
    return b;
}

Buf musicArp(Noise& n) { // plucked arpeggio an octave up, off-beat hats
    Buf b = musicBuffer();
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int c = 0; c < 4; ++c) {
        Buf notes[3];
        for (int i = 0; i < 3; ++i)
            notes[i] = tone(kChords[c][i] * 2.f, 0.5f, 0.003f, 0.16f, {1.f, 0.35f});
        for (int e = 0; e < 8; ++e)
            Synth::mix(b, notes[pattern[e]], float(c) * kBar + float(e) * 0.25f, 0.16f, true);
    }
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

Buf join(std::initializer_list<std::pair<float, Buf>> parts, float length) {
    Buf b(size_t(Synth::samples(length)));
    for (const auto& [at, part] : parts)
        Synth::mix(b, part, at, 1.f);
    return b;
}

} // namespace

const std::vector<std::string>& SoundBank::species() {
    static const std::vector<std::string> s = {"deer",   "deer_female", "ibex", "elephant", "zebra",
                                               "rabbit", "goat",        "pig",  "rhino",    "cattle",
                                               "komodo", "buffalo",     "goose"};
    return s;
}

void SoundBank::add(std::string name, std::vector<float> samples, float peak) {
    Synth::normalize(samples, peak);
    auto clip = AudioClip::fromFloat(name, std::move(samples), 1, kSampleRate);
    if (clip) clips_[std::move(name)] = std::move(clip);
}

void SoundBank::alias(std::string name, std::string_view target) {
    auto it = clips_.find(target);
    if (it != clips_.end()) clips_[std::move(name)] = it->second;
}

namespace {

// One piece of synthesis. Pieces sharing a name are summed into one sound.
struct Job {
    std::string name;
    float peak;
    std::function<Buf(Noise&)> make;
};

// Each piece has its own noise, seeded from its name, so pieces can run in any order on any thread and
// adding a sound never changes the others.
uint32_t seedFor(const std::string& name, size_t part, uint32_t seed) {
    uint32_t h = 2166136261u ^ seed;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return (h ^ uint32_t(part + 1) * 2654435761u) | 1u;
}

std::vector<Job> jobs() {
    std::vector<Job> j;
    auto add = [&](std::string name, float peak, std::function<Buf(Noise&)> f) {
        j.push_back({std::move(name), peak, std::move(f)});
    };
    // Longest first, so the threads finish together.
    add("menu_music", 0.7f, musicPad);
    add("menu_music", 0.7f, musicBass);
    add("menu_music", 0.7f, musicArp);
    add("explosion", 0.95f, explosion);
    add("flamethrower_loop", 0.7f, [](Noise& n) { return flamethrower(n, 2.f); });
    add("disc_cutter_loop", 0.6f, [](Noise& n) { return discCutter(n, 1.f); });
    add("coilgun_hum", 0.5f, [](Noise& n) { return coilHum(n, 1.f); });

    // Rifles; each has its own crack, weight and echo.
    const Shot rifles[4] = {
        {1.3f, 2500, 0.8f, 6000, 350, 0.07f, 1.6f, 70, 0.08f, 0.9f, 0.45f, 0.18f, 0.14f, 0.31f, 1.6f},
        {1.2f, 3000, 0.9f, 7000, 420, 0.06f, 1.5f, 85, 0.07f, 0.8f, 0.4f, 0.16f, 0.12f, 0.27f, 1.8f},
        {1.4f, 2200, 0.7f, 5000, 300, 0.09f, 1.8f, 58, 0.1f, 1.0f, 0.55f, 0.2f, 0.16f, 0.35f, 1.5f},
        {1.1f, 3500, 1.0f, 8000, 500, 0.05f, 1.4f, 95, 0.06f, 0.7f, 0.35f, 0.14f, 0.1f, 0.24f, 2.0f}};
    for (int i = 0; i < 4; ++i)
        add("shot_rifle" + std::to_string(i + 1), 0.95f, [s = rifles[i]](Noise& n) { return gunshot(n, s); });
    const std::pair<const char*, Shot> kit[4] = {
        {"shot_pistol",
         {0.6f, 3500, 1.0f, 7000, 600, 0.04f, 1.2f, 110, 0.05f, 0.5f, 0.2f, 0.08f, 0.09f, 0.f, 1.6f}},
        {"shot_shotgun",
         {1.1f, 1800, 0.6f, 4500, 260, 0.11f, 2.0f, 55, 0.12f, 1.1f, 0.45f, 0.2f, 0.13f, 0.29f, 1.5f}},
        {"shot_revolver",
         {0.8f, 3000, 1.0f, 6500, 450, 0.06f, 1.5f, 80, 0.08f, 0.9f, 0.3f, 0.12f, 0.1f, 0.f, 1.8f}},
        {"shot_mg",
         {0.45f, 3200, 0.9f, 6500, 500, 0.045f, 1.5f, 90, 0.05f, 0.8f, 0.15f, 0.08f, 0.f, 0.f, 1.9f}}};
    for (const auto& [name, shot] : kit)
        add(name, 0.92f, [s = shot](Noise& n) { return gunshot(n, s); });

    // Animals and people.
    for (const auto& sp : SoundBank::species())
        add("call_" + sp, 0.8f, [v = speciesCall(sp)](Noise& n) { return voice(n, v); });
    add("growl1", 0.85f, [](Noise& n) { return voice(n, growl(false)); });
    add("growl2", 0.85f, [](Noise& n) { return voice(n, growl(true)); });
    add("player_hurt", 0.8f, [](Noise& n) { return voice(n, hurtGrunt()); });

    // Mechanisms.
    add("bolt_start", 0.7f, [](Noise& n) {
        return join({{0.f, click(n, 1800, 8, 0.02f)},
                     {0.07f, scrape(n, 0.2f, 3200, 2.f, 0.6f)},
                     {0.28f, click(n, 2600, 10, 0.015f)}},
                    0.36f);
    });
    add("bolt_end", 0.75f, [](Noise& n) {
        return join({{0.f, scrape(n, 0.15f, 2800, 2.f, 0.6f)},
                     {0.15f, click(n, 1200, 6, 0.03f)},
                     {0.16f, click(n, 3000, 10, 0.02f)},
                     {0.22f, click(n, 4000, 12, 0.01f)}},
                    0.3f);
    });
    add("reload_start", 0.7f, [](Noise& n) {
        return join({{0.f, click(n, 2200, 9, 0.02f)},
                     {0.03f, scrape(n, 0.18f, 1500, 1.5f, 0.5f)},
                     {0.23f, thud(n, 320, 0.03f)}},
                    0.38f);
    });
    add("reload_end", 0.75f, [](Noise& n) {
        return join({{0.04f, thud(n, 420, 0.025f)},
                     {0.05f, click(n, 1500, 6, 0.03f)},
                     {0.13f, click(n, 3500, 11, 0.015f)}},
                    0.3f);
    });
    add("empty_click", 0.6f, [](Noise& n) {
        return join({{0.f, click(n, 2500, 10, 0.008f)}, {0.004f, click(n, 4200, 12, 0.005f)}}, 0.08f);
    });
    for (int i = 1; i <= 3; ++i)
        add("shell_clink" + std::to_string(i), 0.5f, shellClink);
    add("weapon_switch", 0.6f, [](Noise& n) {
        return join({{0.f, scrape(n, 0.12f, 1000, 0.7f, 0.3f)},
                     {0.1f, click(n, 2000, 8, 0.015f)},
                     {0.13f, click(n, 2800, 10, 0.01f)}},
                    0.22f);
    });
    add("weapon_ready", 0.6f, [](Noise& n) {
        return join({{0.f, scrape(n, 0.2f, 900, 0.7f, 0.3f)},
                     {0.18f, click(n, 1700, 7, 0.02f)},
                     {0.24f, click(n, 3200, 10, 0.012f)}},
                    0.32f);
    });
    add("pump", 0.75f, [](Noise& n) {
        return join({{0.f, scrape(n, 0.12f, 1300, 1.5f, 0.5f)},
                     {0.12f, click(n, 900, 5, 0.03f)},
                     {0.2f, scrape(n, 0.1f, 1600, 1.5f, 0.5f)},
                     {0.3f, click(n, 1400, 6, 0.03f)}},
                    0.4f);
    });
    Voice swish;
    swish.length = 0.35f, swish.pitch = {{0, 100}}, swish.breath = 1.f, swish.bright = 9000.f;
    swish.formants = {{700, 1.2f, 1}}, swish.formantOpen = -1.2f, swish.attack = 0.12f, swish.release = 0.15f;
    add("melee_swing", 0.6f, [swish](Noise& n) { return voice(n, swish); });
    swish.length = 0.45f, swish.formants = {{500, 1.f, 1}}, swish.formantOpen = -0.8f;
    add("grenade_throw", 0.5f, [swish](Noise& n) { return voice(n, swish); });
    add("ui_click", 0.5f, [](Noise& n) {
        Buf ping = tone(1800.f, 0.06f, 0.001f, 0.012f, {1.f, 0.2f});
        Synth::mix(ping, click(n, 4000, 12, 0.004f, 0.02f), 0.f, 0.5f);
        return ping;
    });

    // Footsteps, four takes per surface so repeats don't stand out; impacts.
    const std::pair<const char*, Surface> surfaces[4] = {{"step_normal", Surface::Normal},
                                                         {"step_dirt", Surface::Dirt},
                                                         {"step_wood", Surface::Wood},
                                                         {"step_metal", Surface::Metal}};
    for (const auto& [name, surface] : surfaces)
        for (int i = 1; i <= 4; ++i)
            add(name + std::to_string(i), surface == Surface::Metal ? 0.5f : 0.6f,
                [sf = surface](Noise& n) { return footstep(n, sf); });
    for (int i = 1; i <= 3; ++i)
        add("impact_body" + std::to_string(i), 0.8f, impactBody);
    add("impact_ground", 0.7f, [](Noise& n) {
        return join({{0.f, thud(n, 600, 0.04f, 0.2f)}, {0.f, scrape(n, 0.15f, 2500, 1.f, 0.8f)}}, 0.25f);
    });
    return j;
}

} // namespace

SoundBank::SoundBank(uint32_t seed, int threads) {
    const std::vector<Job> work = jobs();
    std::vector<Buf> out(work.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < work.size();) {
            size_t part = 0;
            for (size_t k = 0; k < i; ++k)
                part += work[k].name == work[i].name;
            Noise n(seedFor(work[i].name, part, seed));
            out[i] = work[i].make(n);
        }
    };
    // The pieces are independent: spread them over a few cores when there are some.
    const unsigned cores =
        threads > 0 ? unsigned(threads) : std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    const unsigned helpers = std::min(cores, 16u) - 1u;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones we have (and this one) do the rest
        }
    }
    worker();
    for (auto& t : pool)
        t.join();

    for (size_t i = 0; i < work.size(); ++i) {
        if (out[i].empty()) continue;
        Buf sum = std::move(out[i]);
        for (size_t k = i + 1; k < work.size(); ++k)
            if (work[k].name == work[i].name) {
                sum.resize(std::max(sum.size(), out[k].size()), 0.f);
                for (size_t s = 0; s < out[k].size(); ++s)
                    sum[s] += out[k][s];
                out[k].clear();
            }
        add(work[i].name, std::move(sum), work[i].peak);
    }
    alias("shell_clink", "shell_clink1");
    alias("growl", "growl1");
    for (const char* step : {"step_normal", "step_dirt", "step_wood", "step_metal"})
        alias(step, std::string(step) + "1");
}

SoundBank& SoundBank::shared() {
    static SoundBank bank;
    return bank;
}

std::shared_ptr<AudioClip> SoundBank::get(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::errorf("No sound named '{}'", name);
        return nullptr;
    }
    return it->second;
}

bool SoundBank::has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

std::vector<std::shared_ptr<AudioClip>> SoundBank::variants(std::string_view base) const {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (int i = 1;; ++i) {
        auto it = clips_.find(std::string(base) + std::to_string(i));
        if (it == clips_.end()) break;
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_)
        out.push_back(name);
    return out;
}

} // namespace eng
