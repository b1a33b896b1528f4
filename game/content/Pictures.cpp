/*
 * Paints small pictures of an animal's head, body or leg in code, from the colours and traits of
 * its species. Each picture starts fully clear, gets a pale disc, and is then built up from two
 * shapes, filled ellipses and round-ended bars. Later shapes replace the pixels of earlier ones,
 * so the order of the calls is the layering. The finished image is turned into a texture named
 * after the species' template.
 */
#include "game/content/Pictures.h"

#include "engine/render/Image.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"
#include "game/content/AnimalKinds.h"
#include "game/content/PredatorKinds.h"

#include <algorithm>
#include <cmath>

namespace game::pictures {
namespace {

using eng::Image;
using eng::Vec4;
using species::Feature;

// The shapes' coordinates are written for this size, with 48 as the middle; changing it alone
// would push the drawings off centre.
constexpr int kSize = 96;

void put(Image& img, int x, int y, const Vec4& c) {
    img.set(x, y, uint8_t(c.x * 255), uint8_t(c.y * 255), uint8_t(c.z * 255), uint8_t(c.w * 255));
}

// Filled ellipse centred at (cx, cy) with radii (rx, ry), in pixels.
void ellipse(Image& img, float cx, float cy, float rx, float ry, const Vec4& c) {
    // Tests the middle of every pixel, so a shape may run past the border without writing outside
    // the image. The disc of radius 46 around 48 covers columns 2 to 93 and leaves two clear
    // pixels on either side.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.f) put(img, x, y, c);
        }
}

// Paints every pixel whose middle lies within `half` of the line between the two points. Clamping
// t to 0..1 rounds the ends: for a bar from (48, 24) to (48, 10) with half 4, pixel (50, 7) gives
// t = 1.18, is measured from the end point instead, and at a squared distance of 12.5 against 16
// is painted. The lower bound on the divisor turns a bar of no length into a disc.
void bar(Image& img, float x0, float y0, float x1, float y1, float half, const Vec4& c) {
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float vx = x1 - x0, vy = y1 - y0;
            float t =
                std::clamp(((px - x0) * vx + (py - y0) * vy) / std::max(1e-4f, vx * vx + vy * vy), 0.f, 1.f);
            float ex = px - (x0 + vx * t), ey = py - (y0 + vy * t);
            if (ex * ex + ey * ey <= half * half) put(img, x, y, c);
        }
}

} // namespace

// y grows upwards in these drawings: the antlers climb from 66 to 88, while the foot of the leg
// lies at 16.
std::shared_ptr<eng::Texture> zonePicture(const species::Species& sp, Zone zone) {
    Image img(kSize, kSize, 0x00000000u);
    const Vec4 rim(0.1f, 0.1f, 0.1f, 0.9f);
    ellipse(img, 48, 48, 46, 46, Vec4(0.95f, 0.93f, 0.86f, 0.95f)); // the disc behind the part
    switch (zone) {
    case Zone::Head:
        ellipse(img, 48, 44, 22, 26, sp.coat);
        ellipse(img, 48, 28, 12, 10, sp.belly);
        ellipse(img, 40, 52, 3, 3, rim);
        ellipse(img, 56, 52, 3, 3, rim);
        // At most one of these branches draws; a feature that matches none of them leaves the
        // plain head.
        if (sp.feature == Feature::Antlers) {
            bar(img, 38, 66, 26, 88, 2.5f, sp.accent);
            bar(img, 58, 66, 70, 88, 2.5f, sp.accent);
            bar(img, 30, 80, 20, 78, 2.f, sp.accent);
            bar(img, 66, 80, 76, 78, 2.f, sp.accent);
        } else if (sp.feature == Feature::Horns || sp.feature == Feature::BossHorns ||
                   sp.feature == Feature::CurvedHorns) {
            bar(img, 34, 64, 18, 74, 4.f, sp.accent);
            bar(img, 62, 64, 78, 74, 4.f, sp.accent);
        } else if (sp.feature == Feature::NoseHorns) {
            bar(img, 48, 24, 48, 10, 4.f, sp.accent);
        } else if (sp.feature == Feature::Trunk) {
            bar(img, 48, 28, 48, 6, 6.f, sp.coat);
        } else if (sp.feature == Feature::LongEars) {
            ellipse(img, 38, 78, 5, 14, sp.coat);
            ellipse(img, 58, 78, 5, 14, sp.coat);
        } else if (sp.feature == Feature::Bird) {
            bar(img, 48, 30, 48, 14, 4.f, sp.accent);
        }
        break;
    case Zone::Body:
        ellipse(img, 48, 50, 36, 20, sp.coat);
        ellipse(img, 48, 40, 28, 8, sp.belly);
        if (sp.striped)
            for (int i = 0; i < 6; ++i)
                bar(img, 22.f + i * 10.f, 36, 26.f + i * 10.f, 66, 2.f, sp.accent);
        if (sp.patched) {
            ellipse(img, 36, 56, 8, 6, sp.accent);
            ellipse(img, 60, 46, 7, 5, sp.accent);
        }
        // Drawn last so that stripes and patches can't hide it.
        ellipse(img, 42, 50, 7, 9, Vec4(0.75f, 0.1f, 0.1f, 0.85f)); // the vital zone
        break;
    case Zone::Leg:
        bar(img, 48, 78, 48, 24, 7.f, sp.striped ? sp.accent : sp.coat);
        bar(img, 48, 24, 54, 16, 6.f, Vec4(0.15f, 0.12f, 0.1f, 1));
        break;
    }
    return eng::ProceduralTextures::texture(std::move(img), std::string(sp.templateName) + "_picture");
}

