/*
 * Each free frame picks at most one button from what is on screen and taps it, so the bot has no
 * step list and recovers its place from the active panels and stored preferences. Adverts are
 * handled first, then the splash, then the menu, where the level map is checked before the rifle
 * panel, the daily bonus and play. Taps go through the shared tapper, and a frame countdown after
 * each one lets panels move before the screen is read again. Two flags carry memory between
 * frames: one for the closed bonus panel, one for a refused purchase.
 */
#include "game/bot/MenuBot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/services/DemoAdService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/MenuPanels.h"
#include "game/content/ShopPanels.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/SliderMenu.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/flowObject.h"

#include <string>

void MenuBot::press(eng::Object& o, const char* what) {
    // The pause starts only when the tapper accepts the tap; a refused tap leaves the countdown at
    // zero, so the next free frame chooses again.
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
    // This must come before the menu checks, because an advert covers the buttons they would
    // press.
    if (eng::Object* close = ScreenTapper::findActive(scene(), eng::DemoAdService::kCloseName)) {
        press(*close, "the advert's close button");
        return;
    }
    // A rewarded advert that shows no close button yet is waited out, with no tap at all.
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
        // The last interactable button wins, counted from 1: with indexes 0 to 2 interactable,
        // highest is 3. Zero means no level can be picked yet.
        for (size_t i = 0; i < m.levelsbut.size(); ++i)
            if (m.levelsbut[i] && m.levelsbut[i]->interactable) highest = int(i) + 1;
        if (highest == 0) return false;
        auto* slider = m.levelSelectionPanel->getComponent<SliderMenu>();
        // The slider counts from 0, the levels from 1. Without a slider, the highest level counts
        // as centred and paging is skipped.
        const int centred = slider ? slider->centred() + 1 : highest;
        if (centred != highest) {
            const char* arrow = centred < highest ? game::menu::kNextSlide : game::menu::kPreviousSlide;
            if (eng::Object* b = ScreenTapper::findActive(scene(), arrow)) press(*b, "a carousel arrow");
            return true;
        }
        // Two passes are needed: the level is tapped until the stored choice equals the highest
        // level and GO HUNT is enabled, and only then is GO HUNT pressed.
        if (eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 0) != highest || !m.gohunt ||
            !m.gohunt->interactable) {
            press(m.levelsbut[size_t(highest - 1)]->object(), "the highest unlocked level");
            return true;
        }
        press(m.gohunt->object(), "GO HUNT");
        return true;
    }

    if (shown(m.weaponsPanel)) return inRiflePanel();

    // The daily bonus, once a day: open the bonus panel, claim, close it again.
    const bool bonusReady = m.dailyBonusButton && eng::PreferenceStore::getInt(game::keys::BonusDate, 0) !=
                                                      game::keys::calendarDay();
    if (shown(m.BonusPanel) && !bonusClosed_) {
        // The same panel gets two visits: the claim button while today's date isn't stored, then
        // the close button once it is.
        eng::Object* b = bonusReady ? ScreenTapper::findActive(scene(), game::menu::kDailyBonus)
                                    : ScreenTapper::findActive(scene(), "CloseBonus");
        if (b) press(*b, bonusReady ? "DAILY BONUS" : "CLOSE");
        if (b && !bonusReady) {
            bonusClosed_ = true;
            // Set after press(), so this longer pause replaces the usual one.
            wait_ = kPanelSlideFrames;
        }
        return b != nullptr;
    }
    if (shown(m.mainMenuPanel) && bonusReady && !bonusClosed_)
        if (eng::Object* bonus = ScreenTapper::findActive(scene(), "BonusButton")) {
            press(*bonus, "BONUS");
            wait_ = kPanelSlideFrames;
            return true;
        }

    if (shown(m.mainMenuPanel))
        if (eng::Object* play = ScreenTapper::findActive(scene(), game::menu::kPlayButton)) {
            press(*play, "PLAY");
            return true;
        }
    return false;
}

namespace {

// The number on a button's label ("1500"), or -1.
int labelNumber(const eng::Object& button) {
    // The first child with a text decides the result. std::stoi throws on a label that doesn't
    // start with a number or overflows, and both end as -1.
    for (eng::Transform* t : button.transform().children())
        if (auto* text = t->object().getComponent<eng::Text>()) {
            try {
                return std::stoi(text->text);
            } catch (...) {
                return -1;
            }
        }
    return -1;
}

} // namespace

