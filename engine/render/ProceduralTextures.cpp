/*
 * Paints pictures on the CPU, pixel by pixel, from a few parameters. Most generators limit their
 * size with side, replace unusable numbers with defaults, compute a blend factor per pixel and
 * store the colour through put. normalMap works on an existing picture instead, so the output of
 * another generator can serve as its height. The pictures stay in memory until texture passes one
 * to Texture::create.
 */
#include "engine/render/ProceduralTextures.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// At least 1, because the generators divide by width and height; the upper limit bounds memory.
int side(int v) { return std::clamp(v, 1, 4096); }

void put(Image& img, int x, int y, const Vec4& c) {
    // Clamping first keeps the byte conversion in range, and adding 0.5 rounds to nearest: 0.5
    // becomes 128.
    Vec4 k = glm::clamp(c, Vec4(0), Vec4(1)) * 255.f + 0.5f;
    img.set(x, y, uint8_t(k.x), uint8_t(k.y), uint8_t(k.z), uint8_t(k.w));
}

Vec4 get(const Image& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return Vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

// A small local generator so pictures never move the game's random sequence.
struct Lcg {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // Dividing by 2^24 keeps the result below 1.
        return float(s >> 8) / float(1u << 24);
    }
};

float smooth(float e0, float e1, float x) {
    // Edges that meet give a hard step instead of a division by zero.
    if (e1 <= e0) return x < e0 ? 0.f : 1.f;
    float t = math::clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

} // namespace

Image ProceduralTextures::stripes(int w, int h, const Vec4& a, const Vec4& b, int count, bool horizontal,
                                  float softness) {
    w = side(w);
    h = side(h);
    count = std::max(count, 1);
    softness = math::clamp01(std::isfinite(softness) ? softness : 0.f);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = horizontal ? (float(y) + 0.5f) / float(h) : (float(x) + 0.5f) / float(w);
            float f = u * float(count);
            float phase = f - std::floor(f); // 0..0.5 is a, 0.5..1 is b
            float e = std::abs(phase - 0.75f);
            // Phase 0.1 is 0.65 from the middle of b directly but 0.35 going round, so it belongs
            // to a. Both edges of the band, at distance 0.25, blend alike.
            e = std::min(e, 1.f - e); // circular distance from the middle of the b band
            float d = softness * 0.25f;
            float k = d > 0.f ? 1.f - smooth(0.25f - d, 0.25f + d, e) : (e < 0.25f ? 1.f : 0.f);
            put(img, x, y, glm::mix(a, b, k));
        }
    return img;
}

Image ProceduralTextures::spots(int w, int h, const Vec4& background, const Vec4& spot, int count, float minR,
                                float maxR, uint32_t seed) {
    w = side(w);
    h = side(h);
    count = std::clamp(count, 0, 10000);
    if (!std::isfinite(minR) || minR < 0.f) minR = 0.f;
    if (!std::isfinite(maxR) || maxR < minR) maxR = minR;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put(img, x, y, background);
    Lcg rng{seed * 2654435761u + 1u};
    for (int i = 0; i < count; ++i) {
        float cx = rng.next() * float(w), cy = rng.next() * float(h);
        float r = minR + (maxR - minR) * rng.next();
        // One pixel beyond the radius, to take in the soft edge.
        int ri = int(std::ceil(r)) + 1;
        for (int dy = -ri; dy <= ri; ++dy)
            for (int dx = -ri; dx <= ri; ++dx) {
                // C++ remainders keep the sign, hence the second one: at width 8, -3 becomes 5.
                // Spots that cross an edge continue on the opposite side, so the picture tiles.
                int px = ((int(cx) + dx) % w + w) % w, py = ((int(cy) + dy) % h + h) % h;
                // Distance is measured from the centre's whole pixel; only the radius keeps its
                // fraction.
                float d = std::sqrt(float(dx * dx + dy * dy));
                float cover = math::clamp01(r - d + 0.5f); // one pixel of anti-aliasing
                if (cover <= 0.f) continue;
                put(img, px, py, glm::mix(get(img, px, py), spot, cover));
            }
    }
    return img;
}

Image ProceduralTextures::noise(int w, int h, const Vec4& a, const Vec4& b, float scale, int octaves,
                                uint32_t seed) {
    w = side(w);
    h = side(h);
    if (!std::isfinite(scale) || scale <= 0.f) scale = 4.f;
    octaves = std::clamp(octaves, 1, 8);
    Image img(w, h);
    // The seed picks a place in the noise field: 12345 uses 345 for x and 12 for y. Seeds a
    // million apart can give the same picture.
    const float ox = float(seed % 1000u) * 7.31f, oy = float(seed / 1000u % 1000u) * 3.17f + 11.f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0.f, norm = 0.f, amp = 1.f, f = scale;
            for (int o = 0; o < octaves; ++o, amp *= 0.5f, f *= 2.f) {
                // Coordinates are relative to the picture's size, so scale sets the detail across
                // the whole image at any resolution.
                sum += amp * math::perlin(float(x) / float(w) * f + ox, float(y) / float(h) * f + oy);
                norm += amp;
            }
            // Dividing by the summed weights, 1.75 for three octaves, keeps extra octaves from
            // raising the overall strength.
            put(img, x, y, glm::mix(a, b, math::clamp01(sum / norm)));
        }
    return img;
}

