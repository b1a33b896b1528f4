/*
 * Combines a graphic's own colour with its state tint and the canvas alpha, and looks up its place
 * through the RectTransform code.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Vec4 Graphic::drawColor(float alpha) const {
    Vec4 c = color * tint_;
    c.w *= alpha;
    return c;
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Rect Graphic::screenRect() const { return RectTransform::placementOf(object()).rect; }

} // namespace eng
