#pragma once
#include "engine/audio/Synth.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace eng {

/// Short sounds built from the synthesis primitives, for recipes to combine: ticks, scrapes, thuds,
/// struck metal and plucked tones.
class SynthBlocks {
  public:
    using Buf = std::vector<float>;

    /// One decaying partial of a struck body.
    struct Partial {
        float hz, gain, decay;
    };

    static float lerp(float a, float b, float t) { return a + (b - a) * t; }
    /// Smoothstep of `u`, clamped to 0..1.
    static float smooth(float u) {
        u = u < 0.f ? 0.f : (u > 1.f ? 1.f : u);
        return u * u * (3.f - 2.f * u);
    }

    /// An impulse ringing through a band-pass: the tick of metal parts.
    static Buf click(Synth::Noise& n, float hz, float q, float decay, float length = 0.05f);
    /// Band-passed noise with a grainy rise and fall: sliding metal, cloth.
    static Buf scrape(Synth::Noise& n, float length, float hz, float q, float grain);
    /// Low filtered noise thud: something seated or set down.
    static Buf thud(Synth::Noise& n, float hz, float decay, float length = 0.12f);
    /// Inharmonic partials decaying at their own rates, plus the strike: struck metal or wood.
    static Buf ring(Synth::Noise& n, std::initializer_list<Partial> partials, float scale, float length);
    /// A tone with a few harmonics and a pluck envelope.
    static Buf tone(float hz, float length, float attack, float decay, std::initializer_list<float> harmonics,
                    float detune = 0.f);
    /// Pieces mixed in at their start times (seconds) into a buffer of `length`.
    static Buf join(std::initializer_list<std::pair<float, Buf>> parts, float length);
};

} // namespace eng
