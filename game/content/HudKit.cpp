/*
 * Builds UI objects by adding engine components to fresh scene objects: a canvas at the root, then
 * placed elements that carry a picture or a text. button stacks the other builders: element places
 * it, image fills it, and a second element with text becomes its label.
 */
#include "game/content/HudKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace game::hud::kit {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec4;

Object& canvas(Scene& s, const char* name, int sortOrder) {
    Object& o = s.createObject(name);
    auto& c = o.addComponent<eng::Canvas>();
    c.sortOrder = sortOrder;
    o.addComponent<eng::GraphicRaycaster>();
    return o;
}

Object& element(Scene& s, Object& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object& o = s.createObject(name, &parent);
    o.addComponent<eng::RectTransform>().place(anchor, pos, size);
    return o;
}

eng::UIImage& image(Object& o, const Vec4& color, bool raycast) {
    auto& img = o.addComponent<eng::UIImage>();
    img.color = color;
    img.raycastTarget = raycast;
    return img;
}

eng::Text& text(Object& o, const std::string& t, float size, eng::TextAlign align, const Vec4& color) {
    auto& tx = o.addComponent<eng::Text>();
    tx.text = t;
    tx.fontSize = size;
    tx.alignment = align;
    tx.color = color;
    // Text takes no pointers, so a label lying over its button leaves the press to the button's
    // image.
    tx.raycastTarget = false;
    return tx;
}

Object& button(Scene& s, Object& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
               const std::string& label, const Vec4& fill) {
    Object& b = element(s, parent, name, anchor, pos, size);
    image(b, fill, true);
    b.addComponent<eng::Button>();
    // buildKillCamPicker looks this child up by the name "Label", so keep the two in step. The
    // letters take 45% of the button's height: 56 units give 25.2.
    Object& l = element(s, b, "Label", Vec2(0.5f), Vec2(0), size);
    text(l, label, size.y * 0.45f, eng::TextAlign::MiddleCenter);
    return b;
}

} // namespace game::hud::kit
