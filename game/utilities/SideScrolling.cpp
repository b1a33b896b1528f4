/*
 * Adds to the current texture offset each frame, so a changed speed takes effect without a jump:
 * speed 0.5 over 0.02 s adds 0.01.
 */
#include "game/utilities/SideScrolling.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void SideScrolling::onFrame() {
    if (eng::MeshRenderer* r = bgRend.get())
        if (eng::Material* m = r->material().get())
            m->setTextureOffset(eng::Material::mainTex(),
                                m->textureOffset(eng::Material::mainTex()) +
                                    eng::Vec2(0.f, bgSpeed * eng::Time::deltaTime()));
}
