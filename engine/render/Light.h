#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

/// A light. Directional lights shine along their object's forward axis; point and spot lights fade out
/// at `range`. The lit shader takes the brightest directional light and the four nearest point or spot
/// lights.
class Light : public Behaviour {
  public:
    LightType type = LightType::Directional;
    Vec3 color{1.f, 0.96f, 0.88f};

    float intensity() const { return intensity_; }
    /// At least 0; non-finite values are refused.
    void setIntensity(float v);
    float range() const { return range_; }
    void setRange(float metres);
    /// Full cone angle of a spot light in degrees, 1..179.
    float spotAngle() const { return spotAngle_; }
    void setSpotAngle(float degrees);

    /// Colour times intensity.
    Vec3 radiance() const { return color * intensity_; }

    void onEnable() override;
    void onDisable() override;

  private:
    float intensity_ = 1.f;
    float range_ = 10.f;
    float spotAngle_ = 30.f;
};

} // namespace eng
