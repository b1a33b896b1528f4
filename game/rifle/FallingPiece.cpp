/*
 * Integrates the piece's flight itself each frame: gravity changes the velocity first, and the new
 * velocity then moves it.
 */
#include "game/rifle/FallingPiece.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

void FallingPiece::onStart() { scene().destroy(object(), lifeSeconds); }

void FallingPiece::onFrame() {
    const float dt = eng::Time::deltaTime();
    velocity += eng::Physics::gravity() * dt;
    transform().setPosition(transform().position() + velocity * dt);
    transform().rotate(spin * dt, eng::Space::Self);
}
