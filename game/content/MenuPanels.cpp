/*
 * Builds the menu's panels under one canvas, puts handles to their parts into the MenuManager and
 * binds presses to its methods. Small helpers make the shared shapes; each build function then
 * lays out one panel and leaves it hidden, except the main panel, which stays visible. Control
 * comes back through callbacks that look the manager up by handle at press time. buildMainPanel
 * has to run before buildRiflePanel, whose Back button captures the main panel. The scene builder
 * keeps the manager's object inactive until the panels exist, so the handles are filled before it
 * is switched on.
 */
#include "game/content/MenuPanels.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/content/HudKit.h"
#include "game/content/LevelThumbnails.h"
#include "game/content/LockOverlay.h"
#include "game/content/PanelClips.h"
#include "game/content/RifleKinds.h"
#include "game/content/RifleShowroom.h"
#include "game/content/ShopPanels.h"
#include "game/frontend/GraphicsLevels.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PurchaseFadeOut.h"
#include "game/frontend/SliderMenu.h"
#include "game/level/LevelIconController.h"
#include "game/level/Loadiing.h"
#include "game/level/StoreKeys.h"
#include "game/level/UnlockWeapons.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace game::menu {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using namespace hud::kit;

const Vec4 kDark{0.2f, 0.22f, 0.2f, 1.f};

// Bars of the rifle panel, 0..1, from each rifle's tuning: power from its recoil, accuracy from its spread,
// handling from how hard it kicks the view.
struct RifleRatings {
    float power, accuracy, handling;
};
RifleRatings ratings(const rifles::Rifle& r) {
    // The floor of 0.05 keeps a sliver of bar visible (7.5 of 150 units) for the weakest tuning,
    // and the cap of 1 stops a bar from overrunning its track.
    auto unit = [](float v) { return std::clamp(v, 0.05f, 1.f); };
    // Recoil 0.03 to 0.09 spans the power bar, spread 6 down to 1 the accuracy bar, and kick 16
    // down to 4 the handling bar. A recoil of 0.06 gives 0.03 / 0.06 = 0.5, and a kick of 10 gives
    // 1 - 6 / 12 = 0.5, half a bar each.
    return {unit((r.recoil - 0.03f) / 0.06f), unit((6.f - float(r.spread)) / 5.f),
            unit(1.f - (r.kick - 4.f) / 12.f)};
}
const Vec4 kGlow{0.98f, 0.82f, 0.35f, 1.f};
// The animator flag takes its name from MenuManager, so both sides stay on one string if it is
// renamed.
constexpr const char* kPanelOff = MenuManager::kPanelOffBool;

// Runs an operation of the menu controller when the button is pressed (nothing once the menu is gone).
void on(eng::Button& b, MenuManager& m, std::function<void(MenuManager&)> f) {
    // The callback keeps a handle and its own copy of f, so neither the reference m nor the
    // caller's lambda has to outlive this call.
    eng::Ref<MenuManager> ref(&m);
    b.onClick.add([ref, f] {
        if (auto* x = ref.get()) f(*x);
    });
}

// Returns the component and not the object, because callers bind clicks and set interactable on
// it. button() has to return an object that already carries a Button.
eng::Button& btn(Scene& s, Object& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& label, const Vec4& fill = kDark) {
    return *button(s, parent, name, anchor, pos, size, label, fill).getComponent<eng::Button>();
}

// Centres a titled panel on the canvas. The title leaves 20 units free at each side, so a 900-wide
// panel gets an 860-wide title. The panel comes back active; callers hide it once its content is
// in place.
Object& panel(Scene& s, Object& canvas, const char* name, const char* title, Vec2 size) {
    Object& p = element(s, canvas, name, Vec2(0.5f), Vec2(0), size);
    image(p, kPanel, true);
    Object& t = element(s, p, "Title", Vec2(0.5f, 1.f), Vec2(0, -45), Vec2(size.x - 40, 60));
    text(t, title, 42, eng::TextAlign::MiddleCenter, kAccent);
    return p;
}

// Returns only the number's Text, which callers store in the manager; the box and its label need
// no handle. The count reads 0 until a balance is written to it.
eng::Text& coinText(Scene& s, Object& parent, Vec2 anchor, Vec2 pos) {
    Object& box = element(s, parent, "CoinBox", anchor, pos, Vec2(220, 50));
    image(box, Vec4(0, 0, 0, 0.45f));
    Object& label = element(s, box, "CoinLabel", Vec2(0.f, 0.5f), Vec2(50, 0), Vec2(90, 40));
    text(label, "COINS", 20, eng::TextAlign::MiddleCenter, kInk);
    Object& value = element(s, box, "Coins", Vec2(1.f, 0.5f), Vec2(-60, 0), Vec2(110, 40));
    return text(value, "0", 28, eng::TextAlign::MiddleCenter, kAccent);
}

