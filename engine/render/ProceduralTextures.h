#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Texture;

/// Pictures made in code: stripes, spots, noise, gradients, reticles. Sizes below 1 pixel become 1; every
/// picture is repeatable for the same arguments (the seeds are local, the game's random source is untouched).
class ProceduralTextures {
  public:
    enum class Reticle { Crosshair, Duplex, MilDot, Dot, Circle };

    /// `count` bands of a then b, across x (or across y when `horizontal`); `softness` 0..1 blurs the edges.
    static Image stripes(int w, int h, const Vec4& a, const Vec4& b, int count, bool horizontal = false,
                         float softness = 0.f);
    /// Round spots of random size and place on a background; they wrap at the edges so the picture tiles.
    static Image spots(int w, int h, const Vec4& background, const Vec4& spot, int count, float minRadius,
                       float maxRadius, uint32_t seed = 1);
    /// Layered gradient noise between two colours; `scale` is noise cycles across the picture.
    static Image noise(int w, int h, const Vec4& a, const Vec4& b, float scale = 4.f, int octaves = 4,
                       uint32_t seed = 1);
    /// From `from` at the bottom (or left) to `to` at the top (or right).
    static Image gradient(int w, int h, const Vec4& from, const Vec4& to, bool vertical = true);
    /// From `inner` at the centre to `outer` at the rim and beyond: soft particles, vignettes.
    static Image radialGradient(int size, const Vec4& inner, const Vec4& outer);
    /// Squares of a and b, `cells` along each side.
    static Image checker(int w, int h, const Vec4& a, const Vec4& b, int cells);
    /// A scope reticle on a transparent square; `thickness` is in pixels.
    static Image reticle(int size, const Vec4& color, Reticle style = Reticle::Duplex, float thickness = 2.f);
    /// A tangent-space normal map ("_BumpMap") from the brightness of a height picture.
    static Image normalMap(const Image& height, float strength = 2.f);

    /// Wraps a picture in a texture.
    static std::shared_ptr<Texture> texture(Image image, std::string name = {});
};

} // namespace eng
