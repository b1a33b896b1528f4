/*
 * Reads the chosen rifle and its three counters from the store and applies them to that rifle's
 * scene objects. The helpers scopes, muzzles, skins and mesh pick the rifle's own lists, and show
 * or setMaterial then selects one entry from them. The range check in onStart has to come before
 * the helpers, as they index without checking.
 */
#include "game/rifle/scopeandmuzzlechange.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

#include <algorithm>

namespace {

using Objects = std::vector<eng::Ref<eng::Object>>;

// A counter outside 0..4 leaves the scene's own fit of that part.
bool fits(int counter) { return counter >= 0 && counter <= 4; }

// Switches every variant off before turning one on, so whatever the scene had active cannot remain
// beside the pick. Counters 3 and 4 both pick index 3. If the list is shorter than the pick, all
// its variants end up off.
void show(Objects& variants, int counter) {
    if (!fits(counter)) return;
    for (auto& v : variants)
        if (eng::Object* o = v.get()) o->setActive(false);
    const size_t pick = size_t(std::min(counter, 3));
    if (pick < variants.size())
        if (eng::Object* o = variants[pick].get()) o->setActive(true);
}

} // namespace

// Needs r in 1..4: rifle 1 maps to index 0, and a value outside would read past the table. The
// three helpers below share this precondition.
std::vector<eng::Ref<eng::Object>>* scopeandmuzzlechange::scopes(int r) {
    Objects* all[4] = {&gun1scopes, &gun2scopes, &gun3scopes, &gun4scopes};
    return all[r - 1];
}
std::vector<eng::Ref<eng::Object>>* scopeandmuzzlechange::muzzles(int r) {
    Objects* all[4] = {&gun1muzzle, &gun2muzzle, &gun3muzzle, &gun4muzzle};
    return all[r - 1];
}
std::vector<std::shared_ptr<eng::Material>>* scopeandmuzzlechange::skins(int r) {
    std::vector<std::shared_ptr<eng::Material>>* all[4] = {&gun1skin, &gun2skin, &gun3skin, &gun4skin};
    return all[r - 1];
}
eng::Ref<eng::MeshRenderer>* scopeandmuzzlechange::mesh(int r) {
    eng::Ref<eng::MeshRenderer>* all[4] = {&gun1mesh, &gun2mesh, &gun3mesh, &gun4mesh};
    return all[r - 1];
}

void scopeandmuzzlechange::onStart() {
    using eng::PreferenceStore;
    namespace keys = game::keys;
    const int rifle = PreferenceStore::getInt(keys::Sniper, 1);
    // A rifle out of range leaves the scene's models and materials untouched.
    if (rifle < 1 || rifle > keys::kRifleCount) return;
    const int scope = PreferenceStore::getInt(keys::attachmentKey(keys::Scope, rifle), 0);
    const int muzzle = PreferenceStore::getInt(keys::attachmentKey(keys::Muzzle, rifle), 0);
    const int body = PreferenceStore::getInt(keys::attachmentKey(keys::BodyColor, rifle), 0);
    show(*scopes(rifle), scope);
    show(*muzzles(rifle), muzzle);
    if (fits(body)) {
        auto& materials = *skins(rifle);
        const size_t pick = size_t(std::min(body, 3));
        // A missing renderer, short list or empty slot keeps the material the scene gave.
        if (eng::MeshRenderer* r = mesh(rifle)->get(); r && pick < materials.size() && materials[pick])
            r->setMaterial(materials[pick]);
    }
    eng::Log::infof("Rifle fit: rifle {} scope {} muzzle {} body {}", rifle, scope, muzzle, body);
}
