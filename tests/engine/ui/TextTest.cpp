/*
 * Checks the path from a string to glyph quads: UTF-8 decoding, line layout, font atlases and the
 * glyph pages they share. Most of the drawing tests change a label, step a frame and read
 * Draw2D::quads(), which then holds that frame's quads; a step is needed before a change shows
 * there. The atlas tests go to the font directly and compare glyph boxes with the pixels of the
 * page. The standard fonts outlive a single test, so pages may already hold sizes baked by earlier
 * ones.
 */
#include "UIFixture.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using eng::Draw2D;
using eng::Font;
using eng::Object;
using eng::Rect;
using eng::Text;
using eng::TextAlign;
using eng::TextLayout;
using eng::UIFactory;
using eng::Vec2;

namespace {

// Starts inside out, so the first quad sets all four sides. With no quads it stays that way, with
// left far greater than right.
struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

Extent extentOf(const std::vector<Draw2D::Quad>& quads) {
    Extent e;
    for (auto& q : quads) {
        e.left = std::min(e.left, q.rect.x);
        e.right = std::max(e.right, q.rect.x + q.rect.w);
        e.bottom = std::min(e.bottom, q.rect.y);
        e.top = std::max(e.top, q.rect.y + q.rect.h);
    }
    return e;
}

class TextTest : public UIFixture {
  protected:
    TextTest() : canvas(UIFactory::canvas(scene, "Canvas")) {}
    Text& label(const std::string& s, Vec2 size, TextAlign a = TextAlign::UpperLeft) {
        return UIFactory::text(canvas, "Label", s, 24, Vec2(0.5f), Vec2(0), size, a);
    }
    Object& canvas;
};

TEST_F(TextTest, TheStandardFontBakesAnAtlasWithCoverage) {
    Font* f = Font::standard().get();
    ASSERT_NE(f, nullptr);
    const Font::Atlas* a = f->atlas(24.f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pixelSize, 24.f);
    EXPECT_GT(a->ascent, 0.f);
    EXPECT_LT(a->descent, 0.f);
    // A glyph is found through its slot, not by using the character code as an index.
    const Font::Glyph& g = a->glyphs[size_t(Font::slot('A'))];
    EXPECT_GT(g.advance, 5.f);
    EXPECT_GT(g.y1, g.y0);
    // The glyph's box in the atlas holds some ink.
    const eng::Image& img = a->texture->image();
    int ink = 0;
    // Glyph boxes are stored as fractions of the page, so they are scaled by the image size to get
    // pixels.
    for (int y = int(g.uv.y * float(img.height)); y < int((g.uv.y + g.uv.h) * float(img.height)); ++y)
        for (int x = int(g.uv.x * float(img.width)); x < int((g.uv.x + g.uv.w) * float(img.width)); ++x)
            ink += img.at(x, y)[0] > 128;
    EXPECT_GT(ink, 20);
    // The same pointer, not just an equal atlas: asking for 23 returns the one baked at 24.
    EXPECT_EQ(f->atlas(23.f), a); // sizes share the next step up
    EXPECT_NE(f->atlas(30.f), a);
    // A size that isn't a number gives no atlas rather than a bad one.
    EXPECT_EQ(f->atlas(NAN), nullptr);
}

TEST_F(TextTest, EachVisibleCharacterIsOneQuadInTheTextColour) {
    Text& t = label("Hi there", Vec2(400, 100));
    t.color = eng::Vec4(1, 0, 0, 1);
    step();
    // Eight characters, but the space draws nothing.
    ASSERT_EQ(Draw2D::quads().size(), 7u);
    for (auto& q : Draw2D::quads()) {
        EXPECT_TRUE(q.alphaFromRed);
        EXPECT_EQ(q.color, t.color);
        EXPECT_TRUE(q.texture);
    }
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    struct Case {
        TextAlign align;
        // Which sides of the rectangle the ink should touch. With neither `top` nor `bottom` set,
        // the text is expected halfway up.
        bool left, right, centredX, top, bottom;
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, true, false, false, true, false},
        {TextAlign::UpperRight, false, true, false, true, false},
        {TextAlign::MiddleCenter, false, false, true, false, false},
        {TextAlign::LowerCenter, false, false, true, false, true},
    };
    Text& t = label("Wide", Vec2(400, 200));
    const Rect r = t.screenRect();
    for (const Case& c : cases) {
        t.alignment = c.align;
        step();
        Extent e = extentOf(Draw2D::quads());
        SCOPED_TRACE(int(c.align));
        // The rectangle spans 440 to 840 and 260 to 460. The tolerances leave room for the gap
        // between a glyph's ink and the edges of its line.
        if (c.left) EXPECT_NEAR(e.left, r.x, 4.f);
        if (c.right) EXPECT_NEAR(e.right, r.x + r.w, 4.f);
        if (c.centredX) EXPECT_NEAR((e.left + e.right) * 0.5f, r.x + r.w * 0.5f, 4.f);
        if (c.top) EXPECT_NEAR(e.top, r.y + r.h, 8.f);
        if (c.bottom) EXPECT_NEAR(e.bottom, r.y, 10.f);
        if (!c.top && !c.bottom) EXPECT_NEAR((e.bottom + e.top) * 0.5f, r.y + r.h * 0.5f, 8.f);
    }
}

