/*
 * Runs the main menu: panel switching, choosing a rifle and level, the shop, settings, ads and
 * bonuses. Button handlers act on scene objects through Refs and keep lasting choices in
 * PreferenceStore, from which onStart() rebuilds the view. Rifles are numbered from 1 in the store
 * and in panel names, but currentGun and the lists count from 0. onFrame() compares the stored
 * balance with the one last shown and moves the rifle camera according to the category flags.
 * Handlers set those flags and leave the motion to updateShop().
 */
#include "game/frontend/MenuManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/services/AdService.h"
#include "engine/services/LinkOpener.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/GraphicsLevels.h"
#include "game/frontend/StoreLinks.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/flowObject.h"

#include <algorithm>
#include <charconv>
#include <string>

using eng::PreferenceStore;
namespace keys = game::keys;

namespace {

// onStart() finds the click sound by this object name; if the object is renamed or has no
// AudioSource, click() stays silent.
constexpr const char* kClickSourceObject = "Directional Light";
constexpr const char* kRewardHandlerKey = "MenuManager.onRewardedVideoCompletedNew";
constexpr int kRewardedVideoCoins = 500;

// An empty Ref is ignored, so a menu scene may leave optional objects unassigned.
void setActive(const eng::Ref<eng::Object>& ref, bool on) {
    if (eng::Object* o = ref.get()) o->setActive(on);
}

// Only sets the animator's flag; the panel object stays active.
void setPanelOff(const eng::Ref<eng::Object>& panel, bool off) {
    if (eng::Object* p = panel.get())
        if (auto* anim = p->getComponent<eng::Animator>()) anim->setBool(MenuManager::kPanelOffBool, off);
}

// A rifle panel is named with its rifle number ("1" to "4"); anything else reads as 0.
int panelNumber(const eng::Object* panel) {
    if (!panel) return 0;
    const std::string& name = panel->name();
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // Both tests are needed: "3b" parses as 3 but stops before the end, so it gives 0, and an
    // empty name fails the parse. A name such as "-1" does come back negative, which is why
    // callers test for n >= 1.
    return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

// Counts 3, 6, 9 and so on get the special placement, the others the usual one. Callers raise
// their counter before passing it.
int interstitialPlacement(int count, int usual) {
    return count % 3 == 0 ? MenuManager::kPlacementEveryThird : usual;
}

} // namespace

void MenuManager::onCreate() {
    Instance = this;
    setActive(Env, true);
    if (auto* ads = eng::AdService::instance()) {
        ads->initialize(true);
        ads->hideBanner();
    }
}

// Clears the pointer only if it is still this menu's, so a newer menu that has already registered
// itself stays reachable. With no menu left, the rewarded video's callback pays the coins itself.
void MenuManager::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuManager::onStart() {
    HideAllGuns();
    setActive(PnlSelectSniperMsg, false);

    // The highest index either list can serve: 4 rifles give 3, and empty lists give 0 rather than
    // -1, which keeps the clamp's range valid. A stored rifle 9 then becomes index 3; the store
    // itself is not corrected.
    const int last = std::max(0, int(std::max(guns.size(), gunsspecs.size())) - 1);
    if (PreferenceStore::hasKey(keys::Sniper)) {
        currentGun = std::clamp(PreferenceStore::getInt(keys::Sniper) - 1, 0, last);
    } else {
        currentGun = 0;
        PreferenceStore::setInt(keys::Sniper, 1);
    }

    // Needs currentGun from the block above.
    CheckIfSniperIsNeeded();
    UnlockLevels();

    // While nextBool is unset the menu opens straight on the rifle panel; once it is set, the
    // start only switches the rifle camera off.
    if (nextBool) {
        setActive(weaponsCamera, false);
    } else {
        Play();
        setActive(weaponsCamera, true);
        nextBool = true;
    }

    bClick = nullptr;
    for (auto& o : scene().objects())
        if (o->name() == kClickSourceObject)
            if (auto* src = o->getComponent<eng::AudioSource>()) {
                bClick = src;
                break;
            }

    eng::Time::setTimeScale(1.f);

    // An empty store counts as music on, and that is written back, so later reads find a definite
    // value.
    if (PreferenceStore::getString(keys::Music).empty()) PreferenceStore::setString(keys::Music, "On");
    const std::string music = PreferenceStore::getString(keys::Music);
    // Both pairs of indicators follow the stored value, so the rifle panel's pair is right after a restart.
    if (music == "Off" || music == "On") {
        const bool on = music == "On";
        setActive(musicOn, on);
        setActive(musicOff, !on);
        setActive(newmusicOn, on);
        setActive(newmusicOff, !on);
        eng::AudioListener::setVolume(on ? 1.f : 0.f);
    }

    // Any value but "high" and "low" shows the middle indicator, which has to agree with
    // fromStored(), where such values also mean the middle level.
    const std::string quality = PreferenceStore::getString(keys::QualityLevel);
    if (quality == "high")
        setActive(highgra, true);
    else if (quality == "low")
        setActive(lowgra, true);
    else
        setActive(medgra, true);
    game::graphics::apply(game::graphics::fromStored(quality));

    // The weapon range is another scene of the game; without it the button stays hidden.
    setActive(rangeButton, eng::SceneRegistry::indexOf(kRangeSceneName) >= 0);
}

void MenuManager::onFrame() {
    // Only a changed balance rewrites the texts, so a still menu costs next to nothing.
    const int balance = PreferenceStore::getInt(keys::Coins, 0);
    // Coins added to the store from anywhere, for example by a reward handler, reach all the texts
    // here in the next frame.
    if (balance != lastCoins_) refreshCoinTexts(balance);
    updateShop();
}

// Recording the balance here is what stops onFrame() from writing the same texts again, so callers
// that have just changed the balance can use it for an immediate update.
void MenuManager::refreshCoinTexts(int balance) {
    lastCoins_ = balance;
    const std::string s = std::to_string(balance);
    if (auto* t = coins.get()) t->text = s;
    if (auto* t = coins1.get()) t->text = s;
    const std::string shown = coins ? coins->text : s;
    if (auto* t = textiiii.get()) t->text = shown;
    if (auto* t = newtext.get()) t->text = shown;
}

// The shop's share of the frame: owned rifles lose their price tags and free their buttons, and the rifle
// camera glides towards the pose of the view in use.
void MenuManager::updateShop() {
    // Rifle 1 has no price tag or button slot, so the lists begin with rifle 2: rifle 2 uses slot
    // 0, rifle 4 slot 2. The loop only frees what is owned; it does not lock anything again.
    for (int k = 2; k <= keys::kRifleCount; ++k) {
        const size_t i = size_t(k - 2);
        if (!keys::isOwned(k)) continue;
        if (i < GunPrices.size()) setActive(GunPrices[i], false);
        if (i < NextButtons.size())
            if (auto* b = NextButtons[i].get()) b->interactable = true;
    }
    // The first flag set wins. The body, infrared and general upgrade views share one pose, and
    // with no flag set there is no target and the camera stays where it is.
    const eng::Ref<eng::Object>* target = muzlebool                     ? &campos3
                                          : bodybool                    ? &campos2
                                          : scopebool                   ? &campos4
                                          : infaredbool || upgaredebool ? &campos2
                                          : backbool                    ? &campos1
                                                                        : nullptr;
    eng::Object* cam = weaponsCamera.get();
    eng::Object* to = target ? target->get() : nullptr;
    if (!cam || !to) return;
    // Each frame covers this share of the way still left, so the glide is quick at first and slows
    // down near the pose. Scaling by the frame time keeps its pace similar at different frame
    // rates.
    const float f = kCameraFollow * eng::Time::deltaTime();
    eng::Transform& c = cam->transform();
    c.setPositionAndRotation(eng::math::lerp(c.position(), to->transform().position(), f),
                             eng::math::slerp(c.rotation(), to->transform().rotation(), std::min(f, 1.f)));
}

void MenuManager::click() {
    if (auto* src = bClick.get()) src->play();
}

void MenuManager::HideAllGuns() {
    for (auto& g : guns)
        setActive(g, false);
    for (auto& g : gunsspecs)
        setActive(g, false);
}

// Takes an index from 0 and checks it against each list separately, since the two may differ in
// length. It hides nothing, so callers run HideAllGuns() first to leave a single rifle showing.
void MenuManager::showRifle(int index) {
    if (index >= 0 && size_t(index) < guns.size()) setActive(guns[size_t(index)], true);
    if (index >= 0 && size_t(index) < gunsspecs.size()) setActive(gunsspecs[size_t(index)], true);
}

// Returns to the rifle panel from any other. The sniper check comes last because it tests whether
// weaponsPanel is active in the hierarchy; before the panel is switched on it would find nothing
// to do.
void MenuManager::Play() {
    HideAllGuns();
    setActive(weaponsCamera, true);
    setActive(mainMenuPanel, false);
    setActive(weaponsPanel, true);
    showRifle(currentGun);
    setActive(levelSelectionPanel, false);
    setActive(settingsPanel, false);
    setActive(BonusPanel, false);
    setActive(LoadingPanel, false);
    CheckIfSniperIsNeeded();
}

// Selects a level without loading it: stores the number, moves the glow to its button and enables
// the hunt button. Level 0 is read as 1, so a player who has completed nothing gets the first
// level. A number beyond the glow list is still stored, but no button lights up.
void MenuManager::PlayLevel(int n) {
    click();
    if (n == 0) n = 1;
    PreferenceStore::setInt(keys::StartDeerlevel, n);
    for (auto& g : glowslevs)
        setActive(g, false);
    eng::Log::infof("StartLevel is :{}", n);
    if (n >= 1 && size_t(n) <= glowslevs.size()) setActive(glowslevs[size_t(n - 1)], true);
    if (auto* b = gohunt.get()) b->interactable = true;
}

// Only swaps the level panel for the loading panel; the level itself was already stored by
// PlayLevel().
void MenuManager::loadscenlevel() {
    click();
    setActive(levelSelectionPanel, false);
    setActive(LoadingPanel, true);
}

// With 3 levels completed, entries 0 to 2 are opened, which are levels 1 to 3. The count is capped
// at kLevelCount and each list is checked by its own length. Nothing is locked again here, so the
// other entries keep the state the scene gave them.
void MenuManager::UnlockLevels() {
    const int value = PreferenceStore::getInt(keys::DeerLevelCompleted, 0);
    levellock = std::min(value, keys::kLevelCount);
    if (value < 1) return;
    for (int i = 0; i < levellock; ++i) {
        if (size_t(i) < levelsbut.size())
            if (auto* b = levelsbut[size_t(i)].get()) b->interactable = true;
        if (size_t(i) < levelstext.size())
            if (auto* t = levelstext[size_t(i)].get()) t->object().setActive(true);
    }
}

// The stored level is used directly as an index from 0; a value outside the list hides all
// thumbnails.
void MenuManager::Thumbnail_Func() {
    const int shown = PreferenceStore::getInt(keys::Level, 0);
    for (size_t i = 0; i < thumbnail.size(); ++i)
        setActive(thumbnail[i], int(i) == shown);
}

// The object is switched on before its animator flag is cleared. CloseSettings() only sets the
// flag again and leaves the object active, whereas Play() and SelectWeapon() switch the panel off
// outright.
void MenuManager::Settings() {
    click();
    setActive(settingsPanel, true);
    setPanelOff(settingsPanel, false);
}

void MenuManager::CloseSettings() {
    click();
    setPanelOff(settingsPanel, true);
}

// The argument is 0 for on and 1 for off; any other value only clicks. Indicators, volume and
// store change together, so onStart() restores the same picture.
void MenuManager::MusicToggle(int n) {
    click();
    if (n != 0 && n != 1) return;
    const bool on = n == 0;
    setActive(musicOn, on);
    setActive(newmusicOn, on);
    setActive(musicOff, !on);
    setActive(newmusicOff, !on);
    eng::AudioListener::setVolume(on ? 1.f : 0.f);
    PreferenceStore::setString(keys::Music, on ? "On" : "Off");
}

// Each toggle shows its own level's indicators, the ones start-up shows for the stored value, so what the
// player sees after a toggle is what a restart shows.
void MenuManager::applyGraphics(std::string_view level, bool showNew) {
    // Comparing addresses below is sound because fromStored() returns one of the three constants.
    // An unknown name becomes the middle level, and it is that level's own name that gets stored.
    const game::graphics::Level& g = game::graphics::fromStored(level);
    setActive(lowgra, &g == &game::graphics::kLow);
    setActive(medgra, &g == &game::graphics::kMid);
    setActive(highgra, &g == &game::graphics::kHigh);
    if (showNew) {
        setActive(newlowgra, &g == &game::graphics::kLow);
        setActive(newmedgra, &g == &game::graphics::kMid);
        setActive(newhighgra, &g == &game::graphics::kHigh);
    }
    PreferenceStore::setString(keys::QualityLevel, g.name);
    game::graphics::apply(g);
    eng::Log::infof("Graphics: {}", g.name);
}

// A call with on false only clicks, so a toggle being switched off never chooses a level. The
// other two toggles work alike.
void MenuManager::ToggleLowGraphics(bool on) {
    click();
    if (on) applyGraphics(game::graphics::kLow.name, true);
}

void MenuManager::ToggleMidGraphics(bool on) {
    click();
    if (on) applyGraphics(game::graphics::kMid.name, true);
}

void MenuManager::ToggleHighGraphics(bool on) {
    click();
    if (on) applyGraphics(game::graphics::kHigh.name, true);
}

void MenuManager::settingbutoninweponpajnel() {
    const std::string q = PreferenceStore::getString(keys::QualityLevel);
    if (q == "high")
        setActive(newhighgra, true);
    else if (q == "low")
        setActive(newlowgra, true);
    else
        setActive(newmedgra, true);
}

void MenuManager::DeactivateMenu(eng::Object* panel) {
    for (auto& g : guns)
        setActive(g, false);
    if (panel) panel->setActive(false);
}

// Switches GunsParents back on, which BonusButton() may have left off, and shows the rifle
// currentGun still remembers; DeactivateMenu() does not alter that index.
void MenuManager::ActivateMenu(eng::Object* panel) {
    HideAllGuns();
    setActive(GunsParents, true);
    if (panel) panel->setActive(true);
    showRifle(currentGun);
}

void MenuManager::MoreGamesPanal() { setActive(MorePanal, true); }
void MenuManager::NoMoreGames() { setActive(MorePanal, false); }

// The claim state is refreshed before the panel shows, so the button and text are right from the
// start. GunsParents stays off while the bonus is open, and CloseBonusPanel() restores it.
void MenuManager::BonusButton() {
    refreshDailyBonus();
    setActive(GunsParents, false);
    setActive(BonusPanel, true);
    setPanelOff(BonusPanel, false);
    click();
}

void MenuManager::CloseBonusPanel() {
    setPanelOff(BonusPanel, true);
    setActive(GunsParents, true);
    click();
}

void MenuManager::SoundFunc() { click(); }

void MenuManager::YesMoreGames() { eng::LinkOpener::open(game::links::kDeveloperPage); }
void MenuManager::RateUs() { eng::LinkOpener::open(game::links::kRateUs); }
void MenuManager::MoreGame1() { eng::LinkOpener::open(game::links::kCrossPromotion[0]); }
void MenuManager::MoreGame2() { eng::LinkOpener::open(game::links::kCrossPromotion[1]); }
void MenuManager::MoreGame3() { eng::LinkOpener::open(game::links::kCrossPromotion[2]); }
void MenuManager::MoreGame4() { eng::LinkOpener::open(game::links::kCrossPromotion[3]); }
void MenuManager::MoreGame5() { eng::LinkOpener::open(game::links::kCrossPromotion[4]); }

void MenuManager::Quit() {
    eng::Log::info("Menu: quit");
    eng::Engine::get().requestQuit();
}

// Looks the scene up by name just as onStart() does when it decides whether to show the button; a
// negative index means the scene is not registered.
void MenuManager::WeaponRange() {
    click();
    const int index = eng::SceneRegistry::indexOf(kRangeSceneName);
    if (index < 0) {
        eng::Log::warning("Menu: the game has no weapon range");
        return;
    }
    eng::Engine::get().loadScene(index);
}

// Takes the rifle number counted from 1 and refuses a rifle that is not owned before anything
// changes. The level panel then opens with the level equal to the number completed already
// selected, so 3 completed selects level 3 and none selects level 1.
void MenuManager::SelectWeapon(int i) {
    click();
    if (!keys::isOwned(i)) {
        eng::Log::warningf("Menu: rifle {} is not owned", i);
        return;
    }
    PreferenceStore::setInt(keys::Sniper, i);
    setActive(mainMenuPanel, false);
    setActive(weaponsPanel, false);
    setActive(levelSelectionPanel, true);
    setActive(settingsPanel, false);
    setActive(BonusPanel, false);
    setActive(LoadingPanel, false);
    for (auto& g : guns)
        setActive(g, false);
    PlayLevel(PreferenceStore::getInt(keys::DeerLevelCompleted, 0));
    UnlockLevels();
}

// Shows the panel passed in and its rifle: panel "2" shows guns[1] and sets currentGun to 1. The
// panel being left is not hidden here; that is the job of thisWeapon(). A panel without a number
// is still shown, but currentGun keeps its value.
void MenuManager::NextWeapon(eng::Object* next) {
    click();
    const int n = panelNumber(next);
    if (n >= 1 && size_t(n) <= guns.size()) setActive(guns[size_t(n - 1)], true);
    if (next) next->setActive(true);
    if (n >= 1) currentGun = n - 1;
}

// Hides the panel being left and its rifle. It leaves currentGun alone, so it does not undo the
// choice made by NextWeapon() or PrevWeapon(), whichever is called first.
void MenuManager::thisWeapon(eng::Object* th) {
    const int n = panelNumber(th);
    if (n >= 1 && size_t(n) <= guns.size()) setActive(guns[size_t(n - 1)], false);
    if (th) th->setActive(false);
    eng::Log::infof("I : {}", n - 1);
}

// Unlike NextWeapon() it hides all rifle models first, so only the target's model remains; the old
// panel still has to be hidden separately.
void MenuManager::PrevWeapon(eng::Object* prev) {
    click();
    for (auto& g : guns)
        setActive(g, false);
    const int n = panelNumber(prev);
    if (n >= 1 && size_t(n) <= guns.size()) setActive(guns[size_t(n - 1)], true);
    if (prev) prev->setActive(true);
    if (n >= 1) currentGun = n - 1;
    eng::Log::infof("I : {}", n - 1);
}

// Opens the message only when exactly 5 levels are completed, the rifle panel is visible and
// currentGun is 1, which is rifle 2. It never closes the message; onStart() and
// ActivatePnlSelectSniper() do that.
void MenuManager::CheckIfSniperIsNeeded() {
    eng::Object* panel = weaponsPanel.get();
    if (PreferenceStore::getInt(keys::DeerLevelCompleted, 0) == 5 && panel && panel->activeInHierarchy() &&
        currentGun == 1)
        setActive(PnlSelectSniperMsg, true);
}

void MenuManager::ActivatePnlSelectSniper(bool on) { setActive(PnlSelectSniperMsg, on); }

void MenuManager::Banner() {
    if (auto* ads = eng::AdService::instance()) {
        ads->hideBanner();
        ads->showBanner(kPlacementMenuBanner);
    }
}

void MenuManager::AD_SettingClose() {
    ++ad_SettingClose;
    if (auto* ads = eng::AdService::instance())
        ads->requestInterstitial(interstitialPlacement(ad_SettingClose, kPlacementMenuBanner));
}

void MenuManager::AD_SelectionScene() {
    ++ad_SelectionScene;
    if (auto* ads = eng::AdService::instance())
        ads->requestInterstitial(interstitialPlacement(ad_SelectionScene, kPlacementSelection));
}

void MenuManager::show_Rewarded_Video_AD(int placement) {
    eng::Log::info("Rewarded Video Ad Function");
    auto* ads = eng::AdService::instance();
    if (!ads) return;
    // Without a video at hand this press only starts loading one and returns; the player has to
    // press again once it is ready.
    if (!ads->isRewardedVideoReady(placement)) {
        ads->loadRewardedVideo(placement);
        return;
    }
    // One subscription under one key: pressing again, or a new visit of the menu, replaces it.
    ads->subscribeRewardedVideoCompleted(kRewardHandlerKey, [] {
        // The menu is looked up when the video completes, not captured when it starts, because the
        // menu that subscribed may have been destroyed by then.
        if (MenuManager* m = MenuManager::Instance)
            m->onRewardedVideoCompletedNew();
        else
            keys::addCoins(kRewardedVideoCoins); // the menu was left while the video ran: still paid
    });
    ads->showRewardedVideo(placement);
}

void MenuManager::onRewardedVideoCompletedNew() {
    eng::Log::info("Rewarded Video Ad Call Back Event");
    // Only one text is written here. lastCoins_ still holds the old balance, so onFrame() notices
    // the difference and updates the others.
    const int balance = keys::addCoins(kRewardedVideoCoins);
    if (auto* t = coins.get()) t->text = std::to_string(balance);
}

namespace {

// The price on a buy button: its first text, on itself or below it; -1 when there is none or it is no number.
int priceOn(const eng::Object& o) {
    if (auto* t = o.getComponent<eng::Text>()) {
        const std::string& s = t->text;
        int n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be a number of zero or more: "500" gives 500, while "500 coins" and
        // "-5" give -1.
        return ec == std::errc() && end == s.data() + s.size() && n >= 0 ? n : -1;
    }
    // Searches the children depth first. A result of -2 means that branch has no text and the
    // search moves on; -1 means a text was found but is no price, and that ends the search instead
    // of trying a later text.
    for (eng::Transform* c : o.transform().children())
        if (const int p = priceOn(c->object()); p != -2) return p;
    return -2; // no text here
}

} // namespace

// The rifle comes from the number in the parent panel's name and the price from the text on the
// button, so changing either in the scene changes what is sold. keys::buyRifle() decides the sale,
// and any result but Bought or AlreadyOwned returns before the button is touched.
void MenuManager::BuyWeapon(eng::Button* buyButton) {
    if (!buyButton) return;
    eng::Object& b = buyButton->object();
    const int price = priceOn(b);
    eng::Transform* parent = b.transform().parent();
    const std::string owner = parent ? parent->object().name() : std::string();
    eng::Log::info("BuyButtonParentName" + owner);
    // Covers both failures of priceOn(): no text at all (-2) and a text that is not a price (-1).
    if (price < 0) {
        eng::Log::warningf("Menu: the buy button of panel {} shows no price", owner);
        return;
    }
    const int rifle = panelNumber(parent ? &parent->object() : nullptr);
    switch (keys::buyRifle(rifle, price)) {
    case keys::RifleSale::TooPoor:
        eng::Log::infof("Menu: rifle {} costs {}, the balance is {}", rifle, price,
                        PreferenceStore::getInt(keys::Coins, 0));
        if (auto* t = UnsuffiecentBalance.get()) t->object().setActive(true);
        return;
    case keys::RifleSale::NotForSale:
        eng::Log::warningf("Menu: panel {} holds no rifle for sale", owner);
        return;
    case keys::RifleSale::Bought:
    case keys::RifleSale::AlreadyOwned:
        break;
    }
    eng::Log::info("BuyButtonParentName" + owner);
    const int balance = PreferenceStore::getInt(keys::Coins, 0);
    eng::Log::infof("Menu: bought rifle {} for {} coins, {} left", rifle, price, balance);
    // Updates the coin texts at once instead of waiting for the next onFrame().
    refreshCoinTexts(balance);
    if (auto* t = PurchaseSuccesfully.get()) t->object().setActive(true);
    // The button goes away for a rifle that was already owned too, so nobody can press it a second
    // time.
    b.setActive(false);
    buyButton->interactable = false;
}

// Works from the stored rifle rather than currentGun, so a caller that changes the rifle has to
// store it first.
void MenuManager::updatebutoninweponpajnel() {
    HideAllGuns();
    setActive(updatepanel, true);
    setActive(updatepanelback, true);
    // The chosen rifle stays on show: the shop dresses its model.
    const int k = PreferenceStore::getInt(keys::Sniper, 1);
    if (k >= 1 && size_t(k) <= guns.size()) setActive(guns[size_t(k - 1)], true);
}

void MenuManager::storebutoninweponpajnel() {
    HideAllGuns();
    setActive(storepanel, true);
}

// The order matters: the rifle is stored first because updatebutoninweponpajnel() reads it back to
// choose the model, and the shop's earlier category and highlight are cleared before the panel
// opens.
void MenuManager::CustomiseWeapon(int k) {
    click();
    if (!keys::isOwned(k)) {
        eng::Log::warningf("Menu: rifle {} is not owned", k);
        return;
    }
    PreferenceStore::setInt(keys::Sniper, k);
    currentGun = k - 1;
    backbuttfromupgratde();
    updatebutoninweponpajnel();
}

// flag refers to one of the members cleared in the line above, so it has to be set after them;
// exactly one category is then active. A highlight index beyond the list leaves every button image
// off.
void MenuManager::selectCategory(bool& flag, size_t highlight) {
    muzlebool = bodybool = scopebool = infaredbool = upgaredebool = backbool = false;
    flag = true;
    for (auto& h : insidebuttonimagwa)
        setActive(h, false);
    if (highlight < insidebuttonimagwa.size()) setActive(insidebuttonimagwa[highlight], true);
}

void MenuManager::muzzleupdate() { selectCategory(muzlebool, 0); }
void MenuManager::bodyupdate() { selectCategory(bodybool, 1); }
void MenuManager::scopeupdate() { selectCategory(scopebool, 2); }
void MenuManager::infaredupdate() { selectCategory(infaredbool, 3); }

// Chooses the general upgrade view, which uses the same camera pose as the body view. Unlike
// selectCategory() it leaves the button highlights as they are.
void MenuManager::upgateweponbut() {
    muzlebool = bodybool = scopebool = infaredbool = backbool = false;
    upgaredebool = true;
}

// Leaves the categories: backbool sends the camera to campos1, flowobj is told to return to its
// default, and the highlights go out. Both CustomiseWeapon() and CloseShop() rely on this to start
// from a neutral view.
void MenuManager::backbuttfromupgratde() {
    muzlebool = bodybool = scopebool = infaredbool = upgaredebool = false;
    backbool = true;
    if (auto* f = flowobj.get()) f->setdefault();
    for (auto& h : insidebuttonimagwa)
        setActive(h, false);
}

// Closes the upgrade and store panels alike and goes back to the stored rifle, with its model and
// its specs. A stored number outside the specs list leaves currentGun unchanged.
void MenuManager::CloseShop() {
    click();
    backbuttfromupgratde();
    setActive(updatepanel, false);
    setActive(updatepanelback, false);
    setActive(storepanel, false);
    const int k = PreferenceStore::getInt(keys::Sniper, 1);
    if (k >= 1 && size_t(k) <= gunsspecs.size()) currentGun = k - 1;
    HideAllGuns();
    showRifle(currentGun);
}

// Pays kBonusCoins whatever the day; the once-a-day rule belongs to ClaimDailyBonus().
void MenuManager::GiveReward() { refreshCoinTexts(keys::addCoins(kBonusCoins)); }

// keys::claimDailyBonus() decides from today's date whether to pay. The button and text are
// refreshed after either result, so they also catch up when the bonus was already taken.
void MenuManager::ClaimDailyBonus() {
    click();
    if (keys::claimDailyBonus(keys::calendarDay(), kBonusCoins)) {
        eng::Log::infof("Menu: daily bonus of {} coins", kBonusCoins);
        refreshCoinTexts(PreferenceStore::getInt(keys::Coins, 0));
    } else {
        eng::Log::info("Menu: today's bonus is already claimed");
    }
    refreshDailyBonus();
}

// The bonus is open whenever the stored date differs from today's; a store without a date reads as
// 0. This only sets the display, and the claim is decided again when the button is pressed.
void MenuManager::refreshDailyBonus() {
    const bool open = PreferenceStore::getInt(keys::BonusDate, 0) != keys::calendarDay();
    if (auto* b = dailyBonusButton.get()) b->interactable = open;
    // The amount is written out in the text, so it has to be changed together with kBonusCoins.
    if (auto* t = dailyBonusText.get())
        t->text = open ? "Your daily bonus is ready: 1000 coins, once a day."
                       : "Come back tomorrow for the next bonus.";
}
