#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/TextAlign.h"

#include <memory>
#include <string_view>

namespace eng {

class Texture;

/// The immediate GUI pass for onGui behaviours: quads in screen pixels (bottom-left origin), drawn over the
/// canvases in call order, tinted by the current colour.
class Gui {
  public:
    /// The current GUI colour; back to white at the start of each GUI pass.
    static inline Vec4 color{1.f};

    /// Draws a texture (or a plain colour when it is null) stretched over a pixel rectangle.
    static void drawTexture(const Rect& pixels, const std::shared_ptr<Texture>& texture);
    /// The same with a texture region (0..1, v up).
    static void drawTexture(const Rect& pixels, const std::shared_ptr<Texture>& texture, const Rect& uv);
    /// A plain rectangle in the current colour.
    static void drawRect(const Rect& pixels);
    /// A line of text in the standard font, `pixelSize` high, aligned in the rectangle.
    static void label(const Rect& pixels, std::string_view text, float pixelSize,
                      TextAlign align = TextAlign::UpperLeft);
};

} // namespace eng
