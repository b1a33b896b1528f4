/*
 * Keeps the renderer in its scene's RenderWorld from enable to disable, and treats the front of
 * the material list as its one material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

namespace eng {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
    materials.push_back(std::move(mat));
}

const std::shared_ptr<Material>& MeshRenderer::material() const {
    // The result is a reference, so with an empty list it needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

void MeshRenderer::onEnable() { scene().system<RenderWorld>().add(this); }
void MeshRenderer::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

} // namespace eng
