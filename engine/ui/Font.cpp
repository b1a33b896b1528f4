#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

// Latin-1 and the punctuation a game's texts use (dashes, quotes, bullet, ellipsis).
constexpr int kLatinFirst = 32, kLatinCount = 224;
constexpr int kPunctFirst = 0x2010, kPunctCount = 0x18;
constexpr int kSlots = kLatinCount + kPunctCount;
constexpr float kSteps[] = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 128};

// Finds a 3 x 3 block of the packed atlas (rows top down) clear of every glyph by two texels, so filtering
// a glyph never reaches it. False when the atlas is full.
bool findWhiteBlock(const std::vector<stbtt_packedchar>& chars, int w, int h, int& bx, int& by) {
    std::vector<uint8_t> used(size_t(w) * size_t(h), 0);
    for (const stbtt_packedchar& c : chars) {
        if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
        for (int y = std::max(0, c.y0 - 2); y < std::min(h, c.y1 + 2); ++y)
            std::fill(used.begin() + y * w + std::max(0, c.x0 - 2),
                      used.begin() + y * w + std::min(w, c.x1 + 2), uint8_t(1));
    }
    // The packer fills from the top, so look from the bottom up.
    for (int y = h - 3; y >= 0; --y)
        for (int x = 0; x + 3 <= w; ++x) {
            bool free = true;
            for (int j = 0; j < 3 && free; ++j)
                for (int i = 0; i < 3 && free; ++i)
                    free = !used[size_t(y + j) * size_t(w) + size_t(x + i)];
            if (free) {
                bx = x;
                by = y;
                return true;
            }
        }
    return false;
}

// Packs one size's glyphs into a w x h coverage buffer, rows top down. False when they don't fit.
bool packGlyphs(const std::vector<unsigned char>& font, float size, int w, int h,
                std::vector<unsigned char>& pixels, std::vector<stbtt_packedchar>& chars) {
    pixels.assign(size_t(w) * size_t(h), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), w, h, 0, 1, nullptr)) return false;
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = size;
    ranges[0].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[0].num_chars = kLatinCount;
    ranges[0].chardata_for_range = chars.data();
    ranges[1].font_size = size;
    ranges[1].first_unicode_codepoint_in_range = kPunctFirst;
    ranges[1].num_chars = kPunctCount;
    ranges[1].chardata_for_range = chars.data() + kLatinCount;
    const bool packed = stbtt_PackFontRanges(&pc, font.data(), 0, ranges, 2) != 0;
    stbtt_PackEnd(&pc);
    return packed;
}

std::shared_ptr<Texture> atlasTexture(Image img) {
    auto t = Texture::create(std::move(img), "font atlas");
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    return t;
}

// Every font's sizes up to kPageSize share pages of glyphs, one strip of rows a size, so text of any size and
// face draws from one texture. Each page starts with a white block (top left) and a clear margin under it.
constexpr int kPageSize = 1024, kPageWhiteRows = 5;
struct GlyphPage {
    std::shared_ptr<Texture> texture;
    int usedRows = 0; // from the top
};

// A page with room for this many rows, started when none has.
GlyphPage& glyphPage(int rows) {
    static std::vector<GlyphPage> pages; // the process's, like the standard fonts
    for (GlyphPage& p : pages)
        if (p.usedRows + rows <= kPageSize) return p;
    Image img(kPageSize, kPageSize, 0);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            img.set(x, kPageSize - 1 - y, 255, 255, 255, 255);
    pages.push_back({atlasTexture(std::move(img)), kPageWhiteRows});
    return pages.back();
}

} // namespace

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::Font(Token) : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

int Font::slot(uint32_t cp) {
    if (cp >= uint32_t(kLatinFirst) && cp < uint32_t(kLatinFirst + kLatinCount)) return int(cp) - kLatinFirst;
    if (cp >= uint32_t(kPunctFirst) && cp < uint32_t(kPunctFirst + kPunctCount))
        return kLatinCount + int(cp) - kPunctFirst;
    return '?' - kLatinFirst;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::errorf("Font '{}' couldn't be opened; texts using it draw nothing", path);
        return nullptr;
    }
    auto f = std::make_shared<Font>(Token{});
    f->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto& d = f->impl_->data;
    int offset = d.empty() ? -1 : stbtt_GetFontOffsetForIndex(d.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, d.data(), offset)) {
        Log::errorf("Font '{}' isn't a TrueType font; texts using it draw nothing", path);
        return nullptr;
    }
    return f;
}

