/*
 * Replaces a renderer's material with a copy; without a material it does nothing.
 */
#include "game/utilities/OwnMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

namespace utilities {

void ownMaterial(eng::MeshRenderer& r) {
    if (const auto& m = r.material()) r.setMaterial(std::make_shared<eng::Material>(*m));
}

} // namespace utilities