Image ProceduralTextures::gradient(int w, int h, const Vec4& from, const Vec4& to, bool vertical) {
    w = side(w);
    h = side(h);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by size minus one makes the first pixel exactly `from` and the last exactly
            // `to`; a single pixel takes `from`.
            float t =
                vertical ? (h > 1 ? float(y) / float(h - 1) : 0.f) : (w > 1 ? float(x) / float(w - 1) : 0.f);
            put(img, x, y, glm::mix(from, to, t));
        }
    return img;
}

Image ProceduralTextures::radialGradient(int size, const Vec4& inner, const Vec4& outer) {
    size = side(size);
    Image img(size, size);
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The distance is about 1 at the middle of each side and larger in the corners, which
            // smooth clamps to the outer colour.
            float d = glm::length(Vec2(float(x) + 0.5f - c, float(y) + 0.5f - c)) / c;
            put(img, x, y, glm::mix(inner, outer, smooth(0.f, 1.f, d)));
        }
    return img;
}

Image ProceduralTextures::checker(int w, int h, const Vec4& a, const Vec4& b, int cells) {
    w = side(w);
    h = side(h);
    cells = std::max(cells, 1);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division spreads uneven sizes: 10 pixels in 4 cells gives widths 3, 2, 3, 2.
            int cx = x * cells / w, cy = y * cells / h;
            put(img, x, y, (cx + cy) % 2 ? b : a);
        }
    return img;
}

Image ProceduralTextures::reticle(int size, const Vec4& color, Reticle style, float thickness) {
    size = side(size);
    if (!std::isfinite(thickness) || thickness <= 0.f) thickness = 2.f;
    Image img(size, size, 0u);
    const float c = float(size) * 0.5f, R = c - 1.f;
    // Coverage of a line by distance from its axis. Thickness 2 on an even size fills the pixels
    // at 0.5 either side and leaves those at 1.5 empty, so it is exactly two pixels wide.
    auto line = [&](float d, float halfWidth) { return math::clamp01(halfWidth - std::abs(d) + 0.5f); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = float(x) + 0.5f - c, py = float(y) + 0.5f - c;
            float r = std::sqrt(px * px + py * py);
            float ax = std::abs(px), ay = std::abs(py);
            float a = 0.f;
            float t = thickness * 0.5f;
            switch (style) {
            case Reticle::Crosshair:
                a = std::max(line(py, t), line(px, t));
                break;
            case Reticle::Duplex: {
                // Thin near the centre, thick towards the rim, the classic hunting pattern.
                float inner = R * 0.35f;
                // Each bar's width depends on the position along that bar, so the horizontal one
                // uses ax and the vertical one ay.
                float hx = ax < inner ? t : t * 3.f, hy = ay < inner ? t : t * 3.f;
                a = std::max(line(py, hx), line(px, hy));
                break;
            }
            case Reticle::MilDot: {
                a = std::max(line(py, t), line(px, t));
                // Sixths of the radius put the fifth dot inside the rim; a sixth would sit on it.
                float step = R / 6.f;
                for (int k = -5; k <= 5; ++k) {
                    if (k == 0) continue;
                    float dotR = t * 2.f;
                    a = std::max(a, math::clamp01(dotR - glm::length(Vec2(px - float(k) * step, py)) + 0.5f));
                    a = std::max(a, math::clamp01(dotR - glm::length(Vec2(px, py - float(k) * step)) + 0.5f));
                }
                break;
            }
            case Reticle::Dot:
                a = math::clamp01(t * 2.f - r + 0.5f);
                break;
            case Reticle::Circle:
                a = std::max(line(r - R * 0.6f, t), math::clamp01(t * 1.5f - r + 0.5f));
                break;
            }
            if (r > R) a = 0.f;
            // Untouched pixels keep the zero fill, while edge pixels keep the full colour and fade
            // only in alpha.
            if (a > 0.f) put(img, x, y, Vec4(Vec3(color), color.w * a));
        }
    return img;
}

Image ProceduralTextures::normalMap(const Image& height, float strength) {
    if (height.empty()) return Image(1, 1, 0x8080FFFFu);
    if (!std::isfinite(strength)) strength = 2.f;
    const int w = height.width, h = height.height;
    Image img(w, h);
    auto lum = [&](int x, int y) {
        // Neighbours wrap round the edges, so a height picture that tiles gives a normal map that
        // tiles.
        const uint8_t* p = height.at((x % w + w) % w, (y % h + h) % h);
        return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.f;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (lum(x + 1, y) - lum(x - 1, y)) * strength,
                  dy = (lum(x, y + 1) - lum(x, y - 1)) * strength;
            // The normal leans away from rising ground. Flat areas store 128, 128, 255; dx = 1
            // with dy = 0 stores 37, 128, 218.
            Vec3 n = glm::normalize(Vec3(-dx, -dy, 1.f));
            put(img, x, y, Vec4(n * 0.5f + 0.5f, 1.f));
        }
    return img;
}

std::shared_ptr<Texture> ProceduralTextures::texture(Image image, std::string name) {
    return Texture::create(std::move(image), std::move(name));
}

} // namespace eng
