/*
 * Turns the scroll bar's 0 to 1 value into a slide index and eases the strip to that slide's rest
 * position. Buttons move only the target k, which the frame update then pulls the bar towards,
 * while a drag copies the bar into k. Start must run first, since it sets the step the bands
 * depend on.
 */
#include "game/frontend/SliderMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIImage.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cmath>

namespace math = eng::math;

void SliderMenu::onStart() {
    if (eng::Object* bg = BackgroundPanel.get())
        if (auto* img = bg->getComponent<eng::UIImage>(); img && Background) img->setSprite(Background);
    const int n = int(LevelThumbnails.size());
    for (int i = 0; i < n; ++i) {
        eng::Object* slide = LevelThumbnails[size_t(i)].get();
        if (!slide) continue;
        if (auto* rt = slide->getComponent<eng::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = eng::Vec2(0.f, 0.5f);
            rt->sizeDelta = eng::Vec2(Element_Width, Element_Height);
        }
        // With width 200 and margin 10, slides sit 220 apart from x = 330, the middle of a
        // 660-wide view. The content's two extra slots let the end slides centre too.
        slide->transform().setLocalPosition(
            eng::Vec3(float(2 * i + 3) * (Element_Width / 2.f + Element_Margin), 0.f, 10.f));
    }
    if (eng::RectTransform* content = ScrollContent.get())
        content->sizeDelta = eng::Vec2((Element_Width + 2.f * Element_Margin) * float(n + 2), Element_Height);
    ScrollSteps = n > 1 ? 1.f / float(n - 1) : 1.f;
}

// Five slides give a step of 0.25, so slide 1 owns values above 0.125 up to 0.375. Values past the
// ends give the first or last slide, and an empty list gives 0.
int SliderMenu::bandOf(float v) const {
    const int n = int(LevelThumbnails.size());
    for (int i = 0; i < n; ++i) {
        const float lo = ScrollSteps * (float(i) - 0.5f);
        const float hi = std::min(ScrollSteps * (float(i) + 0.5f), 1.f);
        if (v > lo && v <= hi) return i;
    }
    return v <= 0.f ? 0 : std::max(0, n - 1);
}

int SliderMenu::centred() const {
    const eng::Scrollbar* bar = HorizontalScrollBar.get();
    return bandOf(bar ? bar->value() : 0.f);
}

void SliderMenu::NextButton() {
    if (auto* src = MenuManager::bClick.get()) src->play();
    k = math::clamp(k + ScrollSteps, 0.f, 1.f);
    ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
    if (auto* src = MenuManager::bClick.get()) src->play();
    k = math::clamp(k - ScrollSteps, 0.f, 1.f);
    ButtonClicked = true;
}

// Clearing the flag stops the frame update pulling against the drag.
void SliderMenu::ContentDrag() {
    ButtonClicked = false;
    if (const eng::Scrollbar* bar = HorizontalScrollBar.get()) k = math::clamp(bar->value(), 0.f, 1.f);
}

void SliderMenu::onFrame() {
    eng::Scrollbar* bar = HorizontalScrollBar.get();
    if (!bar) return;
    if (bar->object().activeSelf() != Enable_Show_ScrollBar) bar->object().setActive(Enable_Show_ScrollBar);

    // A mouse button held counts as a finger on the screen: the strip doesn't snap under the pointer.
    const bool touching = eng::Input::touchCount() > 0 || eng::Input::getKey(eng::Key::MouseLeft);
    if (!DesktopPlatform && !touching) {
        const float v = bar->value();
        bar->setValue(math::lerp(v, restOf(bandOf(v)), kSnap));
    }
    k = math::lerp(k, restOf(bandOf(k)), kSnap);

    const int middle = bandOf(bar->value());
    for (int i = 0; i < int(LevelThumbnails.size()); ++i) {
        eng::Object* slide = LevelThumbnails[size_t(i)].get();
        if (!slide) continue;
        eng::Transform& t = slide->transform();
        const float target = i == middle ? Element_Scale : 1.f;
        const float s = math::lerp(t.localScale().x, target, i == middle ? Transition_In : Transition_Out);
        t.setLocalScale(eng::Vec3(s, s, 1.f));
    }
    // Reorders only when the middle slide changes; the size test covers an empty list.
    if (middle != drawnOnTop_ && size_t(middle) < LevelThumbnails.size())
        if (eng::Object* slide = LevelThumbnails[size_t(middle)].get()) {
            // Last among its siblings draws last, above its neighbours.
            slide->transform().setSiblingIndex(int(slide->transform().parent()->childCount()) - 1);
            drawnOnTop_ = middle;
        }

    // The flag stays set until a drag. Off desktop, the snap above pulls back meanwhile: going
    // from 0 to 0.25 the two would balance near 0.132, just past the 0.125 band edge, so the strip
    // still crosses.
    if (ButtonClicked) bar->setValue(math::lerp(bar->value(), k, kSnap));
}
