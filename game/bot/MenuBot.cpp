#include "game/bot/MenuBot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/DemoAdService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/content/MenuPanels.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/SliderMenu.h"
#include "game/level/StoreKeys.h"

#include <string>

void MenuBot::press(eng::Object& o, const char* what) {
    if (!tapper_.tap(o)) return;
    eng::Log::infof("Menu bot: pressed {}", what);
    wait_ = framesBetweenTaps;
}

void MenuBot::onFrame() {
    if (tapper_.busy()) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (eng::Object* close = ScreenTapper::findActive(scene(), eng::DemoAdService::kCloseName)) {
        press(*close, "the advert's close button");
        return;
    }
    if (ScreenTapper::findActive(scene(), eng::DemoAdService::kRewardedName)) return;
    MenuManager* m = MenuManager::Instance;
    if (!m) {
        // The splash: a tap opens the menu.
        if (eng::Object* title = ScreenTapper::findActive(scene(), "Title")) press(*title, "the splash");
        return;
    }
    inMenu();
}

bool MenuBot::inMenu() {
    MenuManager& m = *MenuManager::Instance;
    auto shown = [](const eng::Ref<eng::Object>& r) { return r && r->activeInHierarchy(); };
    if (shown(m.LoadingPanel)) return false; // the bar runs on its own

    if (shown(m.levelSelectionPanel)) {
        int highest = 0;
        for (size_t i = 0; i < m.levelsbut.size(); ++i)
            if (m.levelsbut[i] && m.levelsbut[i]->interactable) highest = int(i) + 1;
        if (highest == 0) return false;
        auto* slider = m.levelSelectionPanel->getComponent<SliderMenu>();
        const int centred = slider ? slider->centred() + 1 : highest;
        if (centred != highest) {
            const char* arrow = centred < highest ? game::menu::kNextSlide : game::menu::kPreviousSlide;
            if (eng::Object* b = ScreenTapper::findActive(scene(), arrow)) press(*b, "a carousel arrow");
            return true;
        }
        if (eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 0) != highest || !m.gohunt ||
            !m.gohunt->interactable) {
            press(m.levelsbut[size_t(highest - 1)]->object(), "the highest unlocked level");
            return true;
        }
        press(m.gohunt->object(), "GO HUNT");
        return true;
    }

    if (shown(m.weaponsPanel)) {
        for (auto& spec : m.gunsspecs) {
            if (!shown(spec)) continue;
            for (eng::Transform* t : spec->transform().children()) {
                eng::Object& o = t->object();
                auto* b = o.getComponent<eng::Button>();
                if (o.name() == game::menu::kSelectButton && b && b->interactable) {
                    press(o, "CHOOSE");
                    return true;
                }
            }
            for (eng::Transform* t : spec->transform().children())
                if (t->object().name() == "Next") {
                    press(t->object(), "the next rifle");
                    return true;
                }
        }
        return false;
    }

    if (shown(m.mainMenuPanel))
        if (eng::Object* play = ScreenTapper::findActive(scene(), game::menu::kPlayButton)) {
            press(*play, "PLAY");
            return true;
        }
    return false;
}