TEST_F(TextTest, LongLinesWrapAtTheRectangleWidth) {
    Text& t = label("the quick brown fox jumps over the lazy dog", Vec2(150, 300));
    step();
    Extent wrapped = extentOf(Draw2D::quads());
    const Rect r = t.screenRect();
    EXPECT_LE(wrapped.right, r.x + r.w + 1.f);
    // Over 72 units high, so more than three lines of size 24. Unwrapped, the limit below is 62.4,
    // which two lines at the font's usual spacing of over 1.1 would not both need to reach, but
    // four would pass.
    EXPECT_GT(t.drawnSize().y, 3.f * 24.f); // several lines
    t.wrap = false;
    step();
    Extent one = extentOf(Draw2D::quads());
    EXPECT_GT(one.right, r.x + r.w);
    EXPECT_LT(t.drawnSize().y, 2.f * 24.f * 1.3f);
    // Spaces draw nothing, so this is the letter count: 3+5+5+3+5+4+3+4+3.
    EXPECT_EQ(Draw2D::quads().size(), 35u); // the same glyphs either way
}

TEST_F(TextTest, ATruncatingTextDropsLinesBelowItsRectangle) {
    Text& t = label("one\ntwo\nthree\nfour", Vec2(300, 60));
    step();
    const size_t all = Draw2D::quads().size();
    t.truncate = true;
    step();
    EXPECT_LT(Draw2D::quads().size(), all);
    // The lines hold 3, 3, 5 and 4 letters. Two lines of size 24 fit into a height of 60 and a
    // third doesn't.
    EXPECT_EQ(Draw2D::quads().size(), 6u); // "one" and "two"
}

TEST_F(TextTest, GlyphsGrowWithTheCanvasScale) {
    Text& t = label("H", Vec2(200, 100));
    step();
    const float small = Draw2D::quads().at(0).rect.h;
    eng::Screen::setSize(2560, 1440);
    step();
    EXPECT_NEAR(Draw2D::quads().at(0).rect.h, small * 2.f, 2.f);
    // The preferred size stays in canvas units: it matches a measurement at 24 although the canvas
    // is now drawn at twice the scale.
    EXPECT_NEAR(t.preferredSize().y, TextLayout::measure(Font::standard().get(), "H", 24.f).y, 0.5f);
}

