/*
 * Plays each voice on an OpenAL source taken from a capped, reusable pool. start finds or uploads
 * the clip's buffer, attaches it to a source and returns an id; update, setPaused and stop look
 * that id up and ignore one they don't find. stop puts the source back in the pool, and endFrame
 * now and then deletes buffers whose clips are gone. The AL calls act on the context that open
 * made current, so it must stay current until the destructor.
 */
#include "engine/audio/OpenALBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace eng {

namespace {
// Enough for every sound the game overlaps; a device may offer more, but a runaway caller shouldn't take them
// all.
constexpr int kMaxSources = 64;
// About five seconds at 60 frames per second.
constexpr int kPurgeEveryFrames = 300;
} // namespace

struct OpenALBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    struct Voice {
        uint32_t id;
        ALuint source;
        std::shared_ptr<const AudioClip> clip; // keeps the buffer's clip alive while it plays
    };
    std::vector<Voice> voices;
    // Idle sources, kept for reuse; sourceCount includes these as well as the playing ones.
    std::vector<ALuint> freeSources;
    int sourceCount = 0;
    struct Buffer {
        // Weak, so the cache doesn't keep a clip alive and endFrame can tell when its buffer is no
        // longer needed.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    std::unordered_map<const AudioClip*, Buffer> buffers;
    // Starts at 1 because start returns 0 for a voice that couldn't play.
    uint32_t nextId = 1;
    bool sourceLimitLogged = false;
    int frames = 0;

    Voice* find(uint32_t id) {
        for (auto& v : voices)
            if (v.id == id) return &v;
        return nullptr;
    }

    // Returns the clip's device buffer, uploading it as 16-bit samples on first use. A failed
    // upload returns 0 and caches nothing, so the next start tries again.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            if (it->second.clip.lock() == clip) return it->second.buffer;
            alDeleteBuffers(1, &it->second.buffer); // an old clip that lived at the same address
            buffers.erase(it);
        }
        // Clears any earlier error, so the check below reports only the calls made here.
        alGetError();
        ALuint b = 0;
        alGenBuffers(1, &b);
        std::vector<int16_t> pcm = clip->toInt16();
        ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
        alBufferData(b, format, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->sampleRate);
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            Log::errorf("Sound '{}' couldn't be loaded on the sound device (error {:#x})", clip->name, err);
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, b};
        return b;
    }

    // Reuses an idle source before generating a new one; 0 means the cap is reached or the device
    // refused.
    ALuint takeSource() {
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        if (sourceCount >= kMaxSources) return 0;
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++sourceCount;
        return s;
    }

    // Sets both the spatial and the flat case in full, because a reused source still holds the
    // settings of its last voice.
    static void apply(ALuint s, const VoiceParams& p) {
        // AL_GAIN above 1 is clamped by the device anyway; pitch must stay above 0.
        alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.f, 1.f));
        alSourcef(s, AL_PITCH, std::max(p.pitch, 0.001f));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            // The device's frame is right-handed: mirror z.
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
            alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
            alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
        } else {
            // A relative position of zero puts the sound at the listener, and zero rolloff stops
            // distance from changing its gain.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
        }
    }

    // Detaches the buffer as well as stopping, since OpenAL won't delete a buffer still attached
    // to a source. The caller must remove the voice from the list itself.
    void release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources.push_back(v.source);
    }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<OpenALBackend> OpenALBackend::open(const std::string& device) {
    ALCdevice* dev = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!dev) {
        Log::warningf("No sound device{} could be opened", device.empty() ? "" : " '" + device + "'");
        return nullptr;
    }
    // Ask for only the voices we hand out, with no effect sends (we use none): each voice the context
    // keeps carries mixing history for every send.
    const ALCint attributes[] = {
        ALC_MONO_SOURCES, kMaxSources, ALC_STEREO_SOURCES, 0, ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        Log::warning("The sound device opened but gave no context");
        // The context may exist and still have failed to become current, so it is destroyed before
        // the device is closed.
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = dev;
    impl->context = ctx;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    impl->deviceName = name ? name : "";
    // Gain is min / distance at a rolloff of 1: with a minimum of 1, a sound 4 units away plays at
    // a quarter. Past the maximum distance it gets no quieter.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Zero turns off Doppler shift, leaving pitch to the voice's own parameter.
    alDopplerFactor(0.f);
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

// Order matters: releasing the voices detaches their buffers and moves their sources to the free
// list, so the next loops can delete every source and then the buffers. The context goes after the
// objects in it, and the device last.
OpenALBackend::~OpenALBackend() {
    Impl& m = *impl_;
    for (auto& v : m.voices)
        m.release(v);
    m.voices.clear();
    for (ALuint s : m.freeSources)
        alDeleteSources(1, &s);
    for (auto& [clip, b] : m.buffers)
        alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.context);
    alcCloseDevice(m.device);
}

uint32_t OpenALBackend::start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                              float offsetSeconds) {
    Impl& m = *impl_;
    // A missing or empty clip gets no voice.
    if (!clip || clip->frames() == 0) return 0;
    ALuint buffer = m.bufferFor(clip);
    if (!buffer) return 0;
    ALuint s = m.takeSource();
    if (!s) {
        if (!m.sourceLimitLogged) {
            Log::warningf("All {} sound voices are busy; '{}' plays unheard", kMaxSources, clip->name);
            m.sourceLimitLogged = true;
        }
        return 0;
    }
    alSourcei(s, AL_BUFFER, ALint(buffer));
    Impl::apply(s, params);
    // Set once the buffer is attached and before playing, so the sound begins at the offset
    // instead of jumping to it.
    alSourcef(s, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.f, clip->length()));
    alSourcePlay(s);
    uint32_t id = m.nextId++;
    m.voices.push_back({id, s, clip});
    return id;
}

void OpenALBackend::update(uint32_t voice, const VoiceParams& params) {
    if (auto* v = impl_->find(voice)) Impl::apply(v->source, params);
}

// alSourcePlay resumes a paused source where it stopped but restarts one already playing, so pass
// false only after a pause.
void OpenALBackend::setPaused(uint32_t voice, bool paused) {
    if (auto* v = impl_->find(voice)) {
        if (paused)
            alSourcePause(v->source);
        else
            alSourcePlay(v->source);
    }
}

void OpenALBackend::stop(uint32_t voice) {
    Impl& m = *impl_;
    for (auto it = m.voices.begin(); it != m.voices.end(); ++it)
        if (it->id == voice) {
            m.release(*it);
            m.voices.erase(it);
            // A source is free again, so the next shortage is worth a new warning.
            m.sourceLimitLogged = false;
            return;
        }
}

void OpenALBackend::setListener(const Vec3& position, const Vec3& forward, const Vec3& up, float gain) {
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL takes forward and up as one array of six, with z mirrored to match the positions.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::clamp(gain, 0.f, 1.f));
}

int OpenALBackend::voiceCount() const { return int(impl_->voices.size()); }

void OpenALBackend::endFrame() {
    Impl& m = *impl_;
    // Sweeps on frames 300, 600 and so on, not on each one.
    if (++m.frames % kPurgeEveryFrames != 0) return;
    for (auto it = m.buffers.begin(); it != m.buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = m.buffers.erase(it);
        } else {
            ++it;
        }
    }
}

const std::string& OpenALBackend::deviceName() const { return impl_->deviceName; }
int OpenALBackend::bufferCount() const { return int(impl_->buffers.size()); }

} // namespace eng