// An indicator: a highlight frame behind a choice, hidden until the menu shows it.
Object& indicator(Scene& s, Object& parent, const char* name, Vec2 pos, Vec2 size) {
    // The frame shares the button's centre and is 12 larger in both directions, so 6 units show on
    // each side: a 170 by 60 button gets a 182 by 72 frame. Callers create it before the button,
    // which then draws over it.
    Object& o = element(s, parent, name, Vec2(0.5f), pos, size + Vec2(12));
    image(o, kGlow);
    o.setActive(false);
    return o;
}

// The settings and bonus panels slide up into view while "PauseMenuOff" is false and away when it is true.
void addSlide(Object& p) {
    // The away point lies wholly below the 720-unit-high layout: the settings panel, 470 tall, has
    // its top edge at -760 + 235 = -525, while the layout ends at -360.
    const Vec3 shown(0, 0, 0), away(0, -760, 0);
    p.transform().setLocalPosition(away);
    auto& anim = p.addComponent<eng::Animator>();
    // Starts true to agree with the away position set above, so the panel waits below until the
    // flag turns false.
    anim.addBool(kPanelOff, true);
    anim.addState("Away", PanelClips::slide("Away", away, away, 0.01f), false);
    anim.addState("SlideIn", PanelClips::slide("SlideIn", away, shown, 0.35f), false);
    anim.addState("SlideOut", PanelClips::slide("SlideOut", shown, away, 0.35f), false);
    anim.setDefaultState("Away");
    anim.addTransition("Away", "SlideIn", {eng::Animator::Condition::isFalse(kPanelOff)}, 0.f);
    // No transition leads back to Away, so after a close the animator rests in SlideOut. Without
    // this link the panel could not slide in again from there.
    anim.addTransition("SlideOut", "SlideIn", {eng::Animator::Condition::isFalse(kPanelOff)}, 0.f);
    anim.addTransition("SlideIn", "SlideOut", {eng::Animator::Condition::isTrue(kPanelOff)}, 0.f);
}

} // namespace

