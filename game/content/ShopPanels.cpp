/*
 * Builds the rifle customisation shop and the coin store as hidden panels over the rifle panel,
 * and stores them in the menu, which opens and closes them. Every button is connected through one
 * helper that passes a press to the menu and to the customisation component, if there is one. The
 * component must already be attached to the menu when the panels are built, as buildShowroom does,
 * because the buy buttons are entered in its list here. The positions of highlights and buy
 * buttons in their lists carry meaning, so creation order matters.
 */
#include "game/content/ShopPanels.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/HudKit.h"
#include "game/content/MenuPanels.h"
#include "game/frontend/MenuManager.h"
#include "game/rifle/flowObject.h"

#include <array>
#include <functional>
#include <string>

namespace game::menu {
namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec4;
using namespace hud::kit;

const Vec4 kDark{0.2f, 0.22f, 0.2f, 1.f};
const Vec4 kGlow{0.98f, 0.82f, 0.35f, 1.f};

// Presses reach the menu and, when it is there, its customisation component.
void on(eng::Button& b, MenuManager& m, std::function<void(MenuManager&, flowObject*)> f) {
    eng::Ref<MenuManager> ref(&m);
    // The menu is held by a checked reference, so a press after it is gone does nothing. The
    // component is looked up at each press, not when the button is built, so handlers have to
    // accept null for it.
    b.onClick.add([ref, f] {
        if (auto* x = ref.get()) f(*x, x->flowobj.get());
    });
}

eng::Button& btn(eng::Scene& s, Object& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& label, const Vec4& fill = kDark) {
    return *button(s, parent, name, anchor, pos, size, label, fill).getComponent<eng::Button>();
}

} // namespace

