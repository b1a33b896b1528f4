/*
 * Scrolls a texture vertically on its own material copy. The offset comes from total game time,
 * not a running sum, so changing scrollSpeed midway makes the texture jump.
 */
#include "game/utilities/offsetmove.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/utilities/OwnMaterial.h"

void offsetmove::onStart() {
    rend = getComponent<eng::MeshRenderer>();
    if (eng::MeshRenderer* r = rend.get()) utilities::ownMaterial(*r);
}

void offsetmove::onFrame() {
    static const eng::Name mainTex("_MainTex");
    if (eng::MeshRenderer* r = rend.get())
        if (eng::Material* m = r->material().get())
            m->setTextureOffset(mainTex, eng::Vec2(0.f, eng::Time::time() * scrollSpeed));
}
