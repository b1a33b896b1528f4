#include "game/level/TextLookAt.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

const eng::MethodTable& TextLookAt::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::DestoryText, &TextLookAt::DestoryText);
        return m;
    }();
    return t;
}

void TextLookAt::onLateFrame() {
    if (eng::Object* player = scene().findWithTag("Player"))
        if (auto* third = player->transform().child(2))
            if (auto* cam = third->child(0)) {
                eng::Vec3 c = cam->position();
                transform().lookAt(eng::Vec3(c.x, transform().position().y, c.z));
            }
    // Every late frame asks again; the first request, two seconds after the first frame, ends the text.
    schedule(Calls::DestoryText, 2.f);
}

void TextLookAt::DestoryText() { scene().destroy(object()); }
