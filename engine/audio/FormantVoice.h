#pragma once
#include "engine/audio/Synth.h"

#include <utility>
#include <vector>

namespace eng {

/// A voiced sound: a sawtooth-and-breath source with a pitch contour, shaped by formant band-passes, in one
/// or more syllables: calls, grunts, rumbles and (with all breath) swishes and hisses.
struct FormantVoice {
    struct Formant {
        float hz, q, gain;
    };

    float length = 0.f;
    std::vector<std::pair<float, float>> pitch; // (0..1 through a syllable, Hz)
    int syllables = 1;
    float gap = 0.06f;
    float vibratoHz = 0.f, vibrato = 0.f; // depth as a fraction of the pitch
    float jitter = 0.f;                   // random pitch wander, fraction
    float tremoloHz = 0.f, tremolo = 0.f;
    float roughHz = 0.f, rough = 0.f; // random amplitude flutter: a rasp
    float breath = 0.1f;              // noise share of the source
    float bright = 4000.f;            // source low-pass
    std::vector<Formant> formants;
    float formantOpen = 0.f; // formants start this much lower and open up over a syllable (a moo)
    float attack = 0.03f, release = 0.1f;

    /// The samples of this voice at Synth::kRate, drawing its randomness from `n`.
    std::vector<float> render(Synth::Noise& n) const;
};

} // namespace eng
