/*
 * Steers a button focus from the gamepad. Each frame it gathers the buttons that can be reached,
 * makes sure the focus is on one of them, moves it if a direction is newly pressed or due to
 * repeat, and last lets A click whatever holds it. The order matters: moves are measured from the
 * focused button's centre found in the first steps, and a move and a press in one frame click the
 * new button.
 */
#include "engine/ui/PadNavigation.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

// Climbs the parents from the hit object, so a label or image inside a button counts as the
// button. A null hit gives false.
bool within(const Object* hit, const Object& root) {
    for (const Object* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (o == &root) return true;
    return false;
}

// Each component is -1, 0 or 1. The d-pad can give a diagonal, and opposite buttons cancel out;
// the stick is read only when the d-pad gives nothing.
Vec2 direction() {
    using GB = GamepadButton;
    Vec2 d(0);
    if (Input::getGamepadButton(GB::DpadLeft)) d.x -= 1.f;
    if (Input::getGamepadButton(GB::DpadRight)) d.x += 1.f;
    if (Input::getGamepadButton(GB::DpadUp)) d.y += 1.f;
    if (Input::getGamepadButton(GB::DpadDown)) d.y -= 1.f;
    if (d == Vec2(0)) {
        const Vec2 stick(Input::getGamepadAxis(GamepadAxis::LeftX),
                         Input::getGamepadAxis(GamepadAxis::LeftY));
        if (std::abs(stick.x) > 0.6f || std::abs(stick.y) > 0.6f) {
            // The stick yields its stronger axis alone: (0.7, -0.65) becomes (1, 0), and a tie
            // goes to x.
            if (std::abs(stick.x) >= std::abs(stick.y))
                d.x = stick.x > 0.f ? 1.f : -1.f;
            else
                d.y = stick.y > 0.f ? 1.f : -1.f;
        }
    }
    return d;
}

} // namespace

std::vector<std::pair<Button*, Vec2>> PadNavigation::candidates() const {
    std::vector<std::pair<Button*, Vec2>> out;
    Scene& scene = Engine::get().scene();
    for (Button* b : scene.findObjectsOfType<Button>()) {
        if (!b->isInteractable() || !ui_->reachable(*b)) continue;
        const Rect r = RectTransform::placementOf(b->object()).rect;
        const Vec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
        const Graphic* hit = ui_->raycast(c);
        if (!hit || !within(&hit->object(), b->object())) continue; // covered by something above it
        out.emplace_back(b, c);
    }
    return out;
}

Button* PadNavigation::focused() const { return focus_.get(); }

// The old button's flag is cleared before the new one is set, so setting the same button again
// leaves it focused.
void PadNavigation::setFocus(Button* b) {
    if (Button* old = focus_.get()) old->padFocused = false;
    focus_ = b;
    if (b) b->padFocused = true;
}

void PadNavigation::process() {
    if (!enabled || !Input::gamepadConnected() || Cursor::locked()) {
        setFocus(nullptr);
        return;
    }
    const auto all = candidates();
    Vec2 at(0);
    bool valid = false;
    for (const auto& [b, c] : all)
        if (b == focus_.get()) {
            valid = true;
            at = c;
        }
    // The focused button may have been hidden, covered or disabled since the last frame. With no
    // candidates, best stays null and the focus is cleared.
    if (!valid) {
        // The button nearest the middle of the screen, where panels put their main choice.
        const Vec2 mid(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f);
        Button* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (const auto& [b, c] : all)
            if (float d = glm::length(c - mid); d < bestD) {
                bestD = d;
                best = b;
                at = c;
            }
        setFocus(best);
    }

    const Vec2 d = direction();
    const double now = Time::unscaledTime();
    // Any change of direction moves at once; a held one waits for nextMove_. Letting go stores
    // zero, so the next push counts as fresh.
    const bool fresh = d != heldDirection_;
    heldDirection_ = d;
    if (d != Vec2(0) && focus_ && (fresh || now >= nextMove_)) {
        nextMove_ = now + repeatSeconds;
        Button* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (const auto& [b, c] : all) {
            if (b == focus_.get()) continue;
            const Vec2 v = c - at;
            // Lower scores win, with sideways distance counted double. Going right, a button at
            // offset (100, 10) scores 100 + 2 * 10 = 120 and beats a nearer one at (80, 30), which
            // scores 80 + 2 * 30 = 140.
            const float along = glm::dot(v, d), across = std::abs(v.x * d.y - v.y * d.x);
            // Buttons level with the focused one or behind it are no choice for this direction.
            if (along <= 1.f) continue;
            if (float score = along + 2.f * across; score < bestScore) {
                bestScore = score;
                best = b;
            }
        }
        if (best) setFocus(best);
    }
    if (Input::getGamepadButtonDown(GamepadButton::A))
        if (Button* b = focus_.get()) b->click();
}

} // namespace eng
