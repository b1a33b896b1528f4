/*
 * Supplies the hit handlers' shared effects: a wound effect left at the hit point, a one-shot
 * impact sound and a scaled damage figure. Effect and sound are given to the scene with a delay
 * for their destruction, so nothing here tracks them afterwards. The sound object carries its own
 * behaviour, which starts the clip and follows the time scale.
 */
#include "game/wildlife/Ovik_BulletHiter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/RaycastHit.h"
#include "game/wildlife/Ovik_Bullet.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The temporary impact-sound object: plays its clip once when it starts and keeps its pitch on the time
// scale (never under 0.5) so impacts slow down with slow motion.
class ImpactSoundPitch : public eng::Behaviour {
  public:
    std::shared_ptr<eng::AudioClip> clip;

    static float pitchNow() { return std::max(eng::Time::timeScale(), 0.5f); }

    void onStart() override {
        auto* src = getComponent<eng::AudioSource>();
        if (!src) return;
        // The pitch is set before playing, so a shot in slow motion doesn't begin at normal pitch.
        src->setPitch(pitchNow());
        if (clip) src->playOneShot(clip);
    }
    void onFrame() override {
        if (auto* src = getComponent<eng::AudioSource>()) src->setPitch(pitchNow());
    }
};

constexpr float kImpactSoundLife = 3.f;
constexpr float kDecayDrop = 0.2f; // the wound effect leans down a little along the shot

} // namespace

void Ovik_BulletHiter::onCreate() {
    if (!RootObject) RootObject = &transform().root().object();
}

void Ovik_BulletHiter::OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) {
    if (DecayFX.empty()) return;
    // A level shot along (0, 0, 1) gives (0, -0.2, 1), about 11 degrees downwards.
    eng::Vec3 dir = bullet.transform().forward() - eng::Vec3(0, kDecayDrop, 0);
    eng::Object* fx = eng::Templates::spawn(DecayFX, hit.point, eng::math::lookRotation(dir));
    if (fx) scene().destroy(*fx, DecayDuration);
}

void Ovik_BulletHiter::AddAudio(const eng::Vec3& point) {
    eng::Object& o = scene().createObject("ImpactSound");
    o.transform().setPosition(point);
    auto& src = o.addComponent<eng::AudioSource>();
    src.setPlayOnAwake(false);
    src.setSpatialBlend(1.f);
    auto& pitch = o.addComponent<ImpactSoundPitch>();
    // The clip is set after the component is added, so playback relies on onStart running later.
    if (!Sounds.empty()) pitch.clip = Sounds[size_t(eng::Random::range(0, int(Sounds.size())))];
    scene().destroy(o, kImpactSoundLife);
}

int Ovik_BulletHiter::scaledDamage(float mult, int damage) const {
    double d = double(mult) * double(damage);
    if (!std::isfinite(d)) {
        eng::Log::warningf("'{}': damage multiplier {} gives no usable damage", object().name(), mult);
        return 0;
    }
    // Clamped before the cast, since converting an out-of-range double to int is undefined: 2.5 ×
    // 15 gives 37, 1e9 × 10 gives INT_MAX.
    return int(std::clamp(d, double(INT_MIN), double(INT_MAX)));
}
