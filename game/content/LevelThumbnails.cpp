/*
 * Paints small top-down maps on the CPU and turns them into textures. The first valid call to of
 * fills a cache through drawAll, which runs draw for each level on its own thread. draw chooses a
 * View, the mapping between world metres and pixels that the layers share, then paints ground,
 * woods, settlements, herd and stand in that order, so later layers cover earlier ones.
 */
#include "game/content/LevelThumbnails.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/content/AnimalKinds.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"
#include "game/level/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <vector>

namespace game::thumbnails {
namespace {

using eng::Image;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

// One picture spans 192 * 1.3 = 249.6 m by 128 * 1.3 = 166.4 m.
constexpr float kMetresPerPixel = 1.3f;

// The two conversions are inverses and must change together. The centre lands on pixel (96, 64),
// and a point 13 m further along x lands 10 pixels to the right. World z grows down the picture.
struct View {
    Vec2 centre; // world x, z at the middle of the picture
    Vec2 toWorld(float px, float py) const {
        return centre + Vec2((px - kWidth * 0.5f) * kMetresPerPixel, (py - kHeight * 0.5f) * kMetresPerPixel);
    }
    Vec2 toPixel(Vec2 w) const {
        return Vec2((w.x - centre.x) / kMetresPerPixel + kWidth * 0.5f,
                    (w.y - centre.y) / kMetresPerPixel + kHeight * 0.5f);
    }
};

// Blends c (channels 0 to 1) over the pixel by a, leaving the pixel's alpha alone: a channel of
// 100 with c = 1 and a = 0.5 becomes 177. Pixels off the picture are dropped, so callers may draw
// across its edges.
void put(Image& img, int x, int y, const Vec3& c, float a = 1.f) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.at(x, y);
    for (int i = 0; i < 3; ++i)
        p[i] = uint8_t(std::clamp(float(p[i]) * (1.f - a) + c[i] * 255.f * a, 0.f, 255.f));
}

// A pixel is filled when its centre lies within r. The scanned box is a pixel larger on each side,
// so truncating to int does not cut the rim.
void disc(Image& img, Vec2 at, float r, const Vec3& c, float a = 1.f) {
    for (int y = int(at.y - r - 1); y <= int(at.y + r + 1); ++y)
        for (int x = int(at.x - r - 1); x <= int(at.x + r + 1); ++x) {
            const float dx = float(x) + 0.5f - at.x, dy = float(y) + 0.5f - at.y;
            if (dx * dx + dy * dy <= r * r) put(img, x, y, c, a);
        }
}

// The ground: height-tinted grass, lit from the scene's sun side, with fog towards the picture's edge. The
// heights are sampled once per pixel (with a border for the slopes).
void ground(Image& img, const View& v) {
    const float top = tuning::kTerrainHeight;
    const Vec3 low(0.22f, 0.42f, 0.16f), high(0.62f, 0.60f, 0.38f), fog(0.72f, 0.80f, 0.86f);
    const Vec2 light(-0.6f, 0.8f); // unit: towards the sun, seen from above
    constexpr int kW = kWidth + 2, kH = kHeight + 2;
    std::vector<float> h(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Sample (x, y) belongs to pixel (x - 1, y - 1) and is taken at that pixel's centre:
            // sample 1 lies at 0.5, the middle of pixel 0.
            const Vec2 w = v.toWorld(float(x) - 0.5f, float(y) - 0.5f);
            h[size_t(y) * kW + size_t(x)] = world::groundHeight(w.x, w.y);
        }
    // Takes picture coordinates from -1 up to kWidth or kHeight; the + 1 steps over the border.
    auto at = [&](int x, int y) { return h[size_t(y + 1) * kW + size_t(x + 1)]; };
    const float slopeScale = 3.f / (2.f * kMetresPerPixel); // as the height change across 3 m
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float hx = (at(x + 1, y) - at(x - 1, y)) * slopeScale;
            const float hz = (at(x, y + 1) - at(x, y - 1)) * slopeScale;
            // The slopes point uphill, so ground rising towards the sun faces away from it and
            // darkens: flat ground gets 0.9, a rise of 0.2 along the light 0.9 - 0.22 = 0.68.
            const float shade = std::clamp(0.9f - 1.1f * (hx * light.x + hz * light.y), 0.4f, 1.35f);
            // Height 0 falls midway between the two colours, +top gives high and -top gives low.
            // The max keeps a tiny terrain height from blowing up the division.
            Vec3 c =
                math::lerp(low, high, std::clamp(at(x, y) / std::max(top, 1.f) * 0.5f + 0.5f, 0.f, 1.f)) *
                shade;
            const float edge =
                std::max(std::abs(float(x) / kWidth - 0.5f), std::abs(float(y) / kHeight - 0.5f));
            // Fog begins at 0.42 of the picture's width or height from the middle and reaches (0.5
            // - 0.42) * 4 = 0.32 at the left and top borders.
            c = math::lerp(c, fog, std::clamp((edge - 0.42f) * 4.f, 0.f, 0.45f));
            put(img, x, y, c);
        }
}