void buildMainPanel(Scene& s, Object& canvas, MenuManager& m) {
    Object& p = element(s, canvas, "MainMenuPanel", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    // buildRiflePanel reads this handle for its Back button.
    m.mainMenuPanel = &p;
    Object& title = element(s, p, "Title", Vec2(0.5f, 1.f), Vec2(0, -110), Vec2(1000, 130));
    text(title, "LONGSHOT", 110, eng::TextAlign::MiddleCenter, kAccent);
    Object& sub = element(s, p, "Subtitle", Vec2(0.5f, 1.f), Vec2(0, -190), Vec2(1000, 40));
    text(sub, "a wildlife hunting game", 28, eng::TextAlign::MiddleCenter);
    m.coins = &coinText(s, p, Vec2(1.f, 1.f), Vec2(-140, -45));

    // Buttons hang from the column's top centre, so y counts down from there. The paired buttons,
    // 176 wide at x -92 and 92, leave a gap of 8 and reach out to 180, flush with the 360-wide
    // PLAY button.
    Object& column = element(s, p, "Buttons", Vec2(0.5f), Vec2(0, -70), Vec2(420, 420));
    on(btn(s, column, kPlayButton, Vec2(0.5f, 1.f), Vec2(0, -40), Vec2(360, 72), "PLAY", kAccent), m,
       [](MenuManager& x) { x.Play(); });
    on(btn(s, column, "SettingsButton", Vec2(0.5f, 1.f), Vec2(-92, -125), Vec2(176, 62), "SETTINGS"), m,
       [](MenuManager& x) { x.Settings(); });
    on(btn(s, column, "BonusButton", Vec2(0.5f, 1.f), Vec2(92, -125), Vec2(176, 62), "BONUS"), m,
       [](MenuManager& x) { x.BonusButton(); });
    on(btn(s, column, "MoreGamesButton", Vec2(0.5f, 1.f), Vec2(-92, -200), Vec2(176, 62), "MORE GAMES"), m,
       [](MenuManager& x) { x.MoreGamesPanal(); });
    on(btn(s, column, "RateButton", Vec2(0.5f, 1.f), Vec2(92, -200), Vec2(176, 62), "RATE US"), m,
       [](MenuManager& x) { x.RateUs(); });
    // The weapon range: shown by the menu only when the game has a range scene.
    eng::Button& range =
        btn(s, column, "WeaponRangeButton", Vec2(0.5f, 1.f), Vec2(0, -275), Vec2(360, 62), "WEAPON RANGE");
    on(range, m, [](MenuManager& x) { x.WeaponRange(); });
    // QUIT has a fixed place below, so a hidden range button leaves a gap and does not move it.
    range.object().setActive(false);
    m.rangeButton = &range.object();
    on(btn(s, column, "QuitButton", Vec2(0.5f, 1.f), Vec2(0, -350), Vec2(200, 56), "QUIT"), m,
       [](MenuManager& x) { x.Quit(); });
}

void buildRiflePanel(Scene& s, Object& canvas, MenuManager& m) {
    buildShowroom(s, m);
    Object& p = panel(s, canvas, "WeaponsPanel", "RIFLES", Vec2(900, 560));
    // Lighter than the other panels: the rifle models show through it.
    if (auto* img = p.getComponent<eng::UIImage>()) img->color = Vec4(0.07f, 0.09f, 0.08f, 0.35f);
    m.weaponsPanel = &p;
    m.textiiii = &coinText(s, p, Vec2(1.f, 1.f), Vec2(-130, -45));
    Object& statsPanels = element(s, p, "StatsPanels", Vec2(0.5f), Vec2(0, 10), Vec2(860, 330));
    // Keeps the cards for the second loop, since Next and Previous link to cards that may not
    // exist yet during the first.
    std::array<Object*, 4> panels{};
    // k is the rifle's number, 1 to 4, as used for the card's name, the ownership check and the
    // manager's calls. Arrays are read at k - 1.
    for (int k = 1; k <= 4; ++k) {
        // Each rifle's stats panel is named with its number: its ownership key.
        Object& card =
            element(s, statsPanels, std::to_string(k).c_str(), Vec2(0.5f), Vec2(0), Vec2(860, 330));
        const auto& r = rifles::kAll[size_t(k - 1)];
        Object& column = element(s, card, "Column", Vec2(1.f, 0.5f), Vec2(-190, 0), Vec2(300, 330));
        image(column, Vec4(0, 0, 0, 0.55f));
        text(element(s, column, "Name", Vec2(0.5f, 1.f), Vec2(0, -30), Vec2(280, 50)), std::string(r.name),
             40, eng::TextAlign::MiddleCenter, kInk);
        text(element(s, column, "Facts", Vec2(0.5f, 1.f), Vec2(0, -72), Vec2(290, 30)),
             std::string(r.semiAuto ? "Semi-auto" : "Bolt action") + ", " + std::to_string(r.zoomFov.size()) +
                 (r.zoomFov.size() == 1 ? " zoom, " : " zooms, ") + std::to_string(r.clipSize) + " rounds",
             17, eng::TextAlign::MiddleCenter);
        const RifleRatings rating = ratings(r);
        const std::array<std::pair<const char*, float>, 3> bars = {
            {{"POWER", rating.power}, {"ACCURACY", rating.accuracy}, {"HANDLING", rating.handling}}};
        for (size_t b = 0; b < bars.size(); ++b) {
            // Rows are 28 apart: y is -105, -133 and -161.
            const float y = -105.f - 28.f * float(b);
            text(element(s, column, bars[b].first, Vec2(0.f, 1.f), Vec2(65, y), Vec2(110, 24)), bars[b].first,
                 16, eng::TextAlign::MiddleLeft);
            Object& track = element(s, column, "Bar", Vec2(0.f, 1.f), Vec2(200, y), Vec2(150, 12));
            image(track, Vec4(1, 1, 1, 0.15f));
            const float w = 150.f * bars[b].second;
            // Elements are placed by their centre, so moving the fill right by half its width pins
            // its left end to the track's. A rating of 0.5 gives w = 75 and a centre at 37.5.
            image(element(s, track, "Fill", Vec2(0.f, 0.5f), Vec2(w / 2, 0), Vec2(w, 12)), kAccent);
        }
        eng::Button& select =
            btn(s, column, kSelectButton, Vec2(0.5f, 0.f), Vec2(-62, 40), Vec2(150, 56), "CHOOSE", kAccent);
        // k is captured by value, because the press comes long after the loop has moved on.
        on(select, m, [k](MenuManager& x) { x.SelectWeapon(k); });
        eng::Button& custom =
            btn(s, column, kCustomiseButton, Vec2(0.5f, 0.f), Vec2(80, 40), Vec2(120, 56), "CUSTOMISE");
        // Shrinks the text to fit the 120-unit button. It takes the label to be the button's first
        // child, so it depends on the order in which button() adds children.
        if (auto* label = custom.object().transform().children().front()->object().getComponent<eng::Text>())
            label->fontSize = 18;
        on(custom, m, [k](MenuManager& x) { x.CustomiseWeapon(k); });
        // Rifle 1 costs 0 and skips this block: it has no lock, price tag or buy button, and its
        // two buttons can be pressed from the start.
        if (k > 1) {
            select.interactable = false;
            custom.interactable = false;
            // This loop adds only rifles 2 to 4 here and to GunPrices, so rifle k lands at k - 2
            // in both, but at k - 1 in gunsspecs.
            m.NextButtons.emplace_back(&custom);
            // Over the select button, on the panel named with the rifle's number, where it reads the
            // ownership.
            Object& lock = button(s, card, "Lock", Vec2(0.5f, 0.f), Vec2(178, 40), Vec2(156, 62), "LOCKED",
                                  Vec4(0.12f, 0.12f, 0.13f, 0.95f));
            // The lock hangs on the card and not on the column, so its offset has to repeat the
            // select button's place: half the card, 430, less 190 for the column, less 62, is 178.
            // Moving the column or the button means moving the lock and the buy button too.
            lock.addComponent<UnlockWeapons>().select = &select.object();
            // The price tag, and the buy button whose text is the price (on the numbered panel, its key).
            Object& tag = element(s, column, "GunPrice", Vec2(0.5f, 0.f), Vec2(0, 112), Vec2(280, 34));
            image(tag, Vec4(0.3f, 0.22f, 0.05f, 0.9f));
            text(element(s, tag, "Text", Vec2(0.5f), Vec2(0), Vec2(280, 34)),
                 "PRICE  " + std::to_string(kRiflePrices[size_t(k - 1)]) + "  COINS", 20,
                 eng::TextAlign::MiddleCenter, kAccent);
            m.GunPrices.emplace_back(&tag);
            // Created after the lock at the same place and a little wider, so it covers the lock
            // for as long as it is shown. Its own text is the bare number; the word BUY is a
            // separate child.
            eng::Button& buy = btn(s, card, kBuyButton, Vec2(0.5f, 0.f), Vec2(178, 40), Vec2(160, 62),
                                   std::to_string(kRiflePrices[size_t(k - 1)]), kAccent);
            text(element(s, buy.object(), "Caption", Vec2(0.f, 0.5f), Vec2(30, 0), Vec2(60, 40)), "BUY", 20,
                 eng::TextAlign::MiddleCenter, kInk);
            eng::Ref<eng::Button> bref(&buy);
            // BuyWeapon gets no rifle number, only the pressed button, so the button's text and
            // its numbered parent have to identify the purchase.
            on(buy, m, [bref](MenuManager& x) { x.BuyWeapon(bref.get()); });
            // This check runs once, while the menu is built, and does not follow later purchases.
            if (keys::isOwned(k)) buy.object().setActive(false);
        }
        // The four cards share one position and would overlap if shown together, so each starts
        // hidden.
        card.setActive(false);
        m.gunsspecs.emplace_back(&card);
        panels[size_t(k - 1)] = &card;
    }
    // Runs once all four cards exist. Adding 3 modulo 4 steps back by one without going negative:
    // for k = 0, next is 1 and prev is 3, so browsing wraps at both ends.
    for (int k = 0; k < 4; ++k) {
        Object* here = panels[size_t(k)];
        Object* next = panels[size_t((k + 1) % 4)];
        Object* prev = panels[size_t((k + 3) % 4)];
        eng::Ref<Object> h(here), n(next), pv(prev);
        on(btn(s, *here, "Next", Vec2(1.f, 0.5f), Vec2(-20, 0), Vec2(56, 90), ">"), m,
           [h, n](MenuManager& x) {
               // The card being left is handed over first, then the one to come; Previous keeps
               // the same order.
               x.thisWeapon(h.get());
               x.NextWeapon(n.get());
           });
        on(btn(s, *here, "Previous", Vec2(0.f, 0.5f), Vec2(20, 0), Vec2(56, 90), "<"), m,
           [h, pv](MenuManager& x) {
               x.thisWeapon(h.get());
               x.PrevWeapon(pv.get());
           });
    }
    Object& hint = element(s, p, "PnlSelectSniperMsg", Vec2(0.5f, 1.f), Vec2(0, -105), Vec2(700, 40));
    image(hint, Vec4(0.1f, 0.3f, 0.15f, 0.9f));
    Object& hintText = element(s, hint, "Text", Vec2(0.5f), Vec2(0), Vec2(680, 36));
    text(hintText, "The Ranger's quick follow-up shots suit the next hunt.", 22,
         eng::TextAlign::MiddleCenter);
    m.PnlSelectSniperMsg = &hint;

    // The two purchase messages fade out on their own once shown.
    const std::array<std::pair<const char*, const char*>, 2> messages = {
        {{"UnsuffiecentBalance", "Not enough coins: win hunts or claim your bonus."},
         {"PurchaseSuccesfully", "Purchase complete: the rifle is yours."}}};
    // Index 0 is the refusal in red and index 1 the success in green. The same index picks the
    // manager's handle, so the order of the table matters. Both messages share one spot.
    for (size_t i = 0; i < messages.size(); ++i) {
        Object& o = element(s, p, messages[i].first, Vec2(0.5f, 1.f), Vec2(0, -150), Vec2(700, 44));
        eng::Text& t = text(o, messages[i].second, 26, eng::TextAlign::MiddleCenter,
                            i == 0 ? Vec4(1.f, 0.45f, 0.35f, 1) : Vec4(0.55f, 1.f, 0.55f, 1));
        o.addComponent<PurchaseFadeOut>();
        o.setActive(false);
        (i == 0 ? m.UnsuffiecentBalance : m.PurchaseSuccesfully) = &t;
    }
    on(btn(s, p, "CoinStore", Vec2(0.f, 1.f), Vec2(225, -45), Vec2(130, 50), "+ COINS"), m,
       [](MenuManager& x) {
           x.SoundFunc();
           x.storebutoninweponpajnel();
       });
    // The settings view of the rifle panel: the sound and graphics as they stand.
    Object& strip = element(s, p, "SettingsView", Vec2(0.5f, 0.f), Vec2(0, 40), Vec2(860, 40));
    // A second coin count on this panel with a handle of its own, so a new balance has to be
    // written here as well as to textiiii.
    m.newtext = &text(element(s, strip, "Coins", Vec2(0.f, 0.5f), Vec2(70, 0), Vec2(120, 36)), "0", 22,
                      eng::TextAlign::MiddleCenter, kAccent);
    const char* musicNames[2] = {"newmusicOn", "newmusicOff"};
    const char* musicLabels[2] = {"MUSIC ON", "MUSIC OFF"};
    // Both labels lie on the same spot and start hidden; separate handles let the manager switch
    // on the one that matches the setting.
    for (int i = 0; i < 2; ++i) {
        Object& o = element(s, strip, musicNames[i], Vec2(0.5f), Vec2(-150, 0), Vec2(160, 34));
        image(o, kDark);
        text(element(s, o, "Label", Vec2(0.5f), Vec2(0), Vec2(160, 34)), musicLabels[i], 20,
             eng::TextAlign::MiddleCenter);
        o.setActive(false);
        (i == 0 ? m.newmusicOn : m.newmusicOff) = &o;
    }
    const char* graNames[3] = {"newlowgra", "newmedgra", "newhighgra"};
    const char* graLabels[3] = {"GRAPHICS LOW", "GRAPHICS MID", "GRAPHICS HIGH"};
    // The same scheme with three labels: the order low, mid, high ties the object's name, its text
    // and its handle together.
    for (int i = 0; i < 3; ++i) {
        Object& o = element(s, strip, graNames[i], Vec2(0.5f), Vec2(60, 0), Vec2(200, 34));
        image(o, kDark);
        text(element(s, o, "Label", Vec2(0.5f), Vec2(0), Vec2(200, 34)), graLabels[i], 20,
             eng::TextAlign::MiddleCenter);
        o.setActive(false);
        (i == 0 ? m.newlowgra : i == 1 ? m.newmedgra : m.newhighgra) = &o;
    }
    on(btn(s, strip, "SettingsViewButton", Vec2(1.f, 0.5f), Vec2(-70, 0), Vec2(120, 36), "VIEW"), m,
       [](MenuManager& x) { x.settingbutoninweponpajnel(); });

    // The handles are copied now, so mainMenuPanel must already be filled. If the main panel were
    // built later, Back would hide the rifles and bring nothing up in their place.
    eng::Ref<Object> main(m.mainMenuPanel.get()), weapons(&p);
    on(btn(s, p, "Back", Vec2(0.f, 1.f), Vec2(80, -45), Vec2(120, 50), "BACK"), m,
       [main, weapons](MenuManager& x) {
           x.SoundFunc();
           // The showroom is built before this panel and is not given to it, so the guns get a
           // call of their own and do not depend on the panel being hidden.
           x.HideAllGuns();
           if (auto* w = weapons.get()) w->setActive(false);
           if (auto* mm = main.get()) mm->setActive(true);
           x.Banner();
       });
    buildShopPanels(s, p, m); // over everything else of the rifle panel
    p.setActive(false);
}

void buildLevelPanel(Scene& s, Object& canvas, MenuManager& m) {
    Object& p = panel(s, canvas, "LevelSelectionPanel", "CHOOSE A HUNT", Vec2(1040, 600));
    m.levelSelectionPanel = &p;
    m.coins1 = &coinText(s, p, Vec2(1.f, 1.f), Vec2(-130, -45));

    auto& slider = p.addComponent<SliderMenu>();
    slider.Element_Width = 260.f;
    slider.Element_Height = 168.f;
    slider.Element_Margin = 15.f;
    slider.Element_Scale = 1.22f;
    slider.Transition_In = slider.Transition_Out = 0.2f;
    slider.Enable_Show_ScrollBar = true;
    // Room for three slides with a margin on both sides of each: 3 * (260 + 2 * 15) = 870. The
    // arrows sit 50 beyond the ends, at 485 from the centre; being 64 wide they reach 517, just
    // inside the panel's half width of 520.
    const float strip = 3.f * (slider.Element_Width + 2.f * slider.Element_Margin);
    Object& bg = element(s, p, "BackgroundPanel", Vec2(0.5f), Vec2(0, 25), Vec2(strip + 20, 260));
    image(bg, Vec4(0.16f, 0.2f, 0.17f, 1.f));
    slider.BackgroundPanel = &bg;
    eng::ScrollRect& view =
        eng::UIFactory::scrollView(p, "Carousel", Vec2(0.5f), Vec2(0, 25), Vec2(strip, 250), 100.f);
    // Without inertia the view adds no drift of its own after a drag ends.
    view.inertia = false;
    slider.ScrollContent = view.content;
    eng::Scrollbar& bar =
        eng::UIFactory::scrollbar(p, "ScrollBar", Vec2(0.5f), Vec2(0, -118), Vec2(strip, 14));
    // The handle takes one twelfth of the track, one share for each level, so this has to change
    // with the count in the loop below.
    bar.setSize(1.f / 12.f);
    // The view and the slider are given the same bar and the same content, so both act on one
    // scroll state.
    view.horizontalScrollbar = &bar;
    slider.HorizontalScrollBar = &bar;
    eng::Ref<SliderMenu> sref(&slider);
    view.onDragMove.add([sref](const eng::PointerEvent&) {
        if (auto* x = sref.get()) x->ContentDrag();
    });

    Object& content = view.content->object();
    // Each pass adds one entry to glowslevs, levelsbut, thumbnail, levelstext and LevelThumbnails,
    // so the lists stay in step and position i stands for level i + 1. Skipping one push would
    // shift that list for the later levels.
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i + 1);
        // The slides are all created at offset 0, and nothing here spaces them out. Their size
        // repeats Element_Width and Element_Height, so the numbers have to change together.
        Object& slide = element(s, content, ("Slide" + n).c_str(), Vec2(0.f, 0.5f), Vec2(0), Vec2(260, 168));
        // Being the first child, the glow lies behind the picture and shows only as a rim of (278
        // - 260) / 2 = 9 units.
        Object& glow = element(s, slide, "Glow", Vec2(0.5f), Vec2(0), Vec2(278, 186));
        image(glow, kGlow);
        glow.setActive(false);
        m.glowslevs.emplace_back(&glow);
        Object& pic = element(s, slide, (kLevelButton + n).c_str(), Vec2(0.5f), Vec2(0), Vec2(260, 168));
        auto& img = image(pic, Vec4(1), true);
        img.setSprite(thumbnails::of(i + 1));
        auto& b = pic.addComponent<eng::Button>();
        // Each level starts locked. LockOverlay reads this flag, so the shade stays until the
        // button is made interactable.
        b.interactable = false;
        b.colors.disabled = Vec4(0.45f, 0.45f, 0.45f, 1.f);
        on(b, m, [i](MenuManager& x) { x.PlayLevel(i + 1); });
        m.levelsbut.emplace_back(&b);
        m.thumbnail.emplace_back(&pic);
        Object& label = element(s, slide, "Label", Vec2(0.5f, 1.f), Vec2(0, -18), Vec2(200, 32));
        image(label, Vec4(0, 0, 0, 0.6f));
        auto& lt = text(element(s, label, "Text", Vec2(0.5f), Vec2(0), Vec2(200, 32)), "LEVEL " + n, 22,
                        eng::TextAlign::MiddleCenter, kInk);
        // The label's text is the entry the menu shows; its dark backing stays.
        m.levelstext.emplace_back(&lt);
        lt.object().setActive(false);
        // Added after the picture and the label, so the shade lies over both.
        Object& lock = element(s, slide, "Lock", Vec2(0.5f), Vec2(0), Vec2(260, 168));
        image(lock, Vec4(0.05f, 0.05f, 0.06f, 0.55f));
        text(element(s, lock, "Text", Vec2(0.5f), Vec2(0), Vec2(240, 60)), "LOCKED  " + n, 30,
             eng::TextAlign::MiddleCenter, Vec4(0.85f, 0.85f, 0.85f, 1));
        // The watcher sits on the slide and not on the lock it switches. Turning the lock off
        // therefore leaves the watcher's own object active, and it can bring the lock back.
        auto& lo = slide.addComponent<LockOverlay>();
        lo.button = &b;
        lo.lock = &lock;
        slider.LevelThumbnails.emplace_back(&slide);
    }

    // The manager argument is unused, but on() still ties the arrow to it: a press does nothing
    // once the manager or the slider is gone.
    on(btn(s, p, kPreviousSlide, Vec2(0.5f), Vec2(-strip / 2 - 50, 25), Vec2(64, 110), "<"), m,
       [sref](MenuManager&) {
           if (auto* x = sref.get()) x->PreviousButton();
       });
    on(btn(s, p, kNextSlide, Vec2(0.5f), Vec2(strip / 2 + 50, 25), Vec2(64, 110), ">"), m,
       [sref](MenuManager&) {
           if (auto* x = sref.get()) x->NextButton();
       });
    eng::Button& go = btn(s, p, kGoHunt, Vec2(0.5f, 0.f), Vec2(0, 65), Vec2(300, 74), "GO HUNT", kAccent);
    // Can't be pressed at first; the manager gets the handle through which it can be enabled.
    go.interactable = false;
    on(go, m, [](MenuManager& x) { x.loadscenlevel(); });
    m.gohunt = &go;
    on(btn(s, p, "Back", Vec2(0.f, 1.f), Vec2(80, -45), Vec2(120, 50), "BACK"), m, [](MenuManager& x) {
        x.AD_SelectionScene();
        // The main panel's PLAY button runs this same method, so a change to Play() affects the
        // way into this panel and the way out.
        x.Play();
    });
    p.setActive(false);
}