// The rifle panel: buy rifle 2 once the coins cover its price, dress it with one scope step from what is
// left, and take it to the hunt; until then hunt with what is owned. One refused purchase shows the message
// once.
bool MenuBot::inRiflePanel() {
    MenuManager& m = *MenuManager::Instance;
    const eng::Scene& sc = scene();
    auto shown = [](const eng::Ref<eng::Object>& r) { return r && r->activeInHierarchy(); };
    using eng::PreferenceStore;
    namespace keys = game::keys;
    namespace menu = game::menu;
    const int coins = PreferenceStore::getInt(keys::Coins, 0);
    // True only when the goal rifle is owned, is the chosen one, has no scope step and the coins
    // cover one; it turns false once any of these changes, which sends the upgrade panel to DONE.
    const bool wantsScope = keys::isOwned(kGoalRifle) &&
                            PreferenceStore::getInt(keys::Sniper, 1) == kGoalRifle &&
                            PreferenceStore::getInt(keys::attachmentKey(keys::Scope, kGoalRifle), 0) == 0 &&
                            coins >= flowObject::kScopePrice;

    if (shown(m.storepanel)) {
        if (eng::Object* b = ScreenTapper::findActive(sc, menu::kShopDone)) press(*b, "DONE");
        return true;
    }
    if (shown(m.updatepanel)) {
        eng::Object* next = nullptr;
        const char* what = "DONE";
        if (wantsScope) {
            // The buy button shows only with its category open, so when it isn't found the
            // category is tapped first and the purchase follows on a later pass.
            next = ScreenTapper::findActive(sc, menu::kBuyScope);
            what = "the next scope";
            if (!next) {
                next = ScreenTapper::findActive(sc, menu::kScopeCategory);
                what = "SCOPE";
            }
        }
        if (!next) {
            next = ScreenTapper::findActive(sc, menu::kShopDone);
            what = "DONE";
        }
        if (next) press(*next, what);
        return next != nullptr;
    }

    // Counted from 1 like the rifle numbers; 0 means no rifle panel is active.
    int on = 0; // the rifle on show
    for (size_t i = 0; i < m.gunsspecs.size(); ++i)
        if (shown(m.gunsspecs[i])) on = int(i) + 1;
    if (on == 0) return false;
    auto pressNamed = [&](const char* name, const char* what) {
        eng::Object* b = ScreenTapper::findActive(sc, name);
        auto* button = b ? b->getComponent<eng::Button>() : nullptr;
        // A disabled button counts as absent, so the caller falls through to its next choice.
        if (!button || !button->interactable) return false;
        press(*b, what);
        return true;
    };

    int target = kGoalRifle;
    if (!keys::isOwned(kGoalRifle)) {
        // The price as the rifle's buy button shows it.
        eng::Object* buy = nullptr;
        // The children are searched whether or not this rifle is on show, so the price is known
        // before paging to it.
        if (size_t(kGoalRifle - 1) < m.gunsspecs.size() && m.gunsspecs[size_t(kGoalRifle - 1)])
            for (eng::Transform* t : m.gunsspecs[size_t(kGoalRifle - 1)]->transform().children())
                if (t->object().name() == menu::kBuyButton) buy = &t->object();
        const int price = buy ? labelNumber(*buy) : -1;
        // With a price of 1500 and 900 coins, the first pass keeps rifle 2 as target, pages to it
        // and presses BUY once; that sets triedTooPoor_, and later passes settle for rifle 1. An
        // unreadable price does so at once.
        if (!buy || price < 0 || (coins < price && triedTooPoor_)) {
            target = 1; // not yet: hunt with the first rifle
        } else if (on == kGoalRifle && buy->activeInHierarchy()) {
            triedTooPoor_ = triedTooPoor_ || coins < price;
            eng::Log::infof("Menu bot: rifle {} costs {}, {} coins", kGoalRifle, price, coins);
            press(*buy, "BUY");
            return true;
        }
    } else if (wantsScope && on == kGoalRifle) {
        if (pressNamed(menu::kCustomiseButton, "CUSTOMISE")) return true;
    } else if (on == kGoalRifle && PreferenceStore::getInt(keys::Sniper, 1) != kGoalRifle &&
               PreferenceStore::getInt(keys::attachmentKey(keys::Scope, kGoalRifle), 0) == 0 &&
               coins >= flowObject::kScopePrice) {
        // Customising makes it the chosen rifle first.
        if (pressNamed(menu::kCustomiseButton, "CUSTOMISE")) return true;
    }
    // Any rifle other than the target falls through to the arrow, so repeated passes page until
    // the target is on show.
    if (on == target && pressNamed(menu::kSelectButton, "CHOOSE")) return true;
    if (eng::Object* next = ScreenTapper::findActive(sc, "Next")) {
        press(*next, "the next rifle");
        return true;
    }
    return false;
}
