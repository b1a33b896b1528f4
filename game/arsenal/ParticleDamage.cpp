/*
 * Passes each particle hit on as a fixed amount of damage.
 */
#include "game/arsenal/ParticleDamage.h"

#include "engine/core/Object.h"
#include "game/arsenal/KitMessages.h"

void ParticleDamage::onParticleHit(eng::Object& other) { other.sendMessageUpwards(kit::kDamage, damage); }
