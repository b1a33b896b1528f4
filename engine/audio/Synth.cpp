/*
 * Computes the coefficients, decay factors and buffer edits behind the synthesised sounds. Filter
 * makers turn a frequency in Hz into per-sample coefficients once, and the inline process() calls
 * in the header then run on those alone. The buffer helpers work in place on mono float samples,
 * with times given in seconds and converted at kRate.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

// Divides everything by a0 here, so process() can leave a0 out and needs no division per sample.
Synth::Biquad make(float b0, float b1, float b2, float a0, float a1, float a2) {
    Synth::Biquad q;
    q.b0 = b0 / a0, q.b1 = b1 / a0, q.b2 = b2 / a0, q.a1 = a1 / a0, q.a2 = a2 / a0;
    return q;
}

// Keeps a cutoff between 10 Hz and 0.45 of the rate (9922.5 Hz), below the half-rate limit where
// the filter formulas break down.
float clampHz(float hz) { return std::clamp(hz, 10.f, 0.45f * float(Synth::kRate)); }
} // namespace

// Worked out in double because an error in the rotation (c, s) repeats each sample and adds up as
// pitch drift. next() rotates before it returns, so the first output is already one step past
// startPhase.
Synth::Phasor::Phasor(float hz, float startPhase) {
    const double w = 2.0 * 3.141592653589793 * double(hz) / kRate,
                 p = 2.0 * 3.141592653589793 * double(startPhase);
    c = float(std::cos(w)), s = float(std::sin(w));
    re = float(std::cos(p)), im = float(std::sin(p));
}

// Rounding slowly changes the length of (re, im), and with it the loudness; every 1024 samples
// next() has it scaled back to 1.
void Synth::Phasor::renormalize() {
    count = 0;
    float m = 1.f / std::sqrt(re * re + im * im);
    re *= m, im *= m;
}

Synth::Biquad Synth::Biquad::lowpass(float hz, float q) {
    float w = 2.f * kPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.f * q);
    return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Synth::Biquad Synth::Biquad::highpass(float hz, float q) {
    float w = 2.f * kPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.f * q);
    return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Synth::Biquad Synth::Biquad::bandpass(float hz, float q) {
    float w = 2.f * kPi * clampHz(hz) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.f * q);
    return make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Synth::OnePole Synth::OnePole::lowpass(float hz) {
    OnePole p;
    p.setCutoff(hz);
    return p;
}

// Leaves z alone, so the cutoff can move in mid-sound without a jump.
void Synth::OnePole::setCutoff(float hz) { a = 1.f - std::exp(-2.f * kPi * clampHz(hz) / kRate); }

// At least one sample, so buffers sized by it are not empty and divisions by it hold.
int Synth::samples(float seconds) { return std::max(1, int(seconds * kRate + 0.5f)); }

float Synth::decayFactor(float tau) { return tau > 0.f ? std::exp(-1.f / (tau * kRate)) : 0.f; }

void Synth::normalize(std::vector<float>& s, float peak) {
    float m = 0.f;
    for (float v : s)
        m = std::max(m, std::abs(v));
    if (m < 1e-9f) return;
    float k = peak / m;
    for (float& v : s)
        v *= k;
}

// A zero-length fade skips its loop and so its division. In a short buffer the two fades may
// overlap, and their gains multiply.
void Synth::fadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
    const int n = int(s.size());
    const int fi = std::min(n, int(inSeconds * kRate)), fo = std::min(n, int(outSeconds * kRate));
    for (int i = 0; i < fi; ++i)
        s[size_t(i)] *= float(i) / float(fi);
    for (int i = 0; i < fo; ++i)
        s[size_t(n - 1 - i)] *= float(i) / float(fo);
}

void Synth::mix(std::vector<float>& dst, const std::vector<float>& src, float atSeconds, float gain,
                bool wrap) {
    if (dst.empty()) return;
    const long n = long(dst.size());
    long at = long(std::lround(atSeconds * kRate));
    // Brings any start into 0..n-1, negative ones too: with n = 100, -30 becomes 70. A 50-sample
    // source then fills 70..99 and goes on at 0..19.
    if (wrap) at = ((at % n) + n) % n;
    size_t i = 0;
    while (i < src.size()) {
        if (at < 0) { // only without wrap: skip what falls before the start
            long skip = std::min<long>(-at, long(src.size() - i));
            i += size_t(skip);
            at += skip;
            continue;
        }
        if (at >= n) {
            if (!wrap) return;
            at = 0;
        }
        const size_t run = std::min(src.size() - i, size_t(n - at));
        float* d = dst.data() + at;
        const float* s = src.data() + i;
        for (size_t k = 0; k < run; ++k)
            d[k] += s[k] * gain;
        i += run;
        at += long(run);
    }
}

std::vector<float> Synth::loop(std::vector<float> take, float seconds, float fadeSeconds) {
    const size_t n = size_t(samples(seconds));
    // The fade can use only what the take has beyond the loop: 100 samples for a loop of 80 allow
    // at most 20. A take no longer than the loop gets no cross-fade and is padded with silence.
    const size_t f = std::min(size_t(samples(fadeSeconds)), take.size() > n ? take.size() - n : 0);
    take.resize(std::max(take.size(), n + f), 0.f);
    // Sample n of the take follows sample n-1, so blending the head towards take[n + i] closes the seam.
    for (size_t i = 0; i < f; ++i) {
        float w = float(i) / float(f);
        take[i] = take[i] * w + take[n + i] * (1.f - w);
    }
    take.resize(n);
    return take;
}

} // namespace eng
