/*
 * Frees the menu's cached GPU copies when its object is destroyed.
 */
#include "game/content/MenuCacheRelease.h"

#include "game/content/MenuScene.h"

void MenuCacheRelease::onDestroy() { game::menu::releaseGpuCopies(); }