void buildSettingsPanel(Scene& s, Object& canvas, MenuManager& m) {
    Object& p = panel(s, canvas, "SettingsPanel", "SETTINGS", Vec2(760, 470));
    m.settingsPanel = &p;
    text(element(s, p, "MusicTitle", Vec2(0.5f), Vec2(-250, 80), Vec2(200, 50)), "MUSIC", 30,
         eng::TextAlign::MiddleLeft);
    // The indicators' names differ from the buttons' only in the case of the first letter
    // (musicOn, MusicOn), so a search by name has to match case.
    m.musicOn = &indicator(s, p, "musicOn", Vec2(0, 80), Vec2(170, 60));
    m.musicOff = &indicator(s, p, "musicOff", Vec2(200, 80), Vec2(170, 60));
    // The argument runs against intuition: 0 is sent for ON and 1 for OFF.
    on(btn(s, p, "MusicOn", Vec2(0.5f), Vec2(0, 80), Vec2(170, 60), "ON"), m,
       [](MenuManager& x) { x.MusicToggle(0); });
    on(btn(s, p, "MusicOff", Vec2(0.5f), Vec2(200, 80), Vec2(170, 60), "OFF"), m,
       [](MenuManager& x) { x.MusicToggle(1); });

    text(element(s, p, "GraphicsTitle", Vec2(0.5f), Vec2(-250, -20), Vec2(200, 50)), "GRAPHICS", 30,
         eng::TextAlign::MiddleLeft);
    const char* names[3] = {"lowgra", "medgra", "highgra"};
    const char* labels[3] = {"LOW", "MID", "HIGH"};
    const std::string stored = eng::PreferenceStore::getString(keys::QualityLevel);
    // The toggles below compare addresses, not contents, to find the current level. That works
    // while fromStored returns a reference to kLow, kMid or kHigh itself; a copy would match none
    // of them, and the panel would open with no choice marked.
    const graphics::Level& now = graphics::fromStored(stored);
    std::array<eng::Toggle*, 3> toggles{};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -60, 90 and 240, which leaves 10 units between toggles 140 wide.
        const float x = -60.f + float(i) * 150.f;
        Object& ind = indicator(s, p, names[i], Vec2(x, -20), Vec2(140, 60));
        (i == 0 ? m.lowgra : i == 1 ? m.medgra : m.highgra) = &ind;
        const graphics::Level& level = i == 0 ? graphics::kLow : i == 1 ? graphics::kMid : graphics::kHigh;
        eng::Toggle& t = eng::UIFactory::toggle(p, std::string("Graphics") + labels[i], labels[i], Vec2(0.5f),
                                                Vec2(x, -20), Vec2(140, 60), &level == &now);
        image(t.object(), Vec4(0, 0, 0, 0), true); // the whole toggle takes the press, its label too
        toggles[size_t(i)] = &t;
    }
    // The three toggles act as one choice: turning one on turns the others off without a second call.
    for (int i = 0; i < 3; ++i) {
        // Each callback needs handles to all three toggles, so they are wired in a second loop,
        // after the last one is made.
        std::array<eng::Ref<eng::Toggle>, 3> all{toggles[0], toggles[1], toggles[2]};
        eng::Ref<MenuManager> ref(&m);
        toggles[size_t(i)]->onValueChanged.add([ref, all, i](bool isOn) {
            MenuManager* x = ref.get();
            if (!x) return;
            // Turning HIGH on while LOW is set clears LOW silently and then calls only
            // ToggleHighGraphics(true). LOW's own callback does not run, so the manager gets no
            // ToggleLowGraphics(false).
            if (isOn)
                for (int j = 0; j < 3; ++j)
                    if (j != i)
                        if (auto* t = all[size_t(j)].get()) t->setIsOnWithoutNotify(false);
            // isOn is passed on as it is: a toggle turned off by itself sends false, and no other
            // toggle is turned on in its place.
            if (i == 0) x->ToggleLowGraphics(isOn);
            if (i == 1) x->ToggleMidGraphics(isOn);
            if (i == 2) x->ToggleHighGraphics(isOn);
        });
    }
    Object& note = element(s, p, "GraphicsNote", Vec2(0.5f), Vec2(0, -85), Vec2(700, 40));
    text(note, "Low: shorter view, less grass and smoke.  High: more grass, clearer distance, smooth edges.",
         20, eng::TextAlign::MiddleCenter);
    on(btn(s, p, "CloseSettings", Vec2(0.5f, 0.f), Vec2(0, 60), Vec2(200, 64), "CLOSE", kAccent), m,
       [](MenuManager& x) {
           x.CloseSettings();
           x.AD_SettingClose();
       });
    // Places the panel at its away point before hiding it, so its first showing begins below the
    // screen and not in the middle.
    addSlide(p);
    p.setActive(false);
}

