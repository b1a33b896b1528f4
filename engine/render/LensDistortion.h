#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ImageEffect.h"

namespace eng {

/// Barrel distortion: the centre stays put, lines towards the edges bow outwards.
class LensDistortion : public ImageEffect {
  public:
    Kind kind() const override { return Kind::LensDistortion; }

    /// Positive bends like a barrel, negative like a pincushion; kept in -1..1.
    float intensity() const { return intensity_; }
    void setIntensity(float k);
    /// Zoom applied after bending, so the stretched corners can be cropped; above 0.
    float scale() const { return scale_; }
    void setScale(float s);
    /// The unmoved point, in viewport coordinates.
    Vec2 center{0.5f, 0.5f};

    /// Where the output viewport point `uv` samples the input from (the shader does the same sum).
    Vec2 sourcePoint(const Vec2& uv) const;
    /// The smallest rectangle (viewport coordinates, clamped to 0..1) that the output rectangle `uv`
    /// samples from.
    Rect sourceRect(const Rect& uv) const;

  private:
    float intensity_ = 0.3f;
    float scale_ = 1.f;
};

} // namespace eng
