#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlign.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Font;

/// A UI text: UTF-8, sized in canvas units, aligned and wrapped in its rectangle.
class Text : public Graphic {
  public:
    std::string text;
    /// Height of a line's glyphs in canvas units.
    float fontSize = 24.f;
    TextAlign alignment = TextAlign::UpperLeft;
    /// Breaks lines at the rectangle's width; otherwise lines run past it.
    bool wrap = true;
    /// Drops lines that don't fit the rectangle's height; otherwise they run past it.
    bool truncate = false;
    float lineSpacing = 1.f;
    bool bold = false;
    /// Null uses the standard font.
    std::shared_ptr<Font> font;

    Text() { raycastTarget = false; }
    /// The size in canvas units the text needs on one line per paragraph.
    Vec2 preferredSize();
    /// The size in pixels of the text as last drawn.
    Vec2 drawnSize() const { return drawnSize_; }
    void draw(const GraphicDraw& d) override;

  private:
    Font* resolveFont();
    std::vector<Draw2D::Quad> quads_;
    std::string laidText_;
    Rect laidRect_{0, 0, -1, -1};
    float laidPixelSize_ = 0, laidSpacing_ = 0;
    TextAlign laidAlign_ = TextAlign::UpperLeft;
    bool laidWrap_ = false, laidTruncate_ = false;
    const Font* laidFont_ = nullptr;
    Vec2 drawnSize_{0};
};

} // namespace eng