void buildBonusPanel(Scene& s, Object& canvas, MenuManager& m) {
    Object& p = panel(s, canvas, "BonusPanel", "BONUS", Vec2(700, 420));
    m.BonusPanel = &p;
    // The amounts here and on the two buttons are only text and are not passed to the manager, so
    // a change of payout has to be made in both places.
    text(element(s, p, "Offer", Vec2(0.5f), Vec2(0, 40), Vec2(640, 90)),
         "Watch a short video to the end for 500 coins, or claim your daily 1000.", 28,
         eng::TextAlign::MiddleCenter);
    on(btn(s, p, "WatchVideo", Vec2(0.5f), Vec2(-160, -50), Vec2(280, 70), "WATCH  +500", kAccent), m,
       [](MenuManager& x) { x.show_Rewarded_Video_AD(kRewardedPlacement); });
    eng::Button& daily =
        btn(s, p, kDailyBonus, Vec2(0.5f), Vec2(160, -50), Vec2(280, 70), "DAILY  +1000", kAccent);
    on(daily, m, [](MenuManager& x) { x.ClaimDailyBonus(); });
    m.dailyBonusButton = &daily;
    // Starts blank; the handle lets the manager fill in the note later.
    m.dailyBonusText = &text(element(s, p, "DailyNote", Vec2(0.5f), Vec2(0, -110), Vec2(640, 36)), "", 20,
                             eng::TextAlign::MiddleCenter);
    on(btn(s, p, "CloseBonus", Vec2(0.5f, 0.f), Vec2(0, 55), Vec2(200, 60), "CLOSE"), m,
       [](MenuManager& x) { x.CloseBonusPanel(); });
    // This panel gets an animator of its own, so its flag is separate from the settings panel's
    // and has to be set on this one.
    addSlide(p);
    p.setActive(false);
}

