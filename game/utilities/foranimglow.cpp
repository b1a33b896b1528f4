/*
 * Exposes two image switches by method name. They can act on different images: opag11 looks on its
 * own object, while opag uses the oooteri reference.
 */
#include "game/utilities/foranimglow.h"

#include "engine/core/Object.h"
#include "engine/ui/UIImage.h"

const eng::MethodTable& foranimglow::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::opag11, &foranimglow::opag11);
        m.add(Calls::opag, &foranimglow::opag);
        return m;
    }();
    return t;
}

void foranimglow::opag11() {
    if (auto* img = getComponent<eng::UIImage>()) img->setEnabled(true);
}

void foranimglow::opag() {
    if (eng::UIImage* img = oooteri.get()) img->setEnabled(false);
}
