/*
 * Reads the tag of the touched object and raises at most one shared counter per contact. The
 * collider's own object is preferred over the contact's object, and other tags are ignored.
 */
#include "game/wildlife/DeerPartsDetection.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/level/GUIManager.h"

void DeerPartsDetection::onContactEnter(const eng::Collision& c) {
    eng::Object* other = c.collider ? &c.collider->object() : c.object;
    if (!other) return;
    const std::string& tag = other->tag();
    if (tag == "head") {
        ++GUIManager::headShotCount;
        eng::Log::info("Headshot");
    } else if (tag == "Lungs") {
        ++GUIManager::lungsShotCount;
    } else if (tag == "Heart") {
        ++GUIManager::heartShotCount;
    }
}
