/*
 * Plays the impact sound, then leaves the rest to the base handler.
 */
#include "game/wildlife/Hit_Normal.h"

#include "engine/physics/RaycastHit.h"

void Hit_Normal::OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) {
    AddAudio(hit.point);
    Ovik_BulletHiter::OnHit(hit, bullet);
}
