/*
 * Advances a decal's offset on its own material copy until the decal removes itself.
 */
#include "game/utilities/bloodUvscroller.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/utilities/OwnMaterial.h"

void bloodUvscroller::onStart() {
    UVoffset = eng::Vec2(0);
    rend = getComponent<eng::MeshRenderer>();
    if (eng::MeshRenderer* r = rend.get()) utilities::ownMaterial(*r);
}

void bloodUvscroller::onFrame() {
    const float now = eng::Time::time();
    // At most one step is taken per frame, so a long frame delays the scroll instead of skipping
    // ahead.
    if (now > nextstep) {
        UVoffset += UVoffsetrate;
        nextstep = now + Animtime;
    }
    if (eng::MeshRenderer* r = rend.get(); r && r->enabled())
        if (eng::Material* m = r->material().get()) {
            m->setTextureOffset(eng::Name(colorname), UVoffset);
            m->setTextureOffset(eng::Name(normalname), UVoffset);
        }
    // Only x ends it: a rate of 0.25 takes four steps.
    if (UVoffset.x >= 1.f) scene().destroy(object());
}
