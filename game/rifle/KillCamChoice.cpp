/*
 * Keeps the choice as text in the preference store and turns it into two flags: HandOutPresets on
 * the action cameras and ShootGun on the guns. On start the stored text is read and applied to the
 * scene. Storing alone changes nothing in a running scene, so a new choice needs store() and then
 * apply().
 */
#include "game/rifle/KillCamChoice.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/Gun.h"
#include "game/rifle/Ovik_ActionCamera.h"

#include <array>
#include <string>

namespace {

// Indexed by Mode, so the order must match the enum. These texts are also the stored values:
// rewording one makes earlier stored choices unknown.
constexpr std::array<const char*, 3> kTexts{"last kill", "every hit", "off"};

} // namespace

const char* KillCamChoice::text(Mode m) { return kTexts[size_t(m)]; }

// Wraps at the end: Off is 2, and (2 + 1) % 3 gives 0, LastKill.
KillCamChoice::Mode KillCamChoice::next(Mode m) { return Mode((int(m) + 1) % int(kTexts.size())); }

KillCamChoice::Mode KillCamChoice::stored() {
    const std::string v = eng::PreferenceStore::getString(game::keys::KillCam, kTexts[0]);
    for (size_t i = 0; i < kTexts.size(); ++i)
        if (v == kTexts[i]) return Mode(i);
    eng::Log::warningf("Kill cam: stored choice '{}' is unknown; using '{}'", v, kTexts[0]);
    return Mode::LastKill;
}

void KillCamChoice::store(Mode m) { eng::PreferenceStore::setString(game::keys::KillCam, text(m)); }

void KillCamChoice::apply(eng::Scene& s, Mode m) {
    for (Ovik_ActionCamera* a : s.findObjectsOfType<Ovik_ActionCamera>(true))
        a->HandOutPresets = m == Mode::EveryHit;
    for (Gun* g : s.findObjectsOfType<Gun>(true))
        g->ShootGun = m == Mode::Off;
}

void KillCamChoice::onStart() {
    const Mode m = stored();
    apply(scene(), m);
    eng::Log::infof("Kill cam: {}", text(m));
}
