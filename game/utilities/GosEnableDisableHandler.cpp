/*
 * Runs one switching action either from a lifecycle callback or by method name. Each callback
 * passes its own moment to runAt, which acts only if it equals ActionAt; with Never none matches,
 * leaving the named call.
 */
#include "game/utilities/GosEnableDisableHandler.h"

#include "engine/core/Object.h"

const eng::MethodTable& GosEnableDisableHandler::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::EnableDisableSelectedGos, &GosEnableDisableHandler::EnableDisableSelectedGos);
        return m;
    }();
    return t;
}

// The off list runs last, so an object in both lists ends up inactive.
void GosEnableDisableHandler::EnableDisableSelectedGos() {
    for (auto& ref : ClsEnableDisableGos.EnableGos)
        if (eng::Object* o = ref.get()) o->setActive(true);
    for (auto& ref : ClsEnableDisableGos.DisableGos)
        if (eng::Object* o = ref.get()) o->setActive(false);
}

void GosEnableDisableHandler::runAt(int moment) {
    if (ActionAt == moment) EnableDisableSelectedGos();
}

void GosEnableDisableHandler::onCreate() { runAt(OnCreate); }
void GosEnableDisableHandler::onEnable() { runAt(OnEnable); }
void GosEnableDisableHandler::onStart() { runAt(OnStart); }
void GosEnableDisableHandler::onDisable() { runAt(OnDisable); }
