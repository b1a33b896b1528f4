#pragma once
#include "engine/audio/Synth.h"

#include <vector>

namespace game {

/// The recipe of one firearm's report: a high crack, a muzzle blast that darkens as it decays, a pitched
/// thump and a low tail, with up to two echoes off the hills. Times in seconds, cut-offs in Hz.
struct Gunshot {
    float length;
    float crackHz, crackGain;
    float bodyCut0, bodyCut1, bodyTau, bodyGain;
    float thumpHz, thumpTau, thumpGain;
    float tailTau, tailGain;
    float echo1, echo2; // seconds; 0 for none
    float drive;

    std::vector<float> render(eng::Synth::Noise& n) const;
};

} // namespace game
