#pragma once
#include "engine/core/Handle.h"
#include "engine/core/System.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend;
class AudioListener;
class AudioSource;
class Engine;

/// Engine-wide sound: picks a backend at start (an OpenAL Soft device when one opens, the silent
/// backend otherwise) and, in the sound phase of each frame, advances every source by the real frame
/// time and places the listener.
class AudioSystem : public System {
  public:
    struct Options {
        bool silent = false; // never open a device (headless runs)
        std::string device;  // empty: the default device
    };
    AudioSystem();
    explicit AudioSystem(const Options& options);
    ~AudioSystem() override;

    /// The audio system of `engine`, added with default options on first use.
    static AudioSystem& ensure(Engine& engine);
    /// The audio system of `engine`, or null.
    static AudioSystem* find(const Engine& engine);
    /// The same for the running engine (components, which know their scene but not its engine).
    static AudioSystem& ensure();
    /// The running engine's audio system, or null when there is none or no engine runs.
    static AudioSystem* find();

    AudioBackend& backend() { return *backend_; }
    /// True when nothing reaches the speakers.
    bool silent() const;
    const char* backendName() const;
    int voiceCount() const;

    void audio() override;

    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    /// The listener heard through: the most recently enabled live one, or null.
    AudioListener* activeListener() const;
    size_t sourceCount() const { return sources_.size(); }

  private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Ref<AudioSource>> walk_; // snapshot reused frame to frame
};

} // namespace eng