void buildShopPanels(eng::Scene& s, Object& weaponsPanel, MenuManager& m) {
    // The backdrop takes the presses meant for the rifle panel below; its middle stays clear for the rifle.
    Object& back = element(s, weaponsPanel, "updatepanelback", Vec2(0.5f), Vec2(0), Vec2(900, 560));
    image(back, Vec4(0, 0, 0, 0.01f), true);
    // The rifle panel's own strip along the bottom is covered while customising.
    image(element(s, back, "Foot", Vec2(0.5f, 0.f), Vec2(0, 40), Vec2(900, 80)),
          Vec4(0.07f, 0.09f, 0.08f, 0.97f));
    Object& band = element(s, back, "Title", Vec2(0.5f, 1.f), Vec2(-125, -45), Vec2(650, 90));
    image(band, Vec4(0.07f, 0.09f, 0.08f, 0.95f));
    text(element(s, band, "Text", Vec2(0.5f), Vec2(0), Vec2(600, 60)), "CUSTOMISE", 40,
         eng::TextAlign::MiddleCenter, kAccent);
    back.setActive(false);
    m.updatepanelback = &back;

    // The panel is a sibling of the backdrop, not its child, so hiding one does not hide the
    // other; the menu keeps a reference to each.
    Object& p = element(s, weaponsPanel, "updatepanel", Vec2(0.5f), Vec2(0), Vec2(900, 560));
    m.updatepanel = &p;
    Object& column = element(s, p, "Categories", Vec2(0.f, 0.5f), Vec2(95, -20), Vec2(170, 420));
    image(column, Vec4(0, 0, 0, 0.55f));
    struct Category {
        const char* name;
        const char* label;
        std::function<void(MenuManager&, flowObject*)> press;
    };
    // The order here is more than layout: the first four entries get a highlight and the last gets
    // the accent colour, both chosen by index. Handlers call the menu first and then the
    // component, when present.
    const std::array<Category, 7> categories = {{
        {"MuzzleButton", "MUZZLE",
         [](MenuManager& x, flowObject* f) {
             x.muzzleupdate();
             if (f) f->setboolsilencer(true);
         }},
        {"BodyButton", "FINISH",
         [](MenuManager& x, flowObject* f) {
             x.bodyupdate();
             if (f) f->setboolbody(true);
         }},
        {kScopeCategory, "SCOPE",
         [](MenuManager& x, flowObject* f) {
             x.scopeupdate();
             if (f) f->setboolscope(true);
         }},
        {"InfraredButton", "INFRARED",
         [](MenuManager& x, flowObject* f) {
             x.infaredupdate();
             if (f) f->setboolinfared();
         }},
        {"UpgradeButton", "ALL PARTS",
         [](MenuManager& x, flowObject* f) {
             x.upgateweponbut();
             if (f) f->setdefault();
         }},
        {"BackButton", "OVERVIEW", [](MenuManager& x, flowObject*) { x.backbuttfromupgratde(); }},
        {kShopDone, "DONE", [](MenuManager& x, flowObject*) { x.CloseShop(); }},
    }};
    for (size_t i = 0; i < categories.size(); ++i) {
        // Rows step down from 175 to -173, so the last button ends at -196, inside the column's
        // lower edge at -210.
        const float y = 175.f - 58.f * float(i);
        if (i < 4) {
            // The highlight behind the selected category.
            Object& glow = element(s, column, "Highlight", Vec2(0.5f), Vec2(0, y), Vec2(160, 56));
            image(glow, kGlow);
            glow.setActive(false);
            // The list ends up in the order muzzle, finish, scope, infrared, and the menu has to
            // index it that way.
            m.insidebuttonimagwa.emplace_back(&glow);
        }
        eng::Button& b = btn(s, column, categories[i].name, Vec2(0.5f), Vec2(0, y), Vec2(150, 46),
                             categories[i].label, i == 6 ? kAccent : kDark);
        on(b, m, categories[i].press);
    }
    Object& note = element(s, p, "InfraredNote", Vec2(0.5f, 0.f), Vec2(90, 140), Vec2(600, 30));
    text(note, "Infrared comes free with every rifle: switch it on in the hunt.", 18,
         eng::TextAlign::MiddleCenter);

    // The three buy buttons, and the fourth the shop keeps hidden.
    flowObject* shop = m.flowobj.get();
    // This order sets each button's index in gunonebuybtn: scope 0, muzzle 1, finish 2, hidden
    // button 3. It differs from the category order above, so the two indexes cannot be swapped.
    // Prices are written into the labels once, at build time.
    const std::array<std::pair<const char*, std::string>, 4> buys = {
        {{kBuyScope, "NEXT SCOPE  " + std::to_string(flowObject::kScopePrice)},
         {kBuyMuzzle, "NEXT MUZZLE  " + std::to_string(flowObject::kMuzzlePrice)},
         {kBuyBody, "NEXT FINISH  " + std::to_string(flowObject::kBodyPrice)},
         {"BuyAll", "BUY"}}};
    for (size_t i = 0; i < buys.size(); ++i) {
        eng::Button& b =
            btn(s, p, buys[i].first, Vec2(0.5f, 0.f), Vec2(90, 75), Vec2(300, 64), buys[i].second, kAccent);
        // The index is captured by value because the handler outlives the loop. The click sounds
        // even without a component, and index 3 does nothing beyond the sound.
        on(b, m, [i](MenuManager& x, flowObject* f) {
            x.SoundFunc();
            if (!f) return;
            if (i == 0) f->buyscope();
            if (i == 1) f->buymuzzle();
            if (i == 2) f->buybody();
        });
        // All four buttons occupy the same place, so they start hidden and at most one should be
        // shown at a time.
        b.object().setActive(false);
        // Without a component at build time, the buttons still exist but are not entered in any
        // list that could show them.
        if (shop) shop->gunonebuybtn.emplace_back(&b.object());
    }
    p.setActive(false);

    // The coin store: where coins come from besides the hunts.
    Object& store = element(s, weaponsPanel, "storepanel", Vec2(0.5f), Vec2(0), Vec2(900, 560));
    // The nearly opaque image covers the rifle panel and takes presses that would otherwise reach
    // the controls beneath.
    image(store, Vec4(0.07f, 0.09f, 0.08f, 0.97f), true);
    text(element(s, store, "Title", Vec2(0.5f, 1.f), Vec2(0, -45), Vec2(600, 60)), "GET COINS", 42,
         eng::TextAlign::MiddleCenter, kAccent);
    text(element(s, store, "Offer", Vec2(0.5f), Vec2(0, 90), Vec2(800, 80)),
         "Every hunt you win pays 500 coins. A video watched to the end pays 500, and the bonus pays 1000 "
         "once a day.",
         24, eng::TextAlign::MiddleCenter);
    on(btn(s, store, "StoreVideo", Vec2(0.5f), Vec2(-160, -20), Vec2(280, 70), "WATCH  +500", kAccent), m,
       [](MenuManager& x, flowObject*) { x.show_Rewarded_Video_AD(kRewardedPlacement); });
    on(btn(s, store, "StoreBonus", Vec2(0.5f), Vec2(160, -20), Vec2(280, 70), "DAILY BONUS"), m,
       [](MenuManager& x, flowObject*) { x.BonusButton(); });
    // Uses the same menu call as the shop's DONE button, so CloseShop has to handle both panels.
    on(btn(s, store, "StoreClose", Vec2(0.5f, 0.f), Vec2(0, 60), Vec2(200, 60), "CLOSE"), m,
       [](MenuManager& x, flowObject*) { x.CloseShop(); });
    store.setActive(false);
    m.storepanel = &store;
}

} // namespace game::menu
