#include "game/content/TutorialPanels.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/HudKit.h"
#include "game/level/TutorialHandler.h"
#include "game/utilities/foranimglow.h"

#include <array>

namespace game::tutorial {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec4;
using namespace hud::kit;

namespace {

// The five hints: plain words for mouse and keyboard and for touch alike.
struct Hint {
    const char* name;
    const char* title;
    const char* body;
    const char* button; // null: no button (the last hint stays until the level ends)
};
constexpr std::array<Hint, 5> kHints{{
    {"HintOne", "YOUR FIRST HUNT",
     "Deer graze in the valley ahead. Bring one down before the clock runs out.", "NEXT"},
    {"HintTwo", "LOOK", "Move the mouse, or drag on the right half of the screen, to look around.", "NEXT"},
    {"HintThree", "ZOOM",
     "Right mouse button or the ZOOM button raises the scope. The slider or mouse wheel zooms further.",
     "SHOW ME"},
    {"HintFour", "AIM",
     "Hold Shift to steady your breath. Put the crosshair on an animal, then zoom with the slider.",
     "GOT IT"},
    {"HintFive", "FIRE", "Animal in the sights! Left mouse button or FIRE shoots. A head shot scores most.",
     nullptr},
}};
const std::array<eng::MethodName, 4> kSteps{
    TutorialHandler::Calls::OneBoolFunc, TutorialHandler::Calls::TwoBoolFunc,
    TutorialHandler::Calls::ThreeBoolFunc, TutorialHandler::Calls::FourBoolFunc};

const Vec4 kMarker{0.95f, 0.55f, 0.15f, 0.95f};
// The hint frame on the 1280 x 720 reference screen, from its bottom-left corner.
const Vec2 kFrameAnchor{0.f, 0.f};
const Vec2 kFrameAt{620.f, 120.f};
const Vec2 kFrameSize{560.f, 190.f};
const Vec2 kSliderAt{1230.f, 360.f}; // the zoom slider's centre

void sendOnClick(Object& button, Object& receiver, const eng::MethodName& method) {
    eng::Ref<Object> to(&receiver);
    button.getComponent<eng::Button>()->onClick.add([to, method] {
        if (Object* o = to.get()) o->sendMessage(method);
    });
}

// A marker: a bright ring with a short label, placed over the control it names.
Object& marker(Scene& s, Object& parent, const char* name, Vec2 anchor, Vec2 pos, const char* label) {
    Object& m = element(s, parent, name, anchor, pos, Vec2(150, 150));
    image(m, Vec4(kMarker.x, kMarker.y, kMarker.z, 0.35f));
    Object& t = element(s, m, "Label", Vec2(0.5f, 1.f), Vec2(0, 20), Vec2(220, 36));
    text(t, label, 24, eng::TextAlign::MiddleCenter, kMarker);
    return m;
}

// A soft glow that blinks on the skip button, so a player who knows the controls finds the way out.
void skipGlow(Scene& s, Object& skip) {
    Object& g = element(s, skip, "Glow", Vec2(0.5f), Vec2(0), Vec2(190, 70));
    eng::UIImage& img = image(g, Vec4(kAccent.x, kAccent.y, kAccent.z, 0.3f));
    auto& glow = g.addComponent<foranimglow>();
    glow.oooteri = &img;
    auto blink = std::make_shared<eng::AnimationClip>("Blink");
    blink->setWrapMode(eng::WrapMode::Loop);
    blink->setLength(1.2f);
    blink->addEvent(0.f, foranimglow::Calls::opag11);
    blink->addEvent(0.6f, foranimglow::Calls::opag);
    auto& anim = g.addComponent<eng::Animator>();
    anim.addState("Blink", blink, true);
    glow.annni = &anim;
}

} // namespace

void build(Scene& s, Object& gameManager, Object& touchControls) {
    auto& t = gameManager.addComponent<TutorialHandler>();
    // Above the play screen, below the briefing: the hints sit low, between the move stick and the buttons,
    // so neither the briefing nor a control is covered.
    Object& c = canvas(s, "Tutorial", 115);
    Object& frame = element(s, c, "TutorialFrame", kFrameAnchor, kFrameAt, kFrameSize);
    auto& glow = frame.addComponent<eng::Animator>(); // PanelShow wakes it when play begins
    glow.setEnabled(false);
    t.panel = &frame;

    std::array<eng::Ref<Object>*, 5> slots{&t.one, &t.two, &t.three, &t.four, &t.five};
    for (size_t i = 0; i < kHints.size(); ++i) {
        const Hint& h = kHints[i];
        Object& p = element(s, frame, h.name, Vec2(0.5f), Vec2(0), kFrameSize);
        image(p, kPanel, true);
        text(element(s, p, "Title", Vec2(0.5f, 1.f), Vec2(0, -28), Vec2(520, 40)), h.title, 30,
             eng::TextAlign::MiddleCenter, kAccent);
        text(element(s, p, "Body", Vec2(0.5f), Vec2(-55, -12), Vec2(420, 110)), h.body, 22,
             eng::TextAlign::MiddleLeft);
        if (h.button) {
            Object& b = button(s, p, "Next", Vec2(1.f, 0.f), Vec2(-80, 42), Vec2(130, 56), h.button, kAccent);
            sendOnClick(b, gameManager, kSteps[i]);
        }
        p.setActive(false);
        *slots[i] = &p;
    }

    // Markers over the controls the hints name (the touch rig's layout: look pad right, buttons bottom
    // right).
    t.dummy3 = &marker(s, c, "dummy3", Vec2(0.75f, 0.55f), Vec2(0), "LOOK HERE");
    t.dummy4 = &marker(s, c, "dummy4", Vec2(1.f, 0.f), Vec2(-320, 100), "ZOOM");
    for (Object* m : {t.dummy3.get(), t.dummy4.get()})
        m->setActive(false);
    // Hint three names the slider: its marker is part of that hint, placed over the slider at the right edge.
    const Vec2 sliderFromHintCorner = kSliderAt - (kFrameAt - kFrameSize * 0.5f);
    t.dummy5 = &marker(s, *t.three, "dummy5", Vec2(0.f), sliderFromHintCorner, "SLIDER");

    Object& left = element(s, c, "left", Vec2(0.f, 0.5f), Vec2(70, 0), Vec2(110, 60));
    text(left, "< LOOK", 26, eng::TextAlign::MiddleCenter, kMarker);
    Object& right = element(s, c, "right", Vec2(1.f, 0.5f), Vec2(-170, 120), Vec2(110, 60));
    text(right, "LOOK >", 26, eng::TextAlign::MiddleCenter, kMarker);
    t.left = &left;
    t.right = &right;

    Object& skip =
        button(s, c, "GoBtnSkip", Vec2(0.f, 0.f), Vec2(110, 450), Vec2(170, 56), "SKIP TUTORIAL", kPanel);
    sendOnClick(skip, gameManager, TutorialHandler::Calls::BtnSkip);
    t.GoBtnSkip = &skip;
    skipGlow(s, skip);

    eng::Transform& controls = touchControls.transform();
    auto find = [&](const char* path) -> Object* {
        eng::Transform* x = controls.find(path);
        return x ? &x->object() : nullptr;
    };
    t.firebutton = find("Panel/Controls/Fire1");
    t.aimButton = find("Panel/Controls/Aim");
    t.TouchPad = find("Panel/Controls/LookPad");
    // The tutorial reveals fire and zoom itself; every other start shows them at once.
    for (Object* b : {t.firebutton.get(), t.aimButton.get()})
        if (b) b->setActive(false);
}

} // namespace game::tutorial
