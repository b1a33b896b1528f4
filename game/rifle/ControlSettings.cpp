#include "game/rifle/ControlSettings.h"

#include "engine/app/BindingStore.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"

#include <algorithm>
#include <string>

using eng::PreferenceStore;
namespace keys = game::keys;

ControlSettings ControlSettings::load() {
    ControlSettings c;
    c.degreesPerCount = float(PreferenceStore::getInt(keys::LookSensitivity, 100)) / 1000.f;
    c.zoomedScale = float(PreferenceStore::getInt(keys::LookSensitivityZoomed, 100)) / 100.f;
    c.invertY = PreferenceStore::getInt(keys::InvertY, 0) != 0;
    c.padDegreesPerSecond = float(PreferenceStore::getInt(keys::PadLookSpeed, 180));
    c.padDeadZone = float(PreferenceStore::getInt(keys::PadDeadZone, 20)) / 100.f;
    c.leftHanded = PreferenceStore::getInt(keys::TouchLeftHanded, 0) != 0;
    return c;
}

void ControlSettings::save() const {
    PreferenceStore::setInt(keys::LookSensitivity, int(degreesPerCount * 1000.f + 0.5f));
    PreferenceStore::setInt(keys::LookSensitivityZoomed, int(zoomedScale * 100.f + 0.5f));
    PreferenceStore::setInt(keys::InvertY, invertY ? 1 : 0);
    PreferenceStore::setInt(keys::PadLookSpeed, int(padDegreesPerSecond + 0.5f));
    PreferenceStore::setInt(keys::PadDeadZone, int(padDeadZone * 100.f + 0.5f));
    PreferenceStore::setInt(keys::TouchLeftHanded, leftHanded ? 1 : 0);
}

void ControlSettings::apply(const FPSController& look, std::span<Gun* const> guns) const {
    // The look turns sensitivityX degrees per axis unit; the mouse and the stick are scaled into units.
    const float perUnit = std::max(0.01f, look.sensitivityX);
    for (const char* name : {"Mouse X", "Mouse Y"}) {
        const eng::AxisBinding* b = eng::InputBindings::axis(name);
        if (!b) continue;
        eng::AxisBinding a = *b;
        a.mouseScale = std::clamp(degreesPerCount, 0.001f, 10.f) / perUnit;
        a.padScale = std::clamp(padDegreesPerSecond, 1.f, 2000.f) / perUnit;
        eng::InputBindings::setAxis(a);
    }
    eng::Input::setInvertY(invertY);
    eng::Input::setStickDeadZone(padDeadZone);
    eng::BindingStore(std::string(keys::BindPrefix)).load();
    for (Gun* g : guns)
        if (g) g->ZoomSensitive = std::clamp(zoomedScale, 0.05f, 5.f);
    eng::Log::infof(
        "Controls: {:.3f} deg per mouse count, scope x{:.2f}, invert Y {}, stick {:.0f} deg/s, dead zone "
        "{:.0f} %",
        degreesPerCount, zoomedScale, invertY ? "on" : "off", padDegreesPerSecond, padDeadZone * 100.f);
}
