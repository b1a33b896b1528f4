#include "game/level/UnlockWeapons.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/level/StoreKeys.h"

void UnlockWeapons::onFrame() {
    eng::Transform* parent = transform().parent();
    const std::string panel = parent ? parent->object().name() : std::string();
    const std::string owned = eng::PreferenceStore::getString(panel, "locked");
    // The two lines go to the log when the ownership changes, not every frame.
    if (owned != logged_) {
        eng::Log::info("UnlockGunis" + owned);
        eng::Log::info("UnlockGunNameis" + panel);
        logged_ = owned;
    }
    if (owned != game::keys::Unlocked) return;
    if (auto* own = getComponent<eng::Button>()) own->interactable = false;
    if (eng::Object* s = select.get())
        if (auto* b = s->getComponent<eng::Button>()) b->interactable = true;
    if (auto* img = getComponent<eng::UIImage>()) img->setEnabled(false);
    // Its label goes with it: the select button below is what shows.
    for (eng::Transform* c : transform().children())
        if (auto* label = c->object().getComponent<eng::Text>()) label->setEnabled(false);
}
