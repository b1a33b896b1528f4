#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Object;
struct AudioClip;
struct RaycastHit;
} // namespace eng
class Ovik_Bullet;

/// Base of the hit handlers: what a rifle bullet does to the object it strikes. Sits on the animal root.
class Ovik_BulletHiter : public eng::Behaviour {
  public:
    std::string ParticleHit;  // impact effect template, spawned by the bullet at the hit point; empty = none
    std::string ParticleFlow; // trail effect template, spawned by the bullet on itself; empty = none
    float ParticleLifeTime = 5.f;
    float ParticleParticleFlowLifeTime = 5.f;
    eng::Ref<eng::Object>
        RootObject;      // where Hit_Body and Hit_Head look for DamageManager; the tree root if unset
    std::string DecayFX; // wound effect template left at the hit point; empty = none
    float DecayDuration = 10.f;
    std::vector<std::shared_ptr<eng::AudioClip>> Sounds;

    void onCreate() override;
    /// Called by the rifle bullet on the first collider it strikes. The base leaves the wound effect.
    virtual void OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet);
    /// Plays one random impact sound at `point`, pitched with the time scale (never below 0.5).
    void AddAudio(const eng::Vec3& point);

  protected:
    /// `mult` × `damage` truncated towards zero; a non-finite product counts as no damage.
    int scaledDamage(float mult, int damage) const;
};
