/*
 * Assembles ready-to-use UI elements out of objects, rect transforms and graphics. The larger
 * builders start from element() for the placed outer object, add children with stretched(),
 * image() or text(), and then link those children to the controlling component. Starting values
 * are set last, without notifying, once the parts they move or show are linked. Each builder
 * returns the component or object a caller is likely to go on configuring, and the scene that
 * receives the new objects is taken from the parent, except for a root canvas.
 */
#include "engine/ui/UIFactory.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

namespace eng {

namespace {
// One palette for all the builders: dark tracks, light faces, dark text on those faces, and an
// accent for check marks and slider fills.
const Vec4 kTrack{0.2f, 0.22f, 0.24f, 0.9f};
const Vec4 kFace{0.9f, 0.9f, 0.88f, 1.f};
const Vec4 kInk{0.1f, 0.1f, 0.1f, 1.f};
const Vec4 kAccent{0.85f, 0.6f, 0.2f, 1.f};
} // namespace

Object& UIFactory::canvas(Scene& scene, std::string name, int sortOrder) {
    Object& o = scene.createObject(std::move(name));
    o.addComponent<RectTransform>().stretch();
    o.addComponent<Canvas>().sortOrder = sortOrder;
    o.addComponent<GraphicRaycaster>();
    return o;
}

Object& UIFactory::element(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = parent.scene().createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

Object& UIFactory::stretched(Object& parent, std::string name, float margin) {
    Object& o = parent.scene().createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().stretch(margin);
    return o;
}

UIImage& UIFactory::image(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                          Vec4 color) {
    UIImage& img = element(parent, std::move(name), anchor, position, size).addComponent<UIImage>();
    img.color = color;
    return img;
}

UIImage& UIFactory::panel(Object& parent, std::string name, Vec4 color) {
    Object& o = stretched(parent, std::move(name));
    // Moved to the front of the sibling list so it is drawn before the others, even if the parent
    // already has children.
    o.transform().setSiblingIndex(0);
    UIImage& img = o.addComponent<UIImage>();
    img.color = color;
    return img;
}

Text& UIFactory::text(Object& parent, std::string name, std::string s, float fontSize, Vec2 anchor,
                      Vec2 position, Vec2 size, TextAlign align) {
    Text& t = element(parent, std::move(name), anchor, position, size).addComponent<Text>();
    t.text = std::move(s);
    t.fontSize = fontSize;
    t.alignment = align;
    // Dark by default, to be read on a light face; a caller placing text on something dark has to
    // change the colour afterwards.
    t.color = kInk;
    return t;
}

Button& UIFactory::button(Object& parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                          Vec2 size) {
    Object& o = element(parent, std::move(name), anchor, position, size);
    UIImage& bg = o.addComponent<UIImage>();
    bg.color = kFace;
    Button& b = o.addComponent<Button>();
    // The background is the graphic the button tints for its states, so the label keeps its own
    // colour.
    b.targetGraphic = &bg;
    Text& t = stretched(o, "Text").addComponent<Text>();
    t.text = std::move(label);
    // Half the height, but at most 32: a button 40 high gets size 20, and one 80 high gets 32
    // instead of 40.
    t.fontSize = std::min(size.y * 0.5f, 32.f);
    t.alignment = TextAlign::MiddleCenter;
    t.color = kInk;
    return b;
}

Toggle& UIFactory::toggle(Object& parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                          Vec2 size, bool isOn) {
    Object& o = element(parent, std::move(name), anchor, position, size);
    Toggle& tg = o.addComponent<Toggle>();
    // A square as tall as the toggle. Positions name the centre, so half the height as offset
    // brings its left side to the parent's left edge.
    UIImage& box = image(o, "Background", Vec2(0, 0.5f), Vec2(size.y * 0.5f, 0), Vec2(size.y), kFace);
    UIImage& check = image(box.object(), "Checkmark", Vec2(0.5f), Vec2(0), Vec2(size.y * 0.6f), kAccent);
    check.raycastTarget = false;
    // The label takes what the box leaves, after a gap of a fifth of the height. For a size of 200
    // x 40 it begins at 48, is 200 - 48 = 152 wide, and so is centred at 48 + 76 = 124.
    Text& t = text(o, "Label", std::move(label), std::min(size.y * 0.6f, 28.f), Vec2(0, 0.5f),
                   Vec2(size.y * 1.2f + (size.x - size.y * 1.2f) * 0.5f, 0),
                   Vec2(size.x - size.y * 1.2f, size.y), TextAlign::MiddleLeft);
    // This label stands beside the box with no light face behind it, so it swaps the dark default
    // for the light colour.
    t.color = kFace;
    tg.targetGraphic = &box;
    tg.graphic = &check;
    // Must follow the graphic assignment above, or the check mark would not take on the starting
    // state.
    tg.setIsOnWithoutNotify(isOn);
    return tg;
}

Slider& UIFactory::slider(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                          float minValue, float maxValue, float value) {
    Object& o = element(parent, std::move(name), anchor, position, size);
    Slider& s = o.addComponent<Slider>();
    panel(o, "Background", kTrack);
    // The inset leaves a fill bar half as tall as the slider: at a height of 40, 10 units go at
    // each edge and 20 remain.
    Object& fillArea = stretched(o, "Fill Area", size.y * 0.25f);
    Object& fill = stretched(fillArea, "Fill");
    fill.addComponent<UIImage>().color = kAccent;
    Object& slideArea = stretched(o, "Handle Slide Area");
    Object& handle = stretched(slideArea, "Handle");
    RectTransform& hr = *handle.getComponent<RectTransform>();
    hr.anchorMin = Vec2(0, 0);
    hr.anchorMax = Vec2(0, 1);
    // The x anchors coincide, so this is the handle's width itself (32 for a height of 40), while
    // the y anchors stretch it to the full height.
    hr.sizeDelta = Vec2(size.y * 0.8f, 0);
    UIImage& hi = handle.addComponent<UIImage>();
    hi.color = kFace;
    s.fillRect = fill.getComponent<RectTransform>();
    s.handleRect = &hr;
    s.targetGraphic = &hi;
    // The limits go in before the value, so the value is set against the requested range and not
    // the default one.
    s.setMinValue(minValue);
    s.setMaxValue(maxValue);
    s.setValueWithoutNotify(value);
    return s;
}

Scrollbar& UIFactory::scrollbar(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = element(parent, std::move(name), anchor, position, size);
    o.addComponent<UIImage>().color = kTrack;
    Scrollbar& bar = o.addComponent<Scrollbar>();
    Object& area = stretched(o, "Sliding Area");
    Object& handle = stretched(area, "Handle");
    // The handle starts out filling its sliding area; the scrollbar gets its rect below to place
    // it.
    UIImage& hi = handle.addComponent<UIImage>();
    hi.color = kFace;
    bar.handleRect = handle.getComponent<RectTransform>();
    bar.targetGraphic = &hi;
    bar.setValueWithoutNotify(0.f);
    return bar;
}

ScrollRect& UIFactory::scrollView(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                                  float contentWidth) {
    Object& o = element(parent, std::move(name), anchor, position, size);
    UIImage& back = o.addComponent<UIImage>();
    back.color = Vec4(0, 0, 0, 0); // invisible, but it takes drags between the items
    ScrollRect& sr = o.addComponent<ScrollRect>();
    Object& viewport = stretched(o, "Viewport");
    // The mask sits on the viewport, not on the outer object, so it cuts off the content that
    // reaches past the viewport's edges.
    viewport.addComponent<RectMask>();
    Object& content = parent.scene().createObject("Content", &viewport);
    RectTransform& c = content.addComponent<RectTransform>();
    // Pinned to the viewport's left edge and stretched over its height. With the pivot on the left
    // too, a larger contentWidth extends the content to the right only.
    c.anchorMin = Vec2(0, 0);
    c.anchorMax = Vec2(0, 1);
    c.pivot = Vec2(0, 0.5f);
    c.sizeDelta = Vec2(contentWidth, 0);
    sr.content = &c;
    sr.viewport = viewport.getComponent<RectTransform>();
    return sr;
}

} // namespace eng
