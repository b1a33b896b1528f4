/*
 * Leaves the countdown to the scene, so no timer is kept.
 */
#include "game/utilities/destroyafter1.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

void destroyafter1::onStart() { scene().destroy(object(), kDelay); }
