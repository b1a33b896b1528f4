/*
 * Applies Speed without frame time, so turning follows the frame rate.
 */
#include "game/utilities/Ovik_rotation.h"

#include "engine/core/Object.h"

void Ovik_rotation::onFrame() { transform().rotate(Speed, eng::Space::Self); }
