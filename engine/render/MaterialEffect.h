#pragma once
#include "engine/render/ImageEffect.h"

#include <memory>

namespace eng {

class Material;

/// Lays a material's picture ("_MainTex" times its colour) over the whole view, its cover scaled by the
/// material's float "_fade" (0 shows nothing, 1 the full picture): the blood overlay.
class MaterialEffect : public ImageEffect {
  public:
    Kind kind() const override { return Kind::Material; }
    std::shared_ptr<Material> material;
    /// The material's "_fade" in 0..1 (1 when the material has none, 0 without a material).
    float fade() const;
};

} // namespace eng
