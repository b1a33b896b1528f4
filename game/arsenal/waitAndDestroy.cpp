/*
 * Asks the scene at creation to destroy the object later.
 */
#include "game/arsenal/waitAndDestroy.h"

#include "engine/core/Engine.h"

void waitAndDestroy::onCreate() { scene().destroy(object(), waitTime); }
