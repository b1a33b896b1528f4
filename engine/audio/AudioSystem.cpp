/*
 * Chooses a sound output once, in the constructor, and from then on audio() drives it: it places
 * the listener, advances the enabled sources, then ends the backend's frame. Sources and listeners
 * join and leave through add and remove. The order of listeners_ carries meaning, since
 * activeListener searches it from the back.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RefList.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(const Options& options) {
    // A null from open and a request for silence both leave backend_ empty, so the fallback below
    // serves both. backend_ is set once the constructor ends, and the other methods dereference it
    // without a check.
    if (!options.silent) backend_ = OpenALBackend::open(options.device);
    if (backend_) {
        Log::infof("Sound: {} device '{}'", backend_->name(),
                   static_cast<OpenALBackend&>(*backend_).deviceName());
    } else {
        backend_ = std::make_unique<SilentBackend>();
        Log::info(options.silent ? "Sound: silent backend"
                                 : "Sound: no device, playing on the silent backend");
    }
}

// Defaulted here because the header only forward-declares AudioBackend, and unique_ptr needs the
// full type to delete it.
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::find(const Engine& engine) { return engine.findSystem<AudioSystem>(); }

AudioSystem& AudioSystem::ensure(Engine& engine) {
    if (AudioSystem* s = find(engine)) return *s;
    return engine.addSystem(std::make_unique<AudioSystem>());
}

AudioSystem* AudioSystem::find() { return Engine::exists() ? find(Engine::get()) : nullptr; }

AudioSystem& AudioSystem::ensure() { return ensure(Engine::get()); }

bool AudioSystem::silent() const { return !backend_->audible(); }
const char* AudioSystem::backendName() const { return backend_->name(); }
int AudioSystem::voiceCount() const { return backend_->voiceCount(); }

void AudioSystem::add(AudioSource& s) { addUnique(sources_, s); }
void AudioSystem::remove(AudioSource& s) { removeItem(sources_, s); }
void AudioSystem::add(AudioListener& l) {
    // Dropping the old entry first moves a re-enabled listener to the end of the list.
    removeItem(listeners_, l);
    listeners_.emplace_back(&l); // the newest enabled listener is the one heard through
}
void AudioSystem::remove(AudioListener& l) { removeItem(listeners_, l); }

AudioListener* AudioSystem::activeListener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (AudioListener* l = it->get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::audio() {
    // Real frame time: sound keeps its own pace whatever the time scale; pitch is the game's lever.
    const float dt = AudioListener::paused() ? 0.f : Time::unscaledDeltaTime();
    if (AudioListener* l = activeListener()) {
        const Transform& t = l->transform();
        backend_->setListener(t.position(), t.forward(), t.up(), AudioListener::volume());
    } else {
        backend_->setListener(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0), AudioListener::volume());
    }
    // Iterating over a copy lets sources be added or removed during an advance without
    // invalidating the loop.
    walk_.assign(sources_.begin(), sources_.end());
    for (auto& r : walk_)
        if (AudioSource* s = r.get(); s && s->isActiveAndEnabled()) s->advance(dt, *backend_);
    backend_->endFrame();
}

} // namespace eng
