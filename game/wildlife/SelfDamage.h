#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <memory>

namespace eng {
struct AudioClip;
class Texture;
class UIImage;
}
class BloodScreen;
class PlayerDeath;

/// The sniper-mode player's health: a health bar whose fill is the health, a hit sound, a kick of the aim, a
/// red flash over the screen, and the two-step death (an empty bar starts the fade to black; a later hit once
/// the screen is dark enough raises `gameOver`). Also the sniper-mode receiver of the "Damage" message.
class SelfDamage : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName Damage{"Damage"};
    };

    static constexpr float kKick = 10.f;       // degrees of aim kick per hit
    static constexpr float kDarkEnough = 0.7f; // fade opacity at which a hit on a downed player ends the game
    static constexpr float kTestHit = 0.3f;

    std::shared_ptr<eng::Texture> TextureDamage; // optional red overlay
    std::shared_ptr<eng::AudioClip> playerHit;
    eng::Ref<eng::UIImage> healthFill;
    float hitalpha = 0.f; // overlay opacity: 1 after a hit, then fades
    bool damage = false;  // test switch: one hit of 0.3
    static inline bool gameOver = false;

    // What else a hit does on this rig; both optional. The blood overlay is raised to full on every hit; when
    // a hit finds the bar empty the view starts rolling over and the look controller stops.
    eng::Ref<BloodScreen> bloodScreen;
    eng::Ref<PlayerDeath> deathRoll;

    /// One hit on the player, taking `d` off the health bar.
    void Damage(float d);

    void onStart() override;
    void onFrame() override;
    void onGui() override;
    const eng::MethodTable& methods() const override;

  private:
    void downedHit();
    bool warnedBar_ = false;
    bool warnedFade_ = false;
    static inline const bool tracked_ = eng::Statics::track(gameOver);
};
