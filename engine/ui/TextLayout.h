#pragma once
#include "engine/render/Draw2D.h"
#include "engine/ui/TextAlign.h"

#include <string_view>
#include <vector>

namespace eng {

class Font;

/// Lays a UTF-8 string out in a pixel rectangle as glyph quads: lines, word wrapping and alignment.
class TextLayout {
  public:
    struct Params {
        Rect rect;
        float pixelSize = 24.f;
        TextAlign align = TextAlign::UpperLeft;
        bool wrap = true;
        bool truncate = false; // drop lines that fall below the rectangle
        float lineSpacing = 1.f;
    };

    /// Fills `quads` (white, untextured when the font is missing) and returns the text's size in pixels.
    static Vec2 layout(Font* font, std::string_view utf8, const Params& p, std::vector<Draw2D::Quad>& quads);
    /// The size in pixels the text needs with no wrapping.
    static Vec2 measure(Font* font, std::string_view utf8, float pixelSize, float lineSpacing = 1.f);
    /// Splits UTF-8 into code points; malformed bytes read as '?'.
    static std::vector<uint32_t> decode(std::string_view utf8);
};

} // namespace eng
