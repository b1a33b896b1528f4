#pragma once
#include "engine/core/Component.h"

namespace eng {

/// The ears of the scene, usually on the camera. The most recently enabled live listener is the one heard
/// through; with none, sound is heard from the world origin.
class AudioListener : public Behaviour {
  public:
    /// Master volume 0..1 for all sound (the menu's sound switch sets it); process-wide.
    static float volume();
    /// Clamped to 0..1; non-finite values are refused with a log line.
    static void setVolume(float v);
    /// Pauses every sound source's playback (their playheads stop too).
    static bool paused();
    static void setPaused(bool on);

    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
