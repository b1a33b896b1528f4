#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

// Latin-1 and the punctuation a game's texts use (dashes, quotes, bullet, ellipsis).
constexpr int kLatinFirst = 32, kLatinCount = 224;
constexpr int kPunctFirst = 0x2010, kPunctCount = 0x18;
constexpr int kSlots = kLatinCount + kPunctCount;
constexpr float kSteps[] = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 64, 80, 96, 128};
constexpr std::streamoff kMaxFontBytes = 32 << 20; // well over any font a game ships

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

// Every font's sizes up to kPageSize share pages of glyphs, one strip of rows a size, so text of any size and
// face draws from one texture. Each page starts with a white block (top left) and a clear margin under it.
constexpr int kPageSize = 1024, kPageWhiteRows = 5;
struct GlyphPage {
    std::shared_ptr<Texture> texture;
    int usedRows = 0; // from the top
};

// Pages keep one coverage byte a pixel, row 0 at the bottom, shown as that coverage in every channel.
GlyphPage newPage(int w, int h) {
    auto t = Texture::createCoverage(w, h, "font atlas");
    uint8_t* px = t->editCoverage();
    for (int y = 1; y <= 3; ++y)
        std::fill_n(px + size_t(h - 1 - y) * size_t(w) + 1, 3, uint8_t(255));
    t->wrap = Texture::Wrap::Clamp;
    t->mipmaps = false;
    return {std::move(t), kPageWhiteRows};
}

// A shared page with room for this many rows, started when none has.
GlyphPage& sharedPage(int rows) {
    static std::vector<GlyphPage> pages; // the process's, like the standard fonts
    for (GlyphPage& p : pages)
        if (p.usedRows + rows <= kPageSize) return p;
    pages.push_back(newPage(kPageSize, kPageSize));
    return pages.back();
}

// Rows the packed glyphs take, down to the packer's padding row under the lowest.
int rowsUsed(const std::vector<stbtt_packedchar>& chars) {
    int rows = 0;
    for (const stbtt_packedchar& c : chars)
        rows = std::max(rows, int(c.y1) + 1);
    return rows;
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
    // A folder opens as a stream too, and measures as endless.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary | std::ios::ate);
    if (!in.is_open()) {
        Log::errorf("Font '{}' couldn't be opened; texts using it draw nothing", path);
        return nullptr;
    }
    // One buffer of the file's exact size: fonts are most of a megabyte each.
    const std::streamoff size = in.tellg();
    if (size > kMaxFontBytes) {
        Log::errorf("Font '{}' is too big to be a font ({} bytes); texts using it draw nothing", path, size);
        return nullptr;
    }
    auto f = std::make_shared<Font>(Token{});
    auto& d = f->impl_->data;
    if (size > 0) {
        d.resize(size_t(size));
        in.seekg(0);
        if (!in.read(reinterpret_cast<char*>(d.data()), std::streamsize(size))) {
            Log::errorf("Font '{}' couldn't be read; texts using it draw nothing", path);
            return nullptr;
        }
    }
    // Shorter than a font's table directory: nothing stb could read safely.
    int offset = d.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(d.data(), 0);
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
    int w = kPageSize, rows = 0;
    GlyphPage own;
    GlyphPage* page = nullptr;
    if (packGlyphs(impl_->data, size, w, kPageSize - kPageWhiteRows, pixels, chars)) {
        rows = std::min(rowsUsed(chars), kPageSize - kPageWhiteRows);
        page = &sharedPage(rows);
    } else {
        // Too big for a shared page: one of its own, as tall as the glyphs need.
        for (bool packed = false; !packed;) {
            w *= 2;
            if (w > 4096) {
                Log::errorf("Glyphs of {} px don't fit a font atlas", size);
                return nullptr;
            }
            packed = packGlyphs(impl_->data, size, w, w, pixels, chars);
        }
        rows = rowsUsed(chars);
        own = newPage(w, kPageWhiteRows + rows);
        page = &own;
    }
    // stb writes rows top down; our pictures keep row 0 at the bottom.
    const int top = page->usedRows, h = page->texture->height();
    page->usedRows += rows;
    uint8_t* px = page->texture->editCoverage();
    for (int y = 0; y < rows; ++y)
        std::copy_n(pixels.data() + size_t(y) * size_t(w), w, px + size_t(h - 1 - (top + y)) * size_t(w));
    page->texture->markChanged(); // uploaded again, as one byte a pixel
    atlas->texture = page->texture;
    atlas->whiteTexel = Vec2(2.5f / float(w), (float(h) - 2.5f) / float(h));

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
