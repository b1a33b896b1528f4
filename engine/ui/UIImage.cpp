/*
 * Draws a picture or plain colour as one quad, whole or cut down to the fill amount. draw() first
 * fits the rectangle to the picture's ratio if asked, then picks a path: straight fills shorten
 * the quad and its uv, while a partial radial fill goes to drawRadial(), which draws a cached
 * CPU-made mask texture. An empty fill draws nothing, and a full one of any method takes the plain
 * path.
 */
#include "engine/ui/UIImage.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kPlainMaskSize = 64;
// Limits each side of a radial mask, since its pixels are computed one by one on the CPU; larger
// pictures are sampled down.
constexpr int kMaxMaskSize = 256;

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
} // namespace

void UIImage::setFillAmount(float f) {
    // Tested before clamping, because NaN compares false against both limits.
    if (!std::isfinite(f)) {
        Log::errorf("Fill amount {} on '{}' refused; it stays {}", f, object().name(), fillAmount_);
        return;
    }
    fillAmount_ = math::clamp01(f);
}

void UIImage::setSprite(std::shared_ptr<Texture> t, const Rect& uv) {
    texture = std::move(t);
    uvRect = uv;
}

void UIImage::draw(const GraphicDraw& d) {
    Rect r = d.rect;
    if (preserveRatio && texture && texture->height() > 0 && r.w > 0 && r.h > 0) {
        // The ratio of the region shown, not of the whole texture: the left half of a 200 x 100
        // texture gives 100 / 100 = 1.
        float ratio = (float(texture->width()) * uvRect.w) / (float(texture->height()) * uvRect.h);
        // A uvRect without height yields infinity or NaN here, and the rectangle then stays as it
        // was.
        if (std::isfinite(ratio) && ratio > 0.f) {
            // Too wide, so the width shrinks around the middle: 300 x 100 at ratio 1 becomes 100
            // wide, moved right by 100.
            if (r.w / r.h > ratio) {
                float w = r.h * ratio;
                r.x += (r.w - w) * 0.5f;
                r.w = w;
            } else {
                float h = r.w / ratio;
                r.y += (r.h - h) * 0.5f;
                r.h = h;
            }
        }
    }
    if (type == Type::Filled && fillAmount_ <= 0.f) return;
    if (type == Type::Filled && fillMethod == FillMethod::Radial360 && fillAmount_ < 1.f) {
        drawRadial(d, r);
        return;
    }
    Draw2D::Quad q;
    q.rect = r;
    q.uv = uvRect;
    q.color = drawColor(d.alpha);
    q.texture = texture;
    q.clip = d.clip;
    q.rotationDegrees = d.rotationDegrees;
    if (type == Type::Filled && fillAmount_ < 1.f) {
        const float f = fillAmount_;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and uv change by the same share, so the picture is cut and not squeezed.
            // With f = 0.25 from the end, a 200-wide quad starts 150 further right and is 50 wide.
            if (fillFromEnd) {
                q.rect.x += r.w * (1.f - f);
                q.uv.x += uvRect.w * (1.f - f);
            }
            q.rect.w *= f;
            q.uv.w *= f;
        } else {
            if (fillFromEnd) {
                q.rect.y += r.h * (1.f - f);
                q.uv.y += uvRect.h * (1.f - f);
            }
            q.rect.h *= f;
            q.uv.h *= f;
        }
    }
    Draw2D::add(q);
}

// A quad can't show a pie slice, so the slice is cut into a texture of its own, remade when the fill
// amount or the source picture changes.
void UIImage::drawRadial(const GraphicDraw& d, const Rect& r) {
    // Steps of 1/1024 let tiny changes reuse the mask: 0.5001 rounds to 512/1024, the same as 0.5.
    const float step = std::round(fillAmount_ * 1024.f) / 1024.f;
    const uint64_t rev = texture ? texture->revision() : 0;
    if (!mask_ || step != maskFill_ || maskSource_ != texture.get() || maskRevision_ != rev ||
        !sameRect(maskUv_, uvRect)) {
        int w = kPlainMaskSize, h = kPlainMaskSize;
        const Image* src = texture && !texture->image().empty() ? &texture->image() : nullptr;
        if (src) {
            w = std::clamp(int(float(src->width) * uvRect.w), 1, kMaxMaskSize);
            h = std::clamp(int(float(src->height) * uvRect.h), 1, kMaxMaskSize);
        }
        Image img(w, h, 0xFFFFFFFFu);
        const float start = fillStartDegrees * math::kDeg2Rad;
        const float sweep = step * 2.f * math::kPi;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = img.at(x, y);
                if (src) {
                    // Takes the source pixel under the centre of the mask pixel; the clamp keeps a
                    // uvRect that reaches outside 0..1 within the image.
                    int sx = std::clamp(
                        int((uvRect.x + (float(x) + 0.5f) / float(w) * uvRect.w) * float(src->width)), 0,
                        src->width - 1);
                    int sy = std::clamp(
                        int((uvRect.y + (float(y) + 0.5f) / float(h) * uvRect.h) * float(src->height)), 0,
                        src->height - 1);
                    const uint8_t* s = src->at(sx, sy);
                    std::copy(s, s + 4, p);
                }
                float a = std::atan2(float(y) + 0.5f - float(h) * 0.5f, float(x) + 0.5f - float(w) * 0.5f);
                float from = fillClockwise ? start - a : a - start; // angle travelled from the start
                // fmod keeps the sign, so negative angles get a full turn added. Clockwise from 90
                // at half fill, a pixel at 0 degrees has travelled 90 and stays; one at 180 gives
                // -90, becomes 270 and is cut.
                from = std::fmod(from, 2.f * math::kPi);
                if (from < 0.f) from += 2.f * math::kPi;
                // Only alpha is cleared; the colour stays, so smoothing along the cut doesn't
                // blend in a foreign one.
                if (from > sweep) p[3] = 0;
            }
        if (mask_) {
            mask_->editImage() = std::move(img);
            mask_->markChanged();
        } else {
            mask_ = Texture::create(std::move(img), "radial fill");
            mask_->wrap = Texture::Wrap::Clamp;
            mask_->mipmaps = false;
        }
        maskFill_ = step;
        maskSource_ = texture.get();
        maskRevision_ = rev;
        maskUv_ = uvRect;
    }
    // The mask already holds just the uvRect region, so the quad keeps its default uv.
    Draw2D::Quad q;
    q.rect = r;
    q.color = drawColor(d.alpha);
    q.texture = mask_;
    q.clip = d.clip;
    q.rotationDegrees = d.rotationDegrees;
    Draw2D::add(q);
}

} // namespace eng