// The woods every level has: crowns of pines and broadleaf trees, grey rocks, small bushes.
void woods(Image& img, const View& v) {
    using K = world::WoodsPiece::Kind;
    const Vec3 pine(0.1f, 0.27f, 0.14f), leafy(0.2f, 0.4f, 0.14f), rock(0.55f, 0.55f, 0.52f),
        bush(0.26f, 0.38f, 0.16f);
    for (const world::WoodsPiece& w : world::woodsLayout()) {
        const Vec2 at = v.toPixel(w.at);
        // The 6-pixel margin keeps pieces centred just outside whose crowns reach into the
        // picture.
        if (at.x < -6 || at.y < -6 || at.x > kWidth + 6 || at.y > kHeight + 6) continue;
        // Radius in metres turned into pixels: a pine of scale 1 gets 2.4 / 1.3, about 1.8.
        const float r = (w.kind == K::Bush   ? 1.2f
                         : w.kind == K::Rock ? 1.3f
                                             : 2.4f) *
                        w.scale / kMetresPerPixel;
        const Vec3 c = w.kind == K::Pine ? pine : w.kind == K::Tree ? leafy : w.kind == K::Rock ? rock : bush;
        disc(img, at + Vec2(0.8f, -0.8f), r, Vec3(0.05f, 0.08f, 0.04f), 0.35f); // shadow away from the sun
        disc(img, at, r, c, 0.95f);
    }
}

// Settlements and the jungle belt, where the level switches them on.
void settlements(Image& img, const View& v) {
    const Vec3 fence(0.45f, 0.32f, 0.2f), roof(0.62f, 0.28f, 0.2f), palm(0.12f, 0.32f, 0.12f);
    for (Vec2 c : world::kRanchCentres) {
        // A square fence 20 m on a side, dotted every metre. A metre is under one pixel, so the
        // dots join into a line.
        for (int i = -10; i <= 10; ++i) {
            for (Vec2 p : {c + Vec2(float(i), -10.f), c + Vec2(float(i), 10.f), c + Vec2(-10.f, float(i)),
                           c + Vec2(10.f, float(i))}) {
                Vec2 px = v.toPixel(p);
                put(img, int(px.x), int(px.y), fence, 0.9f);
            }
        }
        disc(img, v.toPixel(c + Vec2(16, 14)), 3.f, roof);
        disc(img, v.toPixel(c + Vec2(-16, 15)), 2.f, fence);
    }
    // Fixed arithmetic instead of random numbers, so the palms stand in the same places on each
    // run: i = 1 gives 73/97 and 41/89, about 0.75 and 0.46 of the way across the belt.
    for (int i = 0; i < 60; ++i) {
        const float fx = float((i * 73) % 97) / 97.f, fz = float((i * 41) % 89) / 89.f;
        disc(img, v.toPixel(world::kJungleCorner + Vec2(fx, fz) * world::kJungleSize), 2.6f, palm, 0.85f);
    }
}

