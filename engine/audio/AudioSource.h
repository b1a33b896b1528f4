#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <memory>
#include <vector>

namespace eng {

struct AudioClip;
class AudioBackend;
struct VoiceParams;

/// Plays sound clips from its object: a main clip (play, pause, stop, loop) and one-shots over it.
/// Playheads advance in real frame time times the pitch, not in scaled game time, so sound keeps
/// its length in slow motion unless the pitch is lowered; they behave the same with or without a
/// sound device.
class AudioSource : public Behaviour {
  public:
    static constexpr float kMinPitch = 0.01f; // pitch never reaches 0 (the device needs it above 0)
    static constexpr float kMaxPitch = 3.f;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// The main clip; changing it stops what the main clip was playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    /// Clamped to 0..1; non-finite values are refused.
    void setVolume(float v);
    float pitch() const { return pitch_; }
    /// Clamped to kMinPitch..kMaxPitch; non-finite values are refused.
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    /// 0 plays straight to the speakers (2D), 1 places the sound at the object (3D); the device
    /// has no partial blend, so values from 0.5 up count as 3D.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float b);
    /// Plays the main clip whenever the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    /// Full volume within minDistance; quieter with distance up to maxDistance (3D only).
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d);

    /// Plays the main clip from its start (restarting it if playing).
    void play();
    /// Plays a clip once over whatever is playing, at volume × volumeScale.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
    /// Stops the main clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    /// Whether the main clip is playing (not paused, not finished). One-shots don't count.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    /// Seconds into the main clip.
    float time() const { return main_.time; }
    /// Seeks the main clip; clamped to its length.
    void setTime(float seconds);
    /// One-shots still sounding.
    int oneShotCount() const { return int(oneShots_.size()); }

    /// Plays a clip once at a world point of `scene` through a temporary object, destroyed when the clip
    /// ends. Returns its source (so pitch can be set), or null without a clip.
    static AudioSource* playClipAtPoint(Scene& scene, std::shared_ptr<AudioClip> clip, const Vec3& position,
                                        float volume = 1.f);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    struct Voice {
        uint32_t id = 0;
        std::shared_ptr<AudioClip> clip;
        float time = 0.f;
        float scale = 1.f;
    };
    /// Moves the playheads by `dt` real seconds and updates the backend; called by the AudioSystem.
    void advance(float dt, AudioBackend& backend);
    VoiceParams params(const Voice& v, bool loop) const;
    void startMain(float offset);
    void stopVoice(Voice& v);
    void syncPause(AudioBackend& backend);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    float spatialBlend_ = 0.f;
    bool playOnAwake_ = true;
    float minDistance_ = 1.f;
    float maxDistance_ = 500.f;
    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
    bool devicePaused_ = false; // what the backend was last told
    bool destroyWhenDone_ = false;
    bool pitchWarned_ = false;
};

} // namespace eng
