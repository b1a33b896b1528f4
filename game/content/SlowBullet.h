#pragma once
#include <memory>

namespace eng {
class AnimationClip;
}

// The rifles' slow-motion bullets of the last kill, with their bullet camera and blood effect.
namespace game::slowbullet {

/// Registers "BulletSlow1".."BulletSlow4" and their impact effect "BulletSlowBlood".
void registerTemplates();

/// The bullet camera's fly-by clip: keys on "SlowCam" below the camera object, with its three events.
std::shared_ptr<eng::AnimationClip> flyByClip();

inline constexpr int kLayer = 27;             // the special bullet's collider
inline constexpr float kUnparent1At = 0.003f; // clip seconds (game time: 50 times longer at 0.02)
inline constexpr float kUnparentAt = 0.006f;
inline constexpr float kStopAt = 0.12f; // after the longest shot the rifle's probe allows has landed
inline constexpr float kCameraDepth = 20.f;

} // namespace game::slowbullet
