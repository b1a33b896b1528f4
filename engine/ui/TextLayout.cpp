/*
 * Turns UTF-8 into code points, splits them into lines and places one quad per visible glyph. Both
 * measure() and layout() go through metricsFor(), decode() and breakLines(), so they share the
 * same metrics and line rules. Lines are ranges into the decoded code points, not bytes, and y
 * grows upwards, so later lines get smaller baselines.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Without a font, lay out with rough metrics so sizes still make sense.
struct Metrics {
    const Font::Atlas* atlas = nullptr;
    Font* font = nullptr;
    float k = 1.f; // atlas pixels to drawn pixels
    float size = 0.f;
    float ascent() const { return atlas ? atlas->ascent * k : size * 0.76f; }
    // Negative, as it lies below the baseline.
    float descent() const { return atlas ? atlas->descent * k : size * -0.24f; }
    float lineHeight(float spacing) const {
        return (atlas ? (atlas->ascent - atlas->descent + atlas->lineGap) * k : size * 1.16f) * spacing;
    }
    float advance(uint32_t cp) const {
        return atlas ? atlas->glyphs[size_t(Font::slot(cp))].advance * k : size * 0.55f;
    }
    // Asked for at the drawn size, so k is not applied.
    float kern(uint32_t a, uint32_t b) const { return font && atlas ? font->kerning(a, b, size) : 0.f; }
};

Metrics metricsFor(Font* font, float pixelSize) {
    Metrics m;
    m.size = pixelSize;
    m.font = font;
    m.atlas = font ? font->atlas(pixelSize) : nullptr;
    // The atlas may have another pixel size than the one asked for: drawing at 30 from an atlas of
    // 24 gives 1.25.
    if (m.atlas) m.k = pixelSize / m.atlas->pixelSize;
    return m;
}

struct Line {
    size_t begin, end; // code point range
    float width;
};

float widthOf(const Metrics& m, const std::vector<uint32_t>& cps, size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) {
        w += m.advance(cps[i]);
        // Only pairs inside the range kern, so a line's last glyph ignores the first one of the
        // next line.
        if (i + 1 < e) w += m.kern(cps[i], cps[i + 1]);
    }
    return w;
}

std::vector<Line> breakLines(const Metrics& m, const std::vector<uint32_t>& cps, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // Runs one past the end so that the end closes the last paragraph like a newline. An empty
    // string thus gives one empty line, and "a\n" gives two lines.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        // One paragraph: [start, i).
        if (!wrap || maxWidth <= 0.f) {
            lines.push_back({start, i, widthOf(m, cps, start, i)});
        } else {
            size_t lineStart = start;
            while (lineStart < i) {
                size_t lastBreak = lineStart, j = lineStart;
                float w = 0;
                for (; j < i; ++j) {
                    float adv = m.advance(cps[j]);
                    // The first code point is taken even if it is too wide; otherwise the line
                    // would be empty and the loop would never advance.
                    if (w + adv > maxWidth && j > lineStart) break;
                    w += adv;
                    if (cps[j] == ' ') lastBreak = j;
                }
                if (j >= i) {
                    lines.push_back({lineStart, i, widthOf(m, cps, lineStart, i)});
                    break;
                }
                // With advances of 10 and a width of 50, "ab cdef" stops at the 'e', goes back to
                // the space and yields "ab" and "cdef".
                size_t end =
                    lastBreak > lineStart ? lastBreak : j; // a word longer than the line breaks anywhere
                size_t trimmed = end;
                while (trimmed > lineStart && cps[trimmed - 1] == ' ')
                    --trimmed;
                lines.push_back({lineStart, trimmed, widthOf(m, cps, lineStart, trimmed)});
                // Spaces at the break belong to neither line, so the next one starts at a word and
                // trailing spaces add no line of their own.
                lineStart = end;
                while (lineStart < i && cps[lineStart] == ' ')
                    ++lineStart;
            }
            if (start == i) lines.push_back({start, i, 0.f}); // an empty paragraph is an empty line
        }
        start = i + 1;
    }
    return lines;
}

} // namespace

std::vector<uint32_t> TextLayout::decode(std::string_view s) {
    std::vector<uint32_t> out;
    // Each code point uses at least one byte, so this is enough room.
    out.reserve(s.size());
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = byte(i);
        size_t n = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6)
                n = 1, cp = c & 0x1Fu;
            else if ((c >> 4) == 14)
                n = 2, cp = c & 0x0Fu;
            else if ((c >> 3) == 30)
                n = 3, cp = c & 0x07u;
            // The lead byte gives the number of continuation bytes, which must all be present and
            // start with bits 10. E2 82 AC has two and builds 2, then 130, then 8364, the euro
            // sign.
            bool ok = n > 0 && i + n < s.size();
            for (size_t k = 1; ok && k <= n; ++k) {
                ok = (byte(i + k) >> 6) == 2;
                cp = (cp << 6) | (byte(i + k) & 0x3Fu);
            }
            if (!ok) {
                out.push_back('?');
                // Skips a single byte, so decoding picks up again at the next valid character; a
                // lone E2 82 reads as two '?'.
                ++i;
                continue;
            }
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

Vec2 TextLayout::measure(Font* font, std::string_view utf8, float pixelSize, float lineSpacing) {
    Metrics m = metricsFor(font, pixelSize);
    auto cps = decode(utf8);
    auto lines = breakLines(m, cps, false, 0.f);
    float w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    return Vec2(w, float(lines.size()) * m.lineHeight(lineSpacing));
}

Vec2 TextLayout::layout(Font* font, std::string_view utf8, const Params& p,
                        std::vector<Draw2D::Quad>& quads) {
    // Cleared before the size check, so a refused size leaves no old quads behind.
    quads.clear();
    if (!std::isfinite(p.pixelSize) || p.pixelSize <= 0.f) return Vec2(0);
    Metrics m = metricsFor(font, p.pixelSize);
    auto cps = decode(utf8);
    auto lines = breakLines(m, cps, p.wrap, p.rect.w);
    const float lh = m.lineHeight(std::isfinite(p.lineSpacing) ? p.lineSpacing : 1.f);
    const float blockH = float(lines.size()) * lh;
    // Relies on the order of TextAlign, three columns per row: MiddleRight is 5, so column 2 and
    // row 1.
    const int col = int(p.align) % 3, row = int(p.align) / 3;
    // For a rectangle from 0 to 100 and a block 40 high, the top is 100, 70 or 40.
    const float top = row == 0   ? p.rect.y + p.rect.h
                      : row == 1 ? p.rect.y + (p.rect.h + blockH) * 0.5f
                                 : p.rect.y + blockH;
    float widest = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        widest = std::max(widest, l.width);
        const float baseline = top - m.ascent() - float(li) * lh;
        // Half a pixel of overhang is tolerated, so rounding doesn't drop a line that just fits.
        if (p.truncate && baseline + m.descent() < p.rect.y - 0.5f) break;
        float x = col == 0   ? p.rect.x
                  : col == 1 ? p.rect.x + (p.rect.w - l.width) * 0.5f
                             : p.rect.x + p.rect.w - l.width;
        // Whole pixels keep small glyphs crisp.
        x = std::round(x);
        const float y = std::round(baseline);
        for (size_t i = l.begin; i < l.end; ++i) {
            const uint32_t cp = cps[i];
            // Spaces and text without an atlas make no quad, but the pen below still advances.
            if (m.atlas && cp != ' ') {
                const Font::Glyph& g = m.atlas->glyphs[size_t(Font::slot(cp))];
                if (g.x1 > g.x0 && g.y1 > g.y0) {
                    Draw2D::Quad q;
                    q.rect = Rect{x + g.x0 * m.k, y + g.y0 * m.k, (g.x1 - g.x0) * m.k, (g.y1 - g.y0) * m.k};
                    q.uv = g.uv;
                    q.texture = m.atlas->texture;
                    q.alphaFromRed = true;
                    q.whiteTexel = m.atlas->whiteTexel;
                    quads.push_back(q);
                }
            }
            x += m.advance(cp);
            if (i + 1 < l.end) x += m.kern(cp, cps[i + 1]);
        }
    }
    // The height counts all lines, including those dropped by truncation.
    return Vec2(widest, blockH);
}

} // namespace eng
