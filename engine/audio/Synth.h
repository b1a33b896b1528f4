#pragma once
#include <cstdint>
#include <vector>

namespace eng {

/// Small signal-processing building blocks for the synthesised sounds: table oscillators, noise,
/// filters and buffer helpers. Everything runs at one sample rate and is deterministic for a seed.
class Synth {
  public:
    static constexpr int kRate = 22050; // plenty for effects; halves the work of 44.1 kHz

    /// The fractional part, 0..1, also for negative values.
    static float frac(float x) {
        float f = x - float(static_cast<long long>(x));
        return f < 0.f ? f + 1.f : f;
    }
    /// sin(2π·phase), phase in cycles (any value); a polynomial good to a few millionths.
    static float sine(float phase) {
        float x = frac(phase);
        float y = (x < 0.5f ? x : x - 1.f) * 6.28318531f; // -π..π
        if (y > 1.57079633f)
            y = 3.14159265f - y;
        else if (y < -1.57079633f)
            y = -3.14159265f - y;
        float y2 = y * y;
        return y * (1.f + y2 * (-0.166666667f +
                                y2 * (0.00833333333f + y2 * (-0.000198412698f + y2 * 2.75573192e-6f))));
    }
    /// A band-limited sawtooth (PolyBLEP); phase in cycles, step = frequency / rate.
    static float saw(float phase, float step) {
        float p = frac(phase);
        float dt = step < 1e-6f ? 1e-6f : (step > 0.5f ? 0.5f : step);
        float blep = 0.f;
        if (p < dt) {
            float t = p / dt;
            blep = t + t - t * t - 1.f;
        } else if (p > 1.f - dt) {
            float t = (p - 1.f) / dt;
            blep = t * t + t + t + 1.f;
        }
        return 2.f * p - 1.f - blep;
    }

    /// A sine oscillator by rotation: two multiply-adds a sample, for long steady tones.
    struct Phasor {
        float re = 1.f, im = 0.f, c = 1.f, s = 0.f;
        int count = 0;
        explicit Phasor(float hz, float startPhase = 0.f);
        float next() {
            float r = re * c - im * s;
            im = re * s + im * c;
            re = r;
            if (++count == 1024) renormalize();
            return im;
        }
        void renormalize();
    };
    /// Soft saturation, about linear near 0 and never beyond ±1.
    static float softClip(float x) { return x / (1.f + (x < 0 ? -x : x)); }

    /// Deterministic white noise (xorshift).
    struct Noise {
        uint32_t state;
        explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
        uint32_t bits() {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        }
        float uniform() { return float(bits() >> 8) * (1.f / 16777216.f); } // 0..1
        float next() { return uniform() * 2.f - 1.f; }                      // -1..1
    };

    /// Two-pole filter (direct form I), coefficients after the audio cookbook.
    struct Biquad {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        static Biquad lowpass(float hz, float q);
        static Biquad highpass(float hz, float q);
        /// Gain of 1 at the centre frequency.
        static Biquad bandpass(float hz, float q);
        /// New coefficients, keeping the state (for sweeps).
        void retune(const Biquad& c) { b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2; }
        float process(float x) {
            float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };

    /// One-pole low-pass.
    struct OnePole {
        float a = 1, z = 0;
        static OnePole lowpass(float hz);
        void setCutoff(float hz);
        float process(float x) { return z += a * (x - z); }
    };

    static int samples(float seconds);
    /// Per-sample factor of an exponential decay with time constant `tau` seconds.
    static float decayFactor(float tau);
    /// Scales to the given peak (a silent buffer stays silent).
    static void normalize(std::vector<float>& s, float peak);
    /// Short linear fades so a sound never starts or stops with a click.
    static void fadeEdges(std::vector<float>& s, float inSeconds, float outSeconds);
    /// Adds `src` into `dst` at `atSeconds`; with `wrap`, what runs past the end continues at the start.
    static void mix(std::vector<float>& dst, const std::vector<float>& src, float atSeconds, float gain,
                    bool wrap = false);
    /// A seamless loop of `seconds` from a longer take: the take's tail past the loop is cross-faded into
    /// the loop's head.
    static std::vector<float> loop(std::vector<float> take, float seconds, float fadeSeconds);
};

} // namespace eng