void buildMorePanel(Scene& s, Object& canvas, MenuManager& m) {
    Object& p = panel(s, canvas, "MorePanal", "MORE GAMES", Vec2(760, 520));
    m.MorePanal = &p;
    const char* names[5] = {"RIDGE RUNNER", "TIDEWATER ANGLER", "HIGH DESERT RALLY", "TIMBERLINE",
                            "TIMBERLINE HD"};
    // Matched to names by index: entry i calls the method numbered i + 1. Reordering one list
    // means reordering the other.
    const std::array<std::function<void(MenuManager&)>, 5> ops = {
        [](MenuManager& x) { x.MoreGame1(); }, [](MenuManager& x) { x.MoreGame2(); },
        [](MenuManager& x) { x.MoreGame3(); }, [](MenuManager& x) { x.MoreGame4(); },
        [](MenuManager& x) { x.MoreGame5(); }};
    // Fills two columns row by row: even i goes to x -160, odd i to 160, and the whole-number i /
    // 2 moves the row down by 80. The fifth game, i = 4, lands at (-160, -50), alone in the third
    // row.
    for (int i = 0; i < 5; ++i)
        on(btn(s, p, ("Game" + std::to_string(i + 1)).c_str(), Vec2(0.5f),
               Vec2(i % 2 ? 160.f : -160.f, 110.f - float(i / 2) * 80.f), Vec2(300, 62), names[i]),
           m, ops[size_t(i)]);
    on(btn(s, p, "DeveloperPage", Vec2(0.5f, 0.f), Vec2(-120, 60), Vec2(220, 60), "DEVELOPER", kAccent), m,
       [](MenuManager& x) { x.YesMoreGames(); });
    on(btn(s, p, "CloseMore", Vec2(0.5f, 0.f), Vec2(120, 60), Vec2(200, 60), "CLOSE"), m,
       [](MenuManager& x) { x.NoMoreGames(); });
    p.setActive(false);
}

