#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Name.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace eng {
class Animation;
class AudioSource;
class Camera;
class Object;
struct AudioClip;
} // namespace eng

// The small steps every weapon behaviour of the kit repeats: reading the trigger, the action gate, playing
// clips and sounds, the field-of-view ease, the muzzle flash, cases, grenade release and the refill formula.
// Free functions, so each weapon's own file still reads as its whole behaviour.
namespace gunhandling {

inline const eng::Name kFire1{"Fire1"}, kAim{"Aim"}, kThrowGrenade{"ThrowGrenade"}, kMelee{"Melee"},
    kReload{"Reload"};

/// A button held, or its analog axis (when the bindings have one) above 0.1.
bool held(eng::Name button);
/// The analog axis of a name above 0.1; false when there is no such axis.
bool axisHeld(eng::Name axis);
/// Open when no clip plays, or only the fidget (or `alsoOpen`, when given).
bool gateOpen(const eng::Animation* anim, const std::string& ambient, const std::string& alsoOpen = {});
/// Seconds of a clip at speed 1; 0 for a missing clip.
float length(const eng::Animation* anim, const std::string& clip);
/// Plays a clip from its start at a speed; a missing clip is skipped.
void play(eng::Animation* anim, const std::string& clip, float speed = 1.f);
/// Plays a sound as the source's main clip.
void playSound(eng::AudioSource* src, const std::shared_ptr<eng::AudioClip>& clip, float pitch = 1.f,
               bool loop = false);
/// 0.9 + 0.1 × a uniform draw: the shot-to-shot pitch spread.
float shotPitch();
/// Moves a camera's field of view toward a target by linear interpolation with factor 2 × frame time.
void easeFov(eng::Camera* cam, float target);
/// The jolt back of a shot: 1 to 5 cm on the local z.
void kick(eng::Object& weapon);
/// Local pose step: position toward `target` by at most 2 m/s, rotation toward Euler `wanted` (factor 6 ×
/// dt).
void movePose(eng::Object& weapon, const eng::Vec3& target);
void turnPose(eng::Object& weapon, const eng::Vec3& wanted);

/// The refill after half a reload: the magazine fills from the spare stock; what was left in it is dropped.
void refill(int& currentammo, int clipSize, int& ammo);
void refill(float& currentammo, float clipSize, float& ammo);

/// Plays the particles under `particles`, spins `muzzle` at random about z, shows it for 0.05 s.
eng::Routine flashthemuzzle(eng::Ref<eng::Object> muzzle, eng::Ref<eng::Object> particles);
/// After `wait`, a case from `shellTemplate` at `at`; a frame later it is flung out of the port.
eng::Routine ejectshell(float wait, std::string shellTemplate, eng::Ref<eng::Object> at,
                        eng::Ref<eng::Object> weapon);
/// After `wait`, a grenade at the weapon-relative `offset`; a frame later it is thrown with `throwforce`.
eng::Routine throwprojectile(float wait, std::string grenadeTemplate, eng::Ref<eng::Object> weapon,
                             eng::Vec3 offset, float throwforce);
/// Hides the magazine model for `wait` seconds.
eng::Routine deactivateShell(eng::Ref<eng::Object> clipShell, float wait);

} // namespace gunhandling
