/*
 * Builds the touch overlay as a tree of scene objects and can flip it left to right. One pass
 * makes the canvas and two nested groups, then the look pad, the stick with its knob, and the
 * buttons from a table; the round controls share one generated disc texture. Mirroring works on
 * the finished tree and picks the objects to leave alone by name, so the names given while
 * building must match those tested there.
 */
#include "engine/ui/TouchControls.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/TouchOnly.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UIImage.h"

#include <cmath>

namespace eng {

namespace {

// Layout in canvas units of the 1280 x 720 reference screen, measured from the nearest corner.
struct ButtonPlace {
    const char* name;
    const char* label;
    Vec2 anchor;
    Vec2 position;
    float size;
};
// Offsets point inwards from the anchor corner, so a right-hand anchor takes a negative x and a
// top one a negative y. FIRE at {-150, 160} from {1, 0} lies at x = 1280 - 150 = 1130 on the
// reference screen.
const ButtonPlace kButtons[] = {
    {"Fire1", "FIRE", {1, 0}, {-150, 160}, 150},     {"Aim", "ZOOM", {1, 0}, {-320, 100}, 110},
    {"Jump", "JUMP", {1, 0}, {-110, 340}, 100},      {"Crouch", "CROUCH", {1, 0}, {-270, 270}, 100},
    {"Reload", "RELOAD", {1, 1}, {-100, -150}, 100},
};
constexpr float kStickSize = 260.f;
constexpr float kKnobSize = 110.f;
const Vec2 kStickAt{200, 200};

// A soft-edged white disc, shared by every round control.
std::shared_ptr<Texture> disc() {
    // A weak reference doesn't keep the disc alive once no control uses it; a later call then
    // makes a new one.
    static std::weak_ptr<Texture> cache;
    if (auto t = cache.lock()) return t;
    constexpr int n = 128;
    Image img(n, n, 0xFFFFFF00u);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (float(x) + 0.5f) / n * 2.f - 1.f, dy = (float(y) + 0.5f) / n * 2.f - 1.f;
            // Clamping this to 0..1 fades alpha over the last pixel: half a pixel inside the rim
            // gives 127, and a point outside gives 0.
            const float edge = (1.f - std::sqrt(dx * dx + dy * dy)) * n * 0.5f; // pixels inside the rim
            img.at(x, y)[3] = uint8_t(math::clamp01(edge) * 255.f);
        }
    auto t = Texture::create(std::move(img), "touch disc");
    t->wrap = Texture::Wrap::Clamp;
    cache = t;
    return t;
}

Object& child(Scene& s, Object& parent, const char* name) {
    Object& o = s.createObject(name, &parent);
    o.addComponent<RectTransform>();
    return o;
}

} // namespace

Object& buildTouchControls(Scene& scene, Object* parent) {
    // Read before beginBuild, so the end of the function knows whether this call opened the build
    // and must close it.
    const bool outer = scene.building();
    if (!outer) scene.beginBuild();

    Object& root = scene.createObject("TouchControls", parent);
    root.addComponent<RectTransform>().stretch();
    root.addComponent<Canvas>().sortOrder = 100;
    root.addComponent<GraphicRaycaster>();

    Object& panel = child(scene, root, "Panel");
    panel.getComponent<RectTransform>()->stretch();
    panel.addComponent<CanvasGroup>();
    panel.addComponent<TouchOnly>();
    Object& controls = child(scene, panel, "Controls");
    controls.getComponent<RectTransform>()->stretch();
    // A separate group from the one TouchOnly writes on the panel, so an alpha set here isn't
    // overwritten when the controls are revealed.
    controls.addComponent<CanvasGroup>();

    // The look pad comes first so the stick and the buttons, drawn later, sit on top of it.
    Object& look = child(scene, controls, "LookPad");
    RectTransform& lr = *look.getComponent<RectTransform>();
    lr.anchorMin = Vec2(0.4f, 0.f);
    lr.anchorMax = Vec2(1.f, 1.f);
    // With no extra size the anchors alone set the area: the right 60 percent of the parent at
    // full height.
    lr.sizeDelta = Vec2(0);
    look.addComponent<UIImage>().color = Vec4(1, 1, 1, 0);
    look.addComponent<TouchLookPad>();

    Object& stick = child(scene, controls, "MoveStick");
    stick.getComponent<RectTransform>()->place(Vec2(0, 0), kStickAt, Vec2(kStickSize));
    UIImage& base = stick.addComponent<UIImage>();
    base.texture = disc();
    base.color = Vec4(1, 1, 1, 0.25f);
    TouchStick& ts = stick.addComponent<TouchStick>();
    Object& knob = child(scene, stick, "Knob");
    knob.getComponent<RectTransform>()->place(Vec2(0.5f), Vec2(0), Vec2(kKnobSize));
    UIImage& ki = knob.addComponent<UIImage>();
    ki.texture = disc();
    ki.color = Vec4(1, 1, 1, 0.5f);
    // The knob lies over the stick, so it must not catch the touches meant for the stick.
    ki.raycastTarget = false;
    ts.knob = knob.getComponent<RectTransform>();
    // Stops the knob's edge at the rim of the base: (260 - 110) / 2 = 75 units of travel.
    ts.radius = (kStickSize - kKnobSize) * 0.5f;

    for (const ButtonPlace& b : kButtons) {
        Object& o = child(scene, controls, b.name);
        o.getComponent<RectTransform>()->place(b.anchor, b.position, Vec2(b.size));
        UIImage& img = o.addComponent<UIImage>();
        img.texture = disc();
        img.color = Vec4(1, 1, 1, 0.6f);
        TouchButton& tb = o.addComponent<TouchButton>();
        tb.button = b.name;
        tb.targetGraphic = &img;
        // Faint at rest, solid while held.
        tb.colors.normal = tb.colors.highlighted = Vec4(1, 1, 1, 0.6f);
        tb.colors.pressed = Vec4(1.f);
        Object& label = child(scene, o, "Label");
        label.getComponent<RectTransform>()->stretch();
        Text& t = label.addComponent<Text>();
        t.text = b.label;
        t.fontSize = b.size * 0.18f;
        t.alignment = TextAlign::MiddleCenter;
        t.color = Vec4(1, 1, 1, 0.8f);
        t.bold = true;
    }

    if (!outer) scene.endBuild(&root);
    return root;
}

void mirrorTouchControls(Object& root) {
    for (RectTransform* r : root.getComponentsInChildren<RectTransform>(true)) {
        Object& o = r->object();
        // The root and both groups fill their parents, while labels and knobs move along with the
        // control that holds them.
        if (&o == &root || o.name() == "Panel" || o.name() == "Controls" || o.name() == "Label" ||
            o.name() == "Knob")
            continue;
        // Both old anchors are copied first because the two swap roles: the look pad's 0.4..1
        // becomes 0..0.6.
        const Vec2 min = r->anchorMin, max = r->anchorMax;
        r->anchorMin.x = 1.f - max.x;
        r->anchorMax.x = 1.f - min.x;
        Vec2 p = r->anchoredPosition();
        r->setAnchoredPosition(Vec2(-p.x, p.y));
    }
}

} // namespace eng
