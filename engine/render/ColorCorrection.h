#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/ImageEffect.h"

#include <memory>
#include <vector>

namespace eng {

class Texture;

/// Colour grading by curves, or by mapping brightness onto a colour ramp (an infrared look, for one).
class ColorCorrection : public ImageEffect {
  public:
    enum class Mode { Curves, LuminanceRamp };
    struct RampKey {
        float t;
        Vec3 color;
    };

    Kind kind() const override { return Kind::ColorCorrection; }

    Mode mode() const { return mode_; }
    /// Per-channel curves as (in, out) points in 0..1, sorted by the first value; an empty curve leaves
    /// the channel as it is.
    void setCurves(std::vector<Vec2> red, std::vector<Vec2> green, std::vector<Vec2> blue);
    /// Brightness 0..1 picks a colour along the keys.
    void setLuminanceRamp(std::vector<RampKey> keys);
    /// 0 is grey, 1 unchanged, above 1 richer; applied after the curves.
    float saturation() const { return saturation_; }
    void setSaturation(float s);

    /// A hot-white, cool-dark ramp for a thermal view.
    static std::vector<RampKey> infraredRamp();

    /// What a colour becomes, the same sum the shader does.
    Vec3 apply(const Vec3& rgb) const;
    /// The 256 x 1 look-up texture the shader samples, rebuilt after changes.
    const std::shared_ptr<Texture>& lookup();

  private:
    static float evalCurve(const std::vector<Vec2>& c, float v);
    Vec3 rampAt(float t) const;
    void rebuild();

    Mode mode_ = Mode::Curves;
    std::vector<Vec2> curves_[3];
    std::vector<RampKey> ramp_;
    float saturation_ = 1.f;
    std::shared_ptr<Texture> lookup_;
    bool dirty_ = true;
};

} // namespace eng
