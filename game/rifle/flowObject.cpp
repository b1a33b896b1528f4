/*
 * Drives the attachment shop from state read afresh each frame: the chosen rifle and its three
 * counters come from the preference store, and the view flags are set by the menu-facing methods.
 * onFrame turns these into active variants, a body material and the state of the buy buttons. A
 * purchase only changes the store, so the next frame shows the new step without being told. The
 * view blocks in onFrame are tested one after another, which is why the request methods also clear
 * the flags of competing views.
 */
#include "game/rifle/flowObject.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

#include <algorithm>
#include <string>

using eng::PreferenceStore;
namespace keys = game::keys;

namespace {

// The chosen rifle, read as the shop reads it (default 1); outside 1..4 the shop has no rifle to show.
int chosen() { return PreferenceStore::getInt(keys::Sniper, 1); }
bool inRange(int rifle) { return rifle >= 1 && rifle <= keys::kRifleCount; }
int counter(std::string_view base, int rifle) {
    return PreferenceStore::getInt(keys::attachmentKey(base, rifle), 0);
}

// Of the holder's children 0..3, only v is active.
void showVariant(eng::Object* holder, int v) {
    // A v of -1, which fitted and offered return for counters they do not handle, leaves the
    // holder as it stands. Children past the fourth are not touched either.
    if (!holder || v < 0 || v > 3) return;
    const auto& kids = holder->transform().children();
    for (size_t i = 0; i < kids.size() && i < 4; ++i)
        kids[i]->object().setActive(int(i) == v);
}

// What is fitted at a counter: 0..3 show variant k, 4 also shows 3; anything else changes nothing.
int fitted(int c) { return c >= 0 && c <= 4 ? std::min(c, 3) : -1; }
// What the scope and muzzle views offer next: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 3; at 4 nothing changes.
int offered(int c) { return c >= 0 && c <= 3 ? std::min(c + 1, 3) : -1; }

eng::Object* at(const std::vector<eng::Ref<eng::Object>>& v, size_t i) {
    return i < v.size() ? v[i].get() : nullptr;
}

} // namespace

// The table has four entries, so the index stays valid only while kRifleCount is at most 4. A
// rifle out of range gives null, which applyBody checks.
std::vector<std::shared_ptr<eng::Material>>* flowObject::materials(int rifle) {
    std::vector<std::shared_ptr<eng::Material>>* all[4] = {&gunsmat, &gunsmat1, &gunsmat2, &gunsmat3};
    return inRange(rifle) ? all[rifle - 1] : nullptr;
}

void flowObject::button(size_t i, bool on) {
    if (eng::Object* b = at(gunonebuybtn, i)) b->setActive(on);
}

// Counter 4 is drawn with material 3, as fitted caps it. A counter out of range, a list too short
// or an empty material slot leaves the renderer's present material in place.
void flowObject::applyBody(size_t i, int rifle, int c) {
    const int m = fitted(c);
    auto* mats = materials(rifle);
    if (m < 0 || !mats || size_t(m) >= mats->size() || i >= meshrenderer.size()) return;
    if (eng::MeshRenderer* r = meshrenderer[i].get(); r && (*mats)[size_t(m)])
        r->setMaterial((*mats)[size_t(m)]);
}

