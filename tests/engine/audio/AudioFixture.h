#pragma once
// A running engine with an empty scene, a silent log, process statics reset and clip builders.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "tests/support/HeadlessFixture.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Tests use the device's silent null driver even when run outside CTest; this must precede the first
// OpenAL call of the process.
inline const bool kNullSoundDriver = [] {
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

/// Which backend a test runs on.
enum class Backend { Silent, Device };

inline std::string backendLabel(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Silent ? "Silent" : "Device";
}

class AudioFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    AudioFixture() : HeadlessFixture(kDt) {}

    /// Installs the engine's audio system on a backend (before any source wakes).
    eng::AudioSystem& useBackend(Backend b) {
        eng::AudioSystem::Options o;
        o.silent = b == Backend::Silent;
        return engine.addSystem(std::make_unique<eng::AudioSystem>(o));
    }

    /// A mono sine clip of `seconds`.
    static std::shared_ptr<eng::AudioClip> toneClip(float seconds, const std::string& name = "tone",
                                                    int rate = 8000) {
        std::vector<float> s(size_t(seconds * float(rate)));
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * std::sin(float(i) * 0.2f);
        return eng::AudioClip::fromFloat(name, std::move(s), 1, rate);
    }

    /// A source on a new object, not playing on awake.
    eng::AudioSource& source(const std::string& name = "Speaker") {
        eng::Object& o = scene.createObject(name);
        eng::AudioSource& s = o.addComponent<eng::AudioSource>();
        s.setPlayOnAwake(false);
        return s;
    }

    eng::Scene& scene = engine.scene();
};
