#pragma once
#include "engine/ui/Graphic.h"

#include <memory>

namespace eng {

class Texture;

/// A UI picture: a plain colour or a texture region, drawn whole or partly filled (bars, gauges, dials).
/// (Named UIImage because eng::Image is the renderer's CPU picture.)
class UIImage : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// Null draws the plain colour.
    std::shared_ptr<Texture> texture;
    /// The region of the texture shown, in 0..1 with v up (a sprite in an atlas).
    Rect uvRect{0, 0, 1, 1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal and vertical fills grow from the right or the top instead.
    bool fillFromEnd = false;
    /// Radial fills start at this angle (degrees, counter-clockwise from +x; 90 is the top).
    float fillStartDegrees = 90.f;
    bool fillClockwise = true;
    /// Keeps the texture's width-to-height ratio inside the rectangle.
    bool preserveRatio = false;

    float fillAmount() const { return fillAmount_; }
    /// Kept in 0..1; non-finite values are refused with a log line.
    void setFillAmount(float f);
    /// Sets the texture and the region of it to show.
    void setSprite(std::shared_ptr<Texture> t, const Rect& uv = Rect{0, 0, 1, 1});

    void draw(const GraphicDraw& d) override;

  private:
    void drawRadial(const GraphicDraw& d, const Rect& r);
    float fillAmount_ = 1.f;
    std::shared_ptr<Texture> mask_; // radial fills: the picture with the unfilled part cut away
    float maskFill_ = -1.f;
    const Texture* maskSource_ = nullptr;
    uint64_t maskRevision_ = 0;
    Rect maskUv_{0, 0, 0, 0};
};

} // namespace eng