TEST_F(TextTest, Utf8DecodesAndBadBytesBecomeQuestionMarks) {
    // C2 B0 carries the bits 2 * 64 + 48 = 176, and C3 A9 carries 3 * 64 + 41 = 233.
    EXPECT_EQ(TextLayout::decode("a\xC2\xB0\xC3\xA9"), (std::vector<uint32_t>{'a', 176, 233}));
    EXPECT_EQ(TextLayout::decode("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
    // One bad byte costs one question mark, and decoding goes on with the byte after it.
    EXPECT_EQ(TextLayout::decode("x\xFFy"), (std::vector<uint32_t>{'x', '?', 'y'}));
    EXPECT_EQ(TextLayout::decode("\xC3"), (std::vector<uint32_t>{'?'})); // cut short
    // A character without a slot of its own shares the question mark's.
    EXPECT_EQ(Font::slot(0x20AC), Font::slot('?'));
}

TEST_F(TextTest, AMissingFontIsLoggedAndTextStillLaysOut) {
    EXPECT_EQ(Font::load("/no/such/font.ttf"), nullptr);
    EXPECT_TRUE(eng::Log::contains("couldn't be opened"));
    std::vector<Draw2D::Quad> quads;
    TextLayout::Params p;
    p.rect = Rect{0, 0, 500, 100};
    // Without a font there are no quads, yet the text still takes up width, so what is placed by
    // its size keeps working.
    Vec2 size = TextLayout::layout(nullptr, "four", p, quads);
    EXPECT_TRUE(quads.empty());
    EXPECT_GT(size.x, 0.f);
}

TEST_F(TextTest, FilesThatArentFontsAreLoggedAndLoadNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "longshot_font_test";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the path is used.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    struct Case {
        std::string path;
        const char* log;
    };
    const Case cases[] = {
        {write("empty.ttf", ""), "isn't a TrueType font"},
        {write("short.ttf", "\x00\x01\x00"), "isn't a TrueType font"},
        {write("text.ttf", std::string(4096, 'x')), "isn't a TrueType font"},
        {dir.string(), "couldn't be opened"}, // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Several rows expect the same message, so one left from an earlier row would pass for
        // this one's.
        eng::Log::clear();
        EXPECT_EQ(Font::load(c.path), nullptr);
        EXPECT_TRUE(eng::Log::contains(c.log));
    }
    std::filesystem::remove_all(dir);
    EXPECT_NE(Font::load(std::string(LONGSHOT_ASSET_DIR) + "/DejaVuSans.ttf"), nullptr);
}

} // namespace

// Glyph pages keep one coverage byte a pixel as sizes and faces join them, and read back as that coverage in
// every channel.
TEST_F(TextTest, GlyphPagesStayOneBytePerPixelAsSizesJoin) {
    // The distinct pages met so far. After each atlas all of them are checked again, because a new
    // size may have been added to an older page.
    std::vector<const eng::Texture*> pages;
    for (bool bold : {false, true})
        for (float size : {12.f, 24.f, 40.f, 128.f}) {
            const Font::Atlas* a = Font::standard(bold)->atlas(size);
            ASSERT_NE(a, nullptr);
            if (std::find(pages.begin(), pages.end(), a->texture.get()) == pages.end())
                pages.push_back(a->texture.get());
            for (const eng::Texture* p : pages) {
                EXPECT_EQ(p->format(), eng::Texture::Format::Coverage) << size;
                // Four channels a pixel would make this four times as large.
                EXPECT_EQ(p->pixelBytes(), size_t(p->width()) * size_t(p->height())) << size;
            }
        }
    EXPECT_GE(pages.size(), 2u); // the biggest sizes have pages of their own
    const eng::Texture& page = *Font::standard()->atlas(24.f)->texture;
    const eng::Image& img = page.image();
    // Stops here on a mismatch, since the loop below indexes both arrays by the same pixel.
    ASSERT_EQ(img.rgba.size(), page.coverage().size() * 4);
    for (size_t i = 0; i < page.coverage().size(); ++i)
        ASSERT_TRUE(std::all_of(&img.rgba[i * 4], &img.rgba[i * 4] + 4, [&](uint8_t c) {
            return c == page.coverage()[i];
        })) << i;
}

TEST_F(TextTest, AnAtlasHoldsAWhiteBlockClearOfEveryGlyphAndItsGlyphsPointAtIt) {
    for (float size : {10.f, 24.f, 128.f}) {
        const Font::Atlas* a = Font::standard()->atlas(size);
        ASSERT_NE(a, nullptr);
        const eng::Image& img = a->texture->image();
        ASSERT_GE(a->whiteTexel.x, 0.f);
        // The block's centre in pixels. The 3 x 3 texels around it have to be white in all four
        // channels.
        const int cx = int(a->whiteTexel.x * float(img.width)), cy = int(a->whiteTexel.y * float(img.height));
        // Filtering around the centre reads only white.
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(img.at(x, y)[c], 255) << size << " at " << x << "," << y;
        // No glyph's box, nor the texel its filtering reaches past it, takes in any of the block.
        for (const Font::Glyph& g : a->glyphs) {
            const float x0 = g.uv.x * float(img.width) - 1, x1 = (g.uv.x + g.uv.w) * float(img.width) + 1;
            const float y0 = g.uv.y * float(img.height) - 1, y1 = (g.uv.y + g.uv.h) * float(img.height) + 1;
            // The block covers cx - 1 up to cx + 2, and the glyph's box has been grown by a texel
            // on each side. They are apart if one ends before the other starts on either axis.
            // With cx = 10 the block ends at 12, so a glyph starting at 13 grows to 12 and just
            // clears it.
            const bool clear =
                float(cx + 2) <= x0 || float(cx - 1) >= x1 || float(cy + 2) <= y0 || float(cy - 1) >= y1;
            EXPECT_TRUE(clear) << size;
        }
    }
    // The biggest size has a texture of its own, no taller than its glyphs need.
    const eng::Texture& big = *Font::standard()->atlas(128.f)->texture;
    EXPECT_LT(big.height(), big.width() / 2);

    Text& t = label("Hi", Vec2(400, 100));
    step();
    ASSERT_FALSE(Draw2D::quads().empty());
    // At the fixture's screen size the canvas scale is 1, so the label's font size is also the
    // size of the atlas it draws from.
    EXPECT_EQ(Draw2D::quads()[0].whiteTexel, Font::standard()->atlas(t.fontSize)->whiteTexel);
}

TEST_F(TextTest, SizesAndFacesShareGlyphPagesInStripsThatDontOverlap) {
    struct Strip {
        const eng::Texture* texture;
        float bottom, top; // in uv, over all its glyphs
    };
    std::vector<Strip> strips;
    for (bool bold : {false, true})
        for (float size : {10.f, 14.f, 20.f, 28.f, 40.f}) {
            const Font::Atlas* a = Font::standard(bold)->atlas(size);
            ASSERT_NE(a, nullptr);
            // Inside out to begin with, so the first glyph with a box sets both ends.
            Strip s{a->texture.get(), 1.f, 0.f};
            for (const Font::Glyph& g : a->glyphs) {
                // A glyph without a box covers no pixels, and its position would stretch the strip
                // for nothing.
                if (g.uv.w <= 0.f || g.uv.h <= 0.f) continue;
                ASSERT_GE(g.uv.y, 0.f);
                ASSERT_LE(g.uv.y + g.uv.h, 1.f);
                s.bottom = std::min(s.bottom, g.uv.y);
                s.top = std::max(s.top, g.uv.y + g.uv.h);
            }
            strips.push_back(s);
        }
    std::vector<const eng::Texture*> textures;
    for (const Strip& s : strips)
        if (std::find(textures.begin(), textures.end(), s.texture) == textures.end())
            textures.push_back(s.texture);
    EXPECT_LE(textures.size(), 2u); // ten sizes in a page, or two if the suite's earlier texts filled one
    for (size_t i = 0; i < strips.size(); ++i)
        for (size_t j = i + 1; j < strips.size(); ++j)
            if (strips[i].texture == strips[j].texture)
                EXPECT_TRUE(strips[i].top <= strips[j].bottom || strips[j].top <= strips[i].bottom)
                    << i << "," << j;
}