void flowObject::onFrame() {
    const int rifle = chosen();
    if (!inRange(rifle)) return;
    const size_t i = size_t(rifle - 1);
    const int scopes = counter(keys::Scope, rifle);
    const int muzzles = counter(keys::Muzzle, rifle);
    const int body = counter(keys::BodyColor, rifle);

    // Clearing scope and silencer here keeps the two blocks below from replacing the fitted parts
    // with an offer in the same frame.
    if (defaultpositon) {
        button(1, false);
        button(0, false);
        button(2, false);
        button(3, false);
        scope = silencer = false;
        showVariant(at(gun, i), fitted(scopes));
        showVariant(at(gunmuzzle, i), fitted(muzzles));
        applyBody(i, rifle, body);
    }
    // Previews the step after the one owned: at counter 1 variant 2 is shown, where the default
    // view shows variant 1. At 3 the button is still on and variant 3 stays; at 4 the button goes
    // off and offered returns -1, so the variants are left alone. Clearing silencer makes this
    // view win over the muzzle view.
    if (scope && scopeselect) {
        silencer = defaultpositon = false;
        button(1, false);
        button(0, scopes < kTopStep);
        button(2, false);
        showVariant(at(gun, i), offered(scopes));
    }
    if (silencer) {
        defaultpositon = false;
        if (muzzle) {
            scope = false;
            button(1, muzzles < kTopStep);
            button(0, false);
            button(2, false);
            showVariant(at(gunmuzzle, i), offered(muzzles));
        }
    }
    // Unlike the scope and muzzle views, this one shows the finish already owned: at counter 1 it
    // applies material 1, not 2.
    if (realybodychange) {
        defaultpositon = false;
        if (bodychange) {
            scope = false;
            button(1, false);
            button(0, false);
            button(2, body < kTopStep);
            applyBody(i, rifle, body);
        }
    }
}

// Sets both halves of the scope view at once, so with th true it appears on the next frame; with
// th false only the category stays selected.
void flowObject::setboolscope(bool th) {
    scope = th;
    scopeselect = true;
    silencer = defaultpositon = bodychange = realybodychange = false;
}

void flowObject::setboolsilencer(bool th) {
    silencer = th;
    muzzle = true;
    defaultpositon = scope = scopeselect = bodychange = realybodychange = false;
}

void flowObject::setboolbody(bool th) {
    bodychange = th;
    realybodychange = true;
    scope = silencer = defaultpositon = scopeselect = muzzle = false;
}

// With the default view and all requests off, no block in onFrame switches a button back on, so
// the four stay hidden until another view is asked for.
void flowObject::setboolinfared() {
    defaultpositon = scope = silencer = bodychange = scopeselect = muzzle = false;
    for (size_t b = 0; b < 4; ++b)
        button(b, false);
}

void flowObject::setdefault() {
    scope = silencer = bodychange = realybodychange = false;
    defaultpositon = true;
}

// Selects the category only. The view still needs its request flag, scope, and clearing the other
// categories stops their views from refreshing.
void flowObject::scopebool() {
    scopeselect = true;
    muzzle = realybodychange = false;
}

void flowObject::muzzlebool() {
    muzzle = true;
    scopeselect = realybodychange = false;
}

void flowObject::bodybool() {
    realybodychange = true;
    scopeselect = muzzle = false;
}

void flowObject::buyscope() { buy(keys::Scope, kScopePrice); }
void flowObject::buymuzzle() { buy(keys::Muzzle, kMuzzlePrice); }
void flowObject::buybody() { buy(keys::BodyColor, kBodyPrice); }

// The counter and the coins change in one store transaction: two copies of the game never lose coins or a
// step.
void flowObject::buy(std::string_view base, int price) {
    const int rifle = chosen();
    if (!inRange(rifle)) return;
    const std::string key = keys::attachmentKey(base, rifle);
    buybool = true;
    // Balance and step are read inside the transaction, so the check and both writes work on the
    // same values. With 450 coins, step 1 and price 300, it stores step 2 and 150 coins. Returning
    // -1 or -2 comes before any write, and the coin check runs first, so a player short of coins
    // gets -1 even at the top step.
    const int now = PreferenceStore::update([key, price](PreferenceStore::Edit& e) {
        const int balance = e.getInt(keys::Coins, 0);
        if (balance < price) return -1;
        const int step = e.getInt(key, 0) + 1;
        if (step > kTopStep) return -2; // nothing better to fit: the coins stay
        e.setInt(key, step);
        e.setInt(keys::Coins, balance - price);
        return step;
    });
    buybool = false;
    if (now == -1) eng::Log::infof("Shop: {} costs {}; not enough coins", key, price);
    if (now == -2) eng::Log::infof("Shop: {} is at its top step", key);
    if (now < 0) return;
    eng::Log::infof("Shop: bought {} step {} for {} coins, {} left", key, now, price,
                    PreferenceStore::getInt(keys::Coins, 0));
}