// Build and pattern are looked at separately, so any build can carry any pattern. A pattern other
// than stripes or rosettes adds no marks.
std::shared_ptr<eng::Texture> zonePicture(const predators::Species& pr, Zone zone) {
    using predators::Build;
    using predators::Pattern;
    Image img(kSize, kSize, 0x00000000u);
    const Vec4 rim(0.1f, 0.1f, 0.1f, 0.9f);
    ellipse(img, 48, 48, 46, 46, Vec4(0.95f, 0.93f, 0.86f, 0.95f)); // the disc behind the part
    switch (zone) {
    case Zone::Head:
        // Has to come before the ears and the skull: at radius 36 against the skull's 24, a ring
        // 12 wide stays visible around the face.
        if (pr.mane) ellipse(img, 48, 46, 36, 36, pr.marks);
        if (pr.build == Build::Canine) { // tall pointed ears and a long muzzle
            bar(img, 34, 62, 28, 84, 6.f, pr.coat);
            bar(img, 62, 62, 68, 84, 6.f, pr.coat);
        } else { // round ears, small on the bear
            const float r = pr.build == Build::Bear ? 7.f : 8.f;
            ellipse(img, 30, 66, r, r, pr.coat);
            ellipse(img, 66, 66, r, r, pr.coat);
        }
        // Covers the lower ends of the ears, which start inside this circle, so they seem to grow
        // out from behind the head.
        ellipse(img, 48, 46, 24, 24, pr.coat);
        if (pr.build == Build::Canine)
            ellipse(img, 48, 28, 10, 16, pr.belly);
        else
            ellipse(img, 48, 32, 14, 10, pr.build == Build::Bear ? pr.marks : pr.belly);
        if (pr.pattern == Pattern::Stripes)
            for (float x : {30.f, 36.f, 60.f, 66.f})
                bar(img, x, 60, x, 46, 2.f, pr.marks);
        else if (pr.pattern == Pattern::Rosettes)
            for (const auto& [x, y] : {std::pair{34.f, 58.f}, {62.f, 58.f}, {48.f, 64.f}})
                ellipse(img, x, y, 2.5f, 2.5f, pr.marks);
        ellipse(img, 40, 52, 3, 3, rim);
        ellipse(img, 56, 52, 3, 3, rim);
        ellipse(img, 48, 36, 4, 3, rim); // the nose
        break;
    case Zone::Body:
        ellipse(img, 48, 50, 38, pr.build == Build::Bear ? 24.f : 18.f, pr.coat);
        ellipse(img, 48, 40, 30, 7, pr.belly);
        if (pr.pattern == Pattern::Stripes)
            for (int i = 0; i < 7; ++i)
                bar(img, 18.f + i * 10.f, 42, 22.f + i * 10.f, 66, 2.f, pr.marks);
        else if (pr.pattern == Pattern::Rosettes)
            for (int i = 0; i < 9; ++i) {
                // Sets nine marks in two staggered rows: five at y 48 from x 22 to 70, four at y
                // 58 shifted by 6. For i = 7 the column is 2 and the row 1, which gives x = 22 +
                // 24 + 6 = 52.
                const float x = 22.f + float(i % 5) * 12.f + float(i / 5) * 6.f,
                            y = 48.f + float(i / 5) * 10.f;
                ellipse(img, x, y, 3.5f, 3.f, pr.marks);
                // The smaller spot of coat colour turns the mark into a ring.
                ellipse(img, x, y, 1.5f, 1.2f, pr.coat);
            }
        if (pr.build == Build::Canine) ellipse(img, 52, 60, 18, 6, pr.marks); // the saddle
        ellipse(img, 40, 50, 7, 9, Vec4(0.75f, 0.1f, 0.1f, 0.85f));           // the vital zone
        break;
    case Zone::Leg:
        bar(img, 48, 78, 48, 24, pr.build == Build::Bear ? 9.f : 7.f, pr.coat);
        if (pr.pattern == Pattern::Stripes)
            for (float y : {40.f, 52.f, 64.f})
                bar(img, 41, y, 55, y + 3.f, 2.f, pr.marks);
        else if (pr.pattern == Pattern::Rosettes)
            for (float y : {38.f, 56.f})
                ellipse(img, 46, y, 3, 3, pr.marks);
        // Goes over the lower end of the leg, and the claws go over the paw in turn.
        ellipse(img, 50, 20, 11, 6, pr.build == Build::Bear ? pr.coat : pr.belly); // the paw
        for (float x : {42.f, 48.f, 54.f, 60.f})
            bar(img, x, 16, x, 13, 1.5f, rim); // claws
        break;
    }
    return eng::ProceduralTextures::texture(std::move(img), std::string(pr.templateName) + "_picture");
}

} // namespace game::pictures
