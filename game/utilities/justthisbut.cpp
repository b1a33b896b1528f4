/*
 * Toggles a panel by name, reading its present state so that changes made elsewhere are respected.
 */
#include "game/utilities/justthisbut.h"

#include "engine/core/Object.h"

const eng::MethodTable& justthisbut::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::zoompanelopen, &justthisbut::zoompanelopen);
        return m;
    }();
    return t;
}

void justthisbut::zoompanelopen() {
    if (eng::Object* p = zoompanel.get()) p->setActive(!p->activeInHierarchy());
}