std::shared_ptr<Font> Font::standard(bool bold) {
    static std::shared_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    const int i = bold ? 1 : 0;
    if (!tried[i]) {
        tried[i] = true;
        fonts[i] =
            load(std::string(LONGSHOT_ASSET_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf"));
    }
    return fonts[i];
}

const Font::Atlas* Font::atlas(float pixelSize) {
    if (!std::isfinite(pixelSize) || pixelSize <= 0.f) return nullptr;
    float size = kSteps[std::size(kSteps) - 1];
    for (float s : kSteps)
        if (s >= pixelSize) {
            size = s;
            break;
        }
    for (auto& a : atlases_)
        if (a->pixelSize == size) return a.get();

    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = size;
    std::vector<stbtt_packedchar> chars(kSlots);
    std::vector<unsigned char> pixels;
    int w = kPageSize, h = kPageSize;
    int top = 0; // the glyphs' first row in the texture, counted down from its top
    if (packGlyphs(impl_->data, size, kPageSize, kPageSize - kPageWhiteRows, pixels, chars)) {
        int rows = 0; // down to the packer's padding row under the lowest glyph
        for (const stbtt_packedchar& c : chars)
            rows = std::max(rows, int(c.y1) + 1);
        rows = std::min(rows, kPageSize - kPageWhiteRows);
        GlyphPage& page = glyphPage(rows);
        top = page.usedRows;
        page.usedRows += rows;
        Image& img = page.texture->editImage();
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < kPageSize; ++x) {
                const uint8_t c = pixels[size_t(y) * size_t(kPageSize) + size_t(x)];
                img.set(x, kPageSize - 1 - (top + y), c, c, c, c);
            }
        page.texture->markChanged();
        atlas->texture = page.texture;
        atlas->whiteTexel = Vec2(2.5f / float(kPageSize), (float(kPageSize) - 2.5f) / float(kPageSize));
    } else {
        // Too big for a page: a texture of its own.
        int whiteX = 0, whiteY = 0;
        for (bool packed = false; !packed;) {
            w *= 2;
            h *= 2;
            if (w > 4096) {
                Log::errorf("Glyphs of {} px don't fit a font atlas", size);
                return nullptr;
            }
            packed = packGlyphs(impl_->data, size, w, h, pixels, chars) &&
                     findWhiteBlock(chars, w, h, whiteX, whiteY);
        }
        for (int y = whiteY; y < whiteY + 3; ++y)
            std::fill_n(pixels.begin() + y * w + whiteX, 3, uint8_t(255));
        atlas->whiteTexel =
            Vec2((float(whiteX) + 1.5f) / float(w), (float(h - 2 - whiteY) + 0.5f) / float(h));
        // stb writes rows top down; our pictures keep row 0 at the bottom.
        Image img(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t c = pixels[size_t(y) * size_t(w) + size_t(x)];
                img.set(x, h - 1 - y, c, c, c, c);
            }
        atlas->texture = atlasTexture(std::move(img));
    }

    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    atlas->ascent = float(asc) * scale;
    atlas->descent = float(desc) * scale;
    atlas->lineGap = float(gap) * scale;
    atlas->glyphs.resize(kSlots);
    for (int i = 0; i < kSlots; ++i) {
        const stbtt_packedchar& c = chars[size_t(i)];
        Glyph& g = atlas->glyphs[size_t(i)];
        g.x0 = c.xoff;
        g.x1 = c.xoff2;
        g.y0 = -c.yoff2; // stb measures down from the baseline
        g.y1 = -c.yoff;
        g.advance = c.xadvance;
        g.uv = Rect{float(c.x0) / float(w), float(h - top - c.y1) / float(h), float(c.x1 - c.x0) / float(w),
                    float(c.y1 - c.y0) / float(h)};
    }
    atlases_.push_back(std::move(atlas));
    return atlases_.back().get();
}

float Font::kerning(uint32_t a, uint32_t b, float pixelSize) const {
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b))) *
           stbtt_ScaleForPixelHeight(&impl_->info, pixelSize);
}

} // namespace eng
