#pragma once
#include "engine/render/Draw2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture;

/// A TrueType font with glyph atlases baked on demand, one per size step (Latin-1 plus common punctuation).
/// Atlases of every font share glyph pages (textures) where they fit, so text of mixed sizes draws together.
class Font {
  public:
    /// One glyph at its atlas's size: a box around the pen position on the baseline (pixels, y up).
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
        Rect uv;
    };
    struct Atlas {
        float pixelSize = 0;
        std::shared_ptr<Texture> texture;           // coverage in every channel; may hold other atlases
        float ascent = 0, descent = 0, lineGap = 0; // pixels; descent is negative
        std::vector<Glyph> glyphs;                  // by glyph slot, see Font::slot
        Vec2 whiteTexel{-1, -1};                    // the centre of a solid white block, clear of the glyphs
    };

    /// The UI's font (DejaVu Sans, or its bold face) from the asset folder, loaded once. Null when missing.
    static std::shared_ptr<Font> standard(bool bold = false);
    /// Null (with a log line) when the file can't be read or isn't a font.
    static std::shared_ptr<Font> load(const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The atlas for text of this pixel height: the next size step up, scaled down when drawn.
    const Atlas* atlas(float pixelSize);
    /// Extra advance between two code points, in pixels at this size.
    float kerning(uint32_t a, uint32_t b, float pixelSize) const;
    /// The glyph slot of a code point; unknown ones map to '?'.
    static int slot(uint32_t codepoint);

  private:
    struct Token {};

  public:
    explicit Font(Token);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<Atlas>> atlases_;
};

} // namespace eng
