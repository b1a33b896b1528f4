/*
 * Works out where an element lies on screen by walking up to a root canvas or a parentless object,
 * then applying each RectTransform on the way back down. Nothing is cached: every query repeats
 * the walk, so it sees changes to anchors, sizes and positions at once. Positions and sizes are in
 * canvas units, and each placement carries the scale that turns them into pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace eng {

Vec2 RectTransform::anchoredPosition() const { return Vec2(transform().localPosition()); }

void RectTransform::setAnchoredPosition(const Vec2& p) {
    // A non-finite position would spread to the rectangles of all children, so the old one stays.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // The depth is kept, as only x and y belong to the layout.
    const Vec3& l = transform().localPosition();
    transform().setLocalPosition(Vec3(p, l.z));
}

void RectTransform::place(const Vec2& anchor, const Vec2& position, const Vec2& size) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    setAnchoredPosition(position);
}

void RectTransform::stretch(float margin) {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    // With the pivot at 0.5, a margin of 10 makes the element 20 units smaller, 10 on each side.
    sizeDelta = Vec2(-2.f * margin);
    setAnchoredPosition(Vec2(0));
}

RectTransform::Placement RectTransform::placeIn(const Placement& parent) const {
    const Rect& p = parent.rect;
    const Vec2 lo(p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h);
    const Vec2 hi(p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h);
    const Vec2 local(transform().localScale());
    // The position is an offset from the pivot's point within the anchor span. In a parent 800
    // pixels wide from x 0 at scale 2, with anchors and pivot at 0.5, position 10 and size 100
    // give a pivot at 420, a width of 200 and a left edge at 320.
    const Vec2 ref = lo + (hi - lo) * pivot;
    const Vec2 pivotAt = ref + anchoredPosition() * parent.scale;
    // The local scale grows the element about its pivot, children included.
    Vec2 size = ((hi - lo) + sizeDelta * parent.scale) * local;
    // A sizeDelta more negative than the anchor span gives an empty rectangle, not an inverted
    // one.
    size = glm::max(size, Vec2(0));
    Placement out;
    out.rect = Rect{pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
    out.scale = parent.scale * local;
    return out;
}

RectTransform::Placement RectTransform::placementOf(const Object& o) {
    const Transform* parent = o.transform().parent();
    Canvas* canvas = o.getComponent<Canvas>();
    // A root canvas ends the walk even if it has a parent; a nested canvas is laid out like any
    // other object.
    if (canvas && canvas->isRoot()) return {canvas->screenRect(), Vec2(canvas->scaleFactor())};
    if (!parent) return {Rect{0, 0, float(Screen::width()), float(Screen::height())}, Vec2(1)};
    Placement p = placementOf(parent->object());
    if (auto* rt = o.getComponent<RectTransform>()) return rt->placeIn(p);
    return p;
}

Rect RectTransform::screenRect() const { return placementOf(object()).rect; }
Vec2 RectTransform::pixelScale() const { return placementOf(object()).scale; }

Vec2 RectTransform::parentPixelScale() const {
    const Transform* parent = transform().parent();
    if (!parent || (object().getComponent<Canvas>() && object().getComponent<Canvas>()->isRoot()))
        return Vec2(1);
    return placementOf(parent->object()).scale;
}

Vec2 RectTransform::size() const {
    Placement p = placementOf(object());
    // The local scale is in both the rectangle and the scale, so it cancels out. The lower bound
    // avoids dividing by zero for an element scaled to nothing.
    return Vec2(p.rect.w, p.rect.h) / glm::max(p.scale, Vec2(1e-6f));
}

} // namespace eng
