/*
 * Plays one main clip and any number of overlapping one-shots, keeping its own playheads and
 * treating backend voices as optional output. Starting a sound fills a Voice and asks the backend
 * for an id; advance then moves the playheads, retires finished voices and sends fresh parameters
 * for the rest. An id of 0 means no backend voice, yet the sound still runs its full length.
 * devicePaused_ remembers the pause state last sent to the backend, and both new and running
 * voices follow it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <cmath>

namespace eng {

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves playback undisturbed.
    if (clip == clip_) return;
    if (playing_) {
        stopVoice(main_);
        playing_ = false;
        main_.time = 0.f;
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float v) {
    if (!std::isfinite(v)) {
        Log::errorf("Sound source on '{}': volume {} refused; it stays {}", object().name(), v, volume_);
        return;
    }
    volume_ = math::clamp01(v);
}

void AudioSource::setPitch(float p) {
    if (!std::isfinite(p)) {
        Log::errorf("Sound source on '{}': pitch {} refused; it stays {}", object().name(), p, pitch_);
        return;
    }
    if (p < kMinPitch && !pitchWarned_) {
        // Once per source: callers often feed the time scale, which may reach 0.
        Log::warningf("Sound source on '{}': pitch {} raised to {}", object().name(), p, kMinPitch);
        pitchWarned_ = true;
    }
    // The floor keeps playheads moving forward, since advance multiplies its time step by the
    // pitch.
    pitch_ = math::clamp(p, kMinPitch, kMaxPitch);
}

void AudioSource::setSpatialBlend(float b) {
    if (!std::isfinite(b)) {
        Log::errorf("Sound source on '{}': spatial blend {} refused", object().name(), b);
        return;
    }
    spatialBlend_ = math::clamp01(b);
}

void AudioSource::setMinDistance(float d) {
    if (!std::isfinite(d) || d <= 0.f) {
        Log::errorf("Sound source on '{}': min distance {} refused", object().name(), d);
        return;
    }
    minDistance_ = d;
    // Keeps max at or above min: raising min to 10 with max at 5 lifts max to 10 as well.
    // setMaxDistance keeps the same rule by raising its argument.
    if (maxDistance_ < d) maxDistance_ = d;
}

void AudioSource::setMaxDistance(float d) {
    if (!std::isfinite(d) || d <= 0.f) {
        Log::errorf("Sound source on '{}': max distance {} refused", object().name(), d);
        return;
    }
    maxDistance_ = std::max(d, minDistance_);
}

VoiceParams AudioSource::params(const Voice& v, bool loop) const {
    VoiceParams p;
    // Clamped after multiplying, since one-shot scales may exceed 1: 0.5 times 1.5 plays at 0.75,
    // while 0.8 times 2 is held at 1.
    p.gain = math::clamp01(volume_ * v.scale);
    p.pitch = pitch_;
    p.loop = loop;
    // The blend acts as a switch at 0.5, not a mix, and stereo clips stay unplaced whatever it
    // says.
    p.spatial = spatialBlend_ >= 0.5f && v.clip && v.clip->channels == 1;
    p.position = transform().position();
    p.minDistance = minDistance_;
    p.maxDistance = maxDistance_;
    return p;
}

void AudioSource::stopVoice(Voice& v) {
    // Looks the system up without creating it. Clearing the id afterwards makes a second stop
    // harmless.
    if (v.id)
        if (AudioSystem* sys = AudioSystem::find()) sys->backend().stop(v.id);
    v.id = 0;
}

void AudioSource::startMain(float offset) {
    AudioBackend& b = AudioSystem::ensure().backend();
    main_.id = b.start(main_.clip, params(main_, loop_), offset);
    // syncPause acts only on changes, so a voice started during a pause has to be paused here or
    // it would sound until the next change.
    if (main_.id && devicePaused_) b.setPaused(main_.id, true);
}

// Merges this source's pause with the listener's global one and tells the backend only when the
// result changes.
void AudioSource::syncPause(AudioBackend& backend) {
    bool want = paused_ || AudioListener::paused();
    if (want == devicePaused_) return;
    devicePaused_ = want;
    if (main_.id) backend.setPaused(main_.id, want);
    for (auto& v : oneShots_)
        if (v.id) backend.setPaused(v.id, want);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warningf("Sound source on '{}' can't play while it is disabled", object().name());
        return;
    }
    if (!clip_) {
        Log::warningf("Sound source on '{}' has no clip to play", object().name());
        return;
    }
    // Restarts from the beginning if already playing; one-shots keep going.
    stopVoice(main_);
    main_.clip = clip_;
    main_.time = 0.f;
    main_.scale = 1.f;
    playing_ = true;
    paused_ = false;
    // Runs before the start so devicePaused_ no longer holds the pause just cleared; otherwise
    // startMain would pause the new voice. One-shots held by that pause resume too.
    syncPause(AudioSystem::ensure().backend());
    startMain(0.f);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warningf("Sound source on '{}' can't play while it is disabled", object().name());
        return;
    }
    if (!clip) {
        Log::warningf("Sound source on '{}': one-shot without a clip", object().name());
        return;
    }
    // An unusable scale falls back to full scale, so the sound isn't lost.
    if (!std::isfinite(volumeScale) || volumeScale < 0.f) volumeScale = 1.f;
    Voice v;
    v.clip = std::move(clip);
    v.scale = volumeScale;
    AudioBackend& b = AudioSystem::ensure().backend();
    v.id = b.start(v.clip, params(v, false), 0.f);
    if (v.id && devicePaused_) b.setPaused(v.id, true);
    // Kept even when the id is 0, so its time still runs out in advance.
    oneShots_.push_back(std::move(v));
}

void AudioSource::stop() {
    stopVoice(main_);
    main_.time = 0.f;
    playing_ = false;
    paused_ = false;
    for (auto& v : oneShots_)
        stopVoice(v);
    oneShots_.clear();
}

void AudioSource::pause() {
    paused_ = true;
    if (AudioSystem* sys = AudioSystem::find()) syncPause(sys->backend());
}

void AudioSource::unPause() {
    paused_ = false;
    if (AudioSystem* sys = AudioSystem::find()) syncPause(sys->backend());
}

void AudioSource::setTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::errorf("Sound source on '{}': time {} refused", object().name(), seconds);
        return;
    }
    // While playing, the limit comes from the clip being heard; otherwise from the assigned one.
    // Without a clip the time is 0.
    const AudioClip* c = playing_ ? main_.clip.get() : clip_.get();
    main_.time = c ? math::clamp(seconds, 0.f, c->length()) : 0.f;
    if (playing_) {
        // The backend has no seek call, so the voice is stopped and started again at the new
        // offset.
        stopVoice(main_);
        startMain(main_.time);
    }
}

void AudioSource::advance(float dt, AudioBackend& backend) {
    // Comes first because changing the listener's global pause notifies no source; this is where
    // it is picked up.
    syncPause(backend);
    if (!devicePaused_) {
        // Clip time passes at the pitch's rate: 0.02 s at pitch 2 moves the playhead 0.04 s.
        const float step = dt * pitch_;
        if (playing_) {
            main_.time += step;
            const float len = main_.clip->length();
            if (main_.time >= len) {
                // A looping 2 s clip at 2.1 s wraps to 0.1 s, and fmod also covers a step longer
                // than the clip. An empty clip ends even when looping, since fmod by 0 gives NaN.
                if (loop_ && len > 0.f) {
                    main_.time = std::fmod(main_.time, len);
                } else {
                    stopVoice(main_);
                    playing_ = false;
                    main_.time = 0.f;
                }
            }
        }
        for (size_t i = 0; i < oneShots_.size();) {
            Voice& v = oneShots_[i];
            v.time += step;
            if (v.time >= v.clip->length()) {
                stopVoice(v);
                // The index stays put after an erase, because the next voice has moved into this
                // slot.
                oneShots_.erase(oneShots_.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
    // Sent after the playheads moved, so voices that just ended are left out. It runs during a
    // pause too, so position and volume stay current.
    if (main_.id) backend.update(main_.id, params(main_, loop_));
    for (auto& v : oneShots_)
        if (v.id) backend.update(v.id, params(v, false));
    // Waits for the main clip and every one-shot. A paused source isn't done, as its playing flag
    // stays set.
    if (destroyWhenDone_ && !playing_ && oneShots_.empty() && !object().isDestroying())
        scene().destroy(object());
}

AudioSource* AudioSource::playClipAtPoint(Scene& scene, std::shared_ptr<AudioClip> clip, const Vec3& position,
                                          float volume) {
    if (!clip) {
        Log::warning("playClipAtPoint without a clip");
        return nullptr;
    }
    Object& o = scene.createObject("One shot audio");
    o.transform().setPosition(position);
    AudioSource& s = o.addComponent<AudioSource>();
    s.setSpatialBlend(1.f);
    s.setVolume(volume);
    s.setClip(std::move(clip));
    s.destroyWhenDone_ = true;
    // While a scene is being built the source wakes later and plays on awake.
    if (s.isActiveAndEnabled()) s.play();
    return &s;
}

void AudioSource::onEnable() {
    AudioSystem::ensure().add(*this);
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    // Ends everything, one-shots included, so enabling again resumes nothing; only play on awake
    // starts the clip, from 0.
    stop();
    if (AudioSystem* sys = AudioSystem::find()) sys->remove(*this);
}

} // namespace eng