void buildLoadingPanel(Scene& s, Object& canvas, MenuManager& m) {
    Object& p = element(s, canvas, "LoadingPanel", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    // Opaque and as large as the main panel, so the menu behind does not show through while
    // loading.
    image(p, Vec4(0.03f, 0.04f, 0.035f, 1.f), true);
    m.LoadingPanel = &p;
    text(element(s, p, "Title", Vec2(0.5f), Vec2(0, 120), Vec2(900, 80)), "LOADING THE HUNT", 54,
         eng::TextAlign::MiddleCenter, kAccent);
    text(element(s, p, "Tip", Vec2(0.5f), Vec2(0, 40), Vec2(1000, 50)),
         "Hold your breath before the shot: the scope steadies.", 26, eng::TextAlign::MiddleCenter);
    eng::Slider& bar = eng::UIFactory::slider(p, "LoadSlider", Vec2(0.5f), Vec2(0, -60), Vec2(800, 36));
    // The bar only reports progress; left interactable, it could be dragged by the player.
    bar.interactable = false;
    eng::Text& pct = text(element(s, p, "Percent", Vec2(0.5f), Vec2(0, -120), Vec2(300, 60)), "0%", 40,
                          eng::TextAlign::MiddleCenter);
    auto& loading = p.addComponent<Loadiing>();
    // Loadiing gets its slider and text here, so both are in place by the time the panel is shown.
    loading.loadSlider = &bar;
    loading.loadTxt = &pct;
    p.setActive(false);
}

} // namespace game::menu