void herd(Image& img, const View& v, int index) {
    const auto& l = tuning::kLevels[size_t(index)];
    const Vec2 centre = v.toPixel(l.herdCentreXZ);
    const float r = l.herdRadius / kMetresPerPixel;
    for (int a = 0; a < 90; a += 2) { // a dashed ring round the herd's ground
        const float t = float(a) / 90.f * 2.f * math::kPi;
        disc(img, centre + Vec2(std::cos(t), std::sin(t)) * r, 0.8f, Vec3(0.95f, 0.8f, 0.3f), 0.8f);
    }
    // Runs on across the level's species, so the next one continues the spiral instead of landing
    // on the animals already drawn.
    int k = 0;
    for (const auto& h : tuning::kHerds[size_t(index)]) {
        const species::Species* sp = species::find(h.species);
        // A species that find does not know gets a plain brown coat.
        const Vec3 coat = sp ? Vec3(sp->coat) : Vec3(0.5f, 0.4f, 0.3f);
        for (int i = 0; i < h.count; ++i, ++k) {
            // A sunflower spiral: turning 137.5 degrees per animal and growing with the square
            // root spreads them evenly. The first sits at about 0.11 r from the centre, the
            // sixteenth at about 0.59 r.
            const float a = float(k) * 137.5f * math::kDeg2Rad,
                        d = r * 0.6f * std::sqrt((float(k) + 0.5f) / 16.f);
            const Vec2 p = centre + Vec2(std::cos(a), std::sin(a)) * d;
            disc(img, p, 3.4f, Vec3(0.08f), 0.85f);
            disc(img, p, 2.6f, coat);
        }
    }
}

void stand(Image& img, const View& v, int index) {
    const auto& l = tuning::kLevels[size_t(index)];
    const Vec2 at = v.toPixel(l.spawnXZ);
    const float yaw = l.spawnYaw * math::kDeg2Rad;
    const Vec2 fwd(std::sin(yaw), std::cos(yaw));
    // The line of fire from the stand towards the herd, dashed.
    const Vec2 herdAt = v.toPixel(l.herdCentreXZ);
    const float length = glm::length(herdAt - at);
    // Dividing only above one pixel avoids a division by zero when the stand and the herd's centre
    // coincide.
    const Vec2 dir = length > 1.f ? (herdAt - at) / length : fwd;
    // Dashes start 6 pixels out, clear of the stand's 5-pixel disc, and stop short of the herd's
    // ring.
    for (float d = 6.f; d < length - l.herdRadius / kMetresPerPixel; d += 6.f)
        disc(img, at + dir * d, 0.9f, Vec3(1.f), 0.7f);
    disc(img, at, 5.f, Vec3(0.1f));
    disc(img, at, 3.8f, Vec3(0.95f, 0.3f, 0.2f));
}

// Expects a level from 1 to 12, since it indexes the level tables without a check.
Image draw(int level) {
    const int i = level - 1;
    const auto& l = tuning::kLevels[size_t(i)];
    // Frame the rifle's stand and the herd's ground together, kept on the map.
    View v{(l.spawnXZ + l.herdCentreXZ) * 0.5f};
    const float half = tuning::kTerrainSize * 0.5f;
    // The centre stays half a picture away from the map's edge. std::clamp needs its low bound not
    // above the high one, so the terrain must be at least 249.6 m wide.
    v.centre.x = std::clamp(v.centre.x, -half + kWidth * 0.5f * kMetresPerPixel,
                            half - kWidth * 0.5f * kMetresPerPixel);
    v.centre.y = std::clamp(v.centre.y, -half + kHeight * 0.5f * kMetresPerPixel,
                            half - kHeight * 0.5f * kMetresPerPixel);
    Image img(kWidth, kHeight, 0x000000FFu); // opaque black
    ground(img, v);
    woods(img, v);
    if (GameManager::usesSecondEnvironment(level)) settlements(img, v);
    herd(img, v, i);
    stand(img, v, i);
    return img;
}

} // namespace

std::array<std::shared_ptr<eng::Texture>, 12> drawAll() {
    // The pictures only read the ground and the level tables, so they are drawn side by side.
    std::array<std::future<Image>, 12> drawing;
    // The async policy starts the work at once; the default policy could put it off until get and
    // draw the pictures one after another.
    for (int l = 1; l <= 12; ++l)
        drawing[size_t(l - 1)] = std::async(std::launch::async, draw, l);
    std::array<std::shared_ptr<eng::Texture>, 12> out;
    // get waits for each picture and rethrows anything its thread threw. Textures are created
    // here, on the calling thread, rather than in the workers.
    for (int l = 1; l <= 12; ++l)
        out[size_t(l - 1)] =
            eng::Texture::create(drawing[size_t(l - 1)].get(), "LevelThumbnail" + std::to_string(l));
    return out;
}

std::shared_ptr<eng::Texture> of(int level) {
    if (level < 1 || level > 12) return nullptr;
    // Initialised once, on the first call with a valid level; concurrent callers wait for it. The
    // array keeps its share of the textures until the program exits.
    static const std::array<std::shared_ptr<eng::Texture>, 12> cache = drawAll();
    return cache[size_t(level - 1)];
}

} // namespace game::thumbnails
