/*
 * Gathers input as it arrives and turns it into one set of values per frame. Device calls change
 * live data only; beginFrame takes in replayed or scripted changes, then rolls keys, mouse, pads,
 * touches, buttons and axes in that order, because buttons and axes read what the earlier steps
 * produced. On-screen controls and axis overrides are worked into the current frame at once.
 * Device and script calls also hand their event to an attached recorder, and apply is the way such
 * events come back in a replay.
 */
#include "engine/input/InputState.h"

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Keeps the sign: of 0.4 and -0.7 it returns -0.7. On a tie the first argument wins.
float maxMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Scales by the length, not per component, so the direction is kept and travel starts from 0 at
// the rim of the zone. With dz 0.2 a length of 0.6 becomes 0.4 / 0.8 = 0.5; lengths beyond 1, as
// in a stick's corners, are cut to 1.
Vec2 radialDeadZone(Vec2 v, float dz) {
    float m = glm::length(v);
    // The negated test also catches NaN, and with dz at 0 or more it keeps the division by m below
    // away from zero.
    if (!(m > dz) || dz >= 1.f) return Vec2(0);
    float s = std::min(1.f, (m - dz) / (1.f - dz));
    return v / m * s;
}

float triggerWithDeadZone(float t, float dz) {
    if (!(t > dz) || dz >= 1.f) return 0.f;
    return std::min(1.f, (t - dz) / (1.f - dz));
}

// One held key is enough; an empty list counts as not held. The index is unchecked, so bindings
// may only list keys below kKeyCount.
bool anyHeld(const std::array<KeyState, kKeyCount>& keys, const std::vector<Key>& list) {
    for (Key k : list)
        if (keys[size_t(k)].held) return true;
    return false;
}

} // namespace

InputState& InputState::get() {
    static InputState s;
    return s;
}

// Assigning a fresh state clears settings and queued scripts too. The recorder and replay are
// carried across, so a run in progress stays attached.
void InputState::reset() {
    InputRecorder* recorder = recorder_;
    InputReplay* replay = replay_;
    *this = InputState();
    recorder_ = recorder;
    replay_ = replay;
}

// Callers test recorder_ first; this dereferences it without a check.
void InputState::record(const InputEvent& e) { recorder_->add(e); }

namespace {

InputEvent event(InputEvent::Type t, int32_t id = 0, bool flag = false) {
    InputEvent e;
    e.type = t;
    e.id = id;
    e.flag = flag;
    return e;
}

} // namespace

// Goes through the same entry points as live input, so a replayed event meets the same range
// checks and clamping. With a recorder attached, those entry points record it again.
void InputState::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::Key:
        keyEvent(Key(e.id), e.flag);
        break;
    case T::MouseMove:
        mouseMoved(e.a, e.b);
        break;
    case T::Wheel:
        mouseWheel(e.value);
        break;
    case T::PadAdded:
        padAdded(e.id);
        break;
    case T::PadRemoved:
        padRemoved(e.id);
        break;
    case T::PadButton:
        padButtonEvent(e.id, GamepadButton(e.code), e.flag);
        break;
    case T::PadAxis:
        padAxisEvent(e.id, e.code, e.value);
        break;
    case T::FingerDown:
        fingerDown(e.id, e.a);
        break;
    case T::FingerMove:
        fingerMoved(e.id, e.a);
        break;
    case T::FingerUp:
        fingerUp(e.id, e.flag);
        break;
    case T::ReleaseAll:
        releaseAll();
        break;
    case T::ScriptedButton:
        scriptedButton(e.name, e.flag);
        break;
    case T::AxisOverride:
        setAxisOverride(e.name, e.value);
        break;
    case T::ClearAxisOverride:
        clearAxisOverride(e.name);
        break;
    case T::ClearScripted:
        clearScripted();
        break;
    case T::ScreenSize:
        // Comes from InputRecorder::frameStarting, not from a device call, and changes Screen
        // instead of this object.
        Screen::setSize(e.id, e.code);
        break;
    }
}

// ---- devices ----

void InputState::keyEvent(Key k, bool down) {
    if (k == Key::None || int(k) >= kKeyCount) return;
    if (recorder_) record(event(InputEvent::Type::Key, int32_t(k), down));
    // Treats each key from MouseLeft upwards as mouse input, so a key added behind it in the enum
    // would mark a mouse as present too.
    if (k >= Key::MouseLeft) mousePresent_ = true;
    if (down)
        keys_[size_t(k)].press();
    else
        keys_[size_t(k)].release();
}

void InputState::mouseMoved(const Vec2& position, const Vec2& delta) {
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::MouseMove);
        e.a = position;
        e.b = delta;
        record(e);
    }
    // The last position wins while movement adds up: two events of 3 and 4 pixels give the frame a
    // delta of 7.
    mouseLive_ = position;
    mouseAccum_ += delta;
    mousePresent_ = true;
}

void InputState::mouseWheel(float notches) {
    // A single NaN would spoil the sum for the whole frame.
    if (!std::isfinite(notches)) return;
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::Wheel);
        e.value = notches;
        record(e);
    }
    wheelAccum_ += notches;
}

InputState::Pad* InputState::pad(int id) {
    for (auto& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

// Creates the pad when it is not known yet, so a button or axis event arriving ahead of padAdded
// still counts. The reference holds only until pads_ changes.
InputState::Pad& InputState::ensurePad(int id) {
    if (Pad* p = pad(id)) return *p;
    Pad p;
    p.id = id;
    pads_.push_back(p);
    return pads_.back();
}

void InputState::padAdded(int id) {
    if (recorder_) record(event(InputEvent::Type::PadAdded, id));
    ensurePad(id);
}

void InputState::padRemoved(int id) {
    if (recorder_) record(event(InputEvent::Type::PadRemoved, id));
    // The pad's buttons and axes go with it, so the next rollPads releases whatever no other pad
    // holds.
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; }),
                pads_.end());
}

void InputState::padButtonEvent(int id, GamepadButton b, bool down) {
    if (int(b) < 0 || int(b) >= kGamepadButtonCount) return;
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::PadButton, id, down);
        e.code = int32_t(b);
        record(e);
    }
    // Only the level is kept here; rollPads turns it into presses and releases once all pads are
    // merged.
    ensurePad(id).buttons[size_t(b)] = down;
}

void InputState::padAxisEvent(int id, int sdlAxis, float value) {
    // The six axes are those rollPads reads: 0 and 1 left stick, 2 and 3 right stick, 4 and 5 the
    // triggers.
    if (sdlAxis < 0 || sdlAxis >= 6 || !std::isfinite(value)) return;
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::PadAxis, id);
        e.code = sdlAxis;
        e.value = value;
        record(e);
    }
    ensurePad(id).axes[size_t(sdlAxis)] = std::clamp(value, -1.f, 1.f);
}

void InputState::fingerDown(int id, const Vec2& position) {
    touchPresent_ = true;
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::FingerDown, id);
        e.a = position;
        record(e);
    }
    // A lifted finger with the same id may still be waiting to report its end. It is passed over
    // and the new contact gets its own record, so an id can be in the list twice for a while.
    for (auto& f : fingers_)
        if (f.id == id && !f.lifted) { // a second down for a live finger is a move
            f.live = position;
            return;
        }
    Finger f;
    f.id = id;
    f.live = f.frame = position;
    fingers_.push_back(f);
}

void InputState::fingerMoved(int id, const Vec2& position) {
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::FingerMove, id);
        e.a = position;
        record(e);
    }
    // Searched from the newest record back; a move for an id with no live finger changes nothing.
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->id == id && !it->lifted) {
            it->live = position;
            return;
        }
}

void InputState::fingerUp(int id, bool canceled) {
    if (recorder_) record(event(InputEvent::Type::FingerUp, id, canceled));
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->id == id && !it->lifted) {
            // Only marked here. The record has to stay until rollTouches has shown the end of the
            // touch.
            it->lifted = true;
            it->canceled = canceled;
            return;
        }
}

// Gives the live position, which can be ahead of the one in this frame's touches. `out` is left
// alone when the result is false.
bool InputState::fingerPosition(int id, Vec2& out) const {
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->id == id && !it->lifted) {
            out = it->live;
            return true;
        }
    return false;
}

// Sticks and triggers keep their levels, and so do scripted buttons, axis overrides and on-screen
// controls.
void InputState::releaseAll() {
    if (recorder_) record(event(InputEvent::Type::ReleaseAll));
    for (auto& k : keys_)
        k.release();
    for (auto& p : pads_)
        p.buttons.fill(false);
    // Reported as Canceled, so a forced release can be told from a finger that was really lifted.
    for (auto& f : fingers_)
        if (!f.lifted) f.lifted = f.canceled = true;
}

void InputState::focusChanged(bool focused) {
    focused_ = focused;
    // Key releases go to another window once focus is lost, so keys held at that moment would
    // otherwise stay held.
    if (!focused) releaseAll();
}

// ---- scripted and on-screen sources ----

void InputState::scriptedButton(Name name, bool down) {
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::ScriptedButton, 0, down);
        e.name = name;
        record(e);
    }
    // The record is made on demand, so a script can press a name that has no binding. The press
    // shows once rollButtons runs.
    ButtonRec& r = buttonRec(name);
    if (down)
        r.scripted.press();
    else
        r.scripted.release();
}

void InputState::setAxisOverride(Name name, float value) {
    // Refused before it is recorded, so the bad value does not enter the replay.
    if (!std::isfinite(value)) {
        Log::errorf("Axis '{}' override {} refused: not a finite number", name.str(), value);
        return;
    }
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::AxisOverride);
        e.name = name;
        e.value = value;
        record(e);
    }
    AxisRec& a = axisRec(name);
    a.overridden = true;
    a.overrideValue = value;
    // Evaluated at once, so reads later in the same frame already see the override.
    evaluate(a, InputBindings::axis(name));
}

void InputState::clearAxisOverride(Name name) {
    if (recorder_) {
        InputEvent e = event(InputEvent::Type::ClearAxisOverride);
        e.name = name;
        record(e);
    }
    // Looks up without creating: an axis with no record has no override to clear.
    if (AxisRec* a = findAxis(name)) {
        a->overridden = false;
        evaluate(*a, InputBindings::axis(name));
    }
}

// The queued function itself is not recorded; the entry points it calls when beginFrame runs it
// record their own events.
void InputState::queue(long frame, std::function<void(InputState&)> change) {
    script_.push_back({frame, std::move(change)});
}

void InputState::clearScripted() {
    if (recorder_) record(event(InputEvent::Type::ClearScripted));
    // Changes beginFrame has already taken out for the current frame are not in this list any more
    // and still run.
    script_.clear();
    for (auto& r : buttons_)
        r.scripted.release();
    for (auto& a : axes_) {
        a.overridden = false;
        evaluate(a, InputBindings::axis(a.name));
    }
}

void InputState::setTouchButton(Name name, bool held) {
    ButtonRec& r = buttonRec(name);
    r.touchHeld = held;
    // prevHeld still holds last frame's value, so a press shows as down at once and for the rest
    // of this frame. Pressed and let go again between two rolls, it leaves neither down nor up.
    refresh(r);
}

void InputState::setTouchAxis(Name name, float level) {
    if (!std::isfinite(level)) return;
    AxisRec& a = axisRec(name);
    // A level stays until it is set again, unlike the delta below, which lasts for one frame.
    a.touchLevel = std::clamp(level, -1.f, 1.f);
    evaluate(a, InputBindings::axis(name));
}

void InputState::addTouchAxisDelta(Name name, float delta) {
    if (!std::isfinite(delta)) return;
    AxisRec& a = axisRec(name);
    // Several calls in a frame add up; rollAxes sets the sum back to 0.
    a.touchDelta += delta;
    evaluate(a, InputBindings::axis(name));
}

// ---- the frame ----

void InputState::beginFrame(long frame, float dt) {
    frame_ = frame;
    // A zero, negative or non-finite length counts as 0: key axes then stand still and rate-driven
    // sticks add nothing.
    dt_ = std::isfinite(dt) && dt > 0.f ? dt : 0.f;
    // Must come before the replay and scripts, so that the events they cause are filed under this
    // frame.
    if (recorder_) recorder_->frameStarting(frame);
    if (replay_) replay_->applyFrame(frame, *this);
    // Changes may queue more changes, so take the due ones out before applying them.
    std::vector<Change> due;
    // Later changes move to the front and the due ones, overdue included, to the back. Being
    // stable, it keeps due changes in the order they were queued, even when their frame numbers
    // differ.
    auto split = std::stable_partition(script_.begin(), script_.end(),
                                       [frame](const Change& c) { return c.frame > frame; });
    std::move(split, script_.end(), std::back_inserter(due));
    // Whatever gets queued from here on, even for this very frame, waits for the next beginFrame.
    script_.erase(split, script_.end());
    // A replay holds the run's whole input: scripts were recorded with it and don't play twice.
    if (!replay_)
        for (auto& c : due)
            c.apply(*this);
    // Closes the frame for the recorder before the live data is copied below; later events belong
    // to the next one.
    if (recorder_) recorder_->frameRolled(frame);

    for (auto& k : keys_)
        k.roll();
    mousePos_ = mouseLive_;
    mouseDelta_ = mouseAccum_;
    // Emptied after the copy, so each movement counts in one frame only.
    mouseAccum_ = Vec2(0);
    wheel_ = wheelAccum_;
    wheelAccum_ = 0;
    rollPads();
    rollTouches();
    rollButtons();
    rollAxes(dt_);
}

void InputState::rollPads() {
    // A button is held while any pad holds it: letting go on one pad does not release it if
    // another still presses it.
    for (size_t b = 0; b < padButtons_.size(); ++b) {
        bool any = false;
        for (auto& p : pads_)
            any |= p.buttons[b];
        if (any)
            padButtons_[b].press();
        else
            padButtons_[b].release();
        padButtons_[b].roll();
    }
    // Starts from 0 because the strongest deflection among the pads wins; old values would
    // otherwise take part in the comparison.
    padAxes_.fill(0.f);
    for (auto& p : pads_) {
        // SDL's sticks point +y down; ours point up.
        Vec2 l = radialDeadZone(Vec2(p.axes[0], -p.axes[1]), stickDeadZone);
        Vec2 r = radialDeadZone(Vec2(p.axes[2], -p.axes[3]), stickDeadZone);
        // Indexed by GamepadAxis value, so the order has to follow that enum. Slot 0 is a filler,
        // which the loop below skips.
        const float v[kGamepadAxisCount] = {0,
                                            l.x,
                                            l.y,
                                            r.x,
                                            r.y,
                                            triggerWithDeadZone(p.axes[4], triggerDeadZone),
                                            triggerWithDeadZone(p.axes[5], triggerDeadZone)};
        for (int a = 1; a < kGamepadAxisCount; ++a)
            padAxes_[size_t(a)] = maxMagnitude(padAxes_[size_t(a)], v[a]);
    }
}

void InputState::rollTouches() {
    // Drops fingers whose end was shown last frame, which gives callers one full frame to see it.
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.endReported; }),
        fingers_.end());
    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        if (!f.reported) {
            // A finger that went down and up between two frames still shows Began, then Ended next frame.
            t.phase = TouchPhase::Began;
            // Movement before the first report is folded into the starting position and not shown
            // as a delta.
            f.frame = f.live;
            f.reported = true;
        } else if (f.lifted) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            // The last stretch before lifting is still delivered with the final phase.
            t.deltaPosition = f.live - f.frame;
            f.frame = f.live;
            f.endReported = true;
        } else if (f.live != f.frame) {
            t.phase = TouchPhase::Moved;
            t.deltaPosition = f.live - f.frame;
            f.frame = f.live;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        t.position = f.frame;
        touches_.push_back(t);
    }
}

void InputState::rollButtons() {
    // Makes records for all bound names first, since adding one inside the loop below could move
    // buttons_ while it is being walked.
    for (const auto& b : InputBindings::buttons())
        buttonRec(b.name);
    for (auto& r : buttons_) {
        // Taken before anything is recomputed, so it includes on-screen changes made since the
        // last roll.
        r.prevHeld = r.held;
        r.scripted.roll();
        bool held = r.scripted.held;
        // A name without a binding works from scripts and on-screen controls alone.
        if (const ButtonBinding* b = InputBindings::button(r.name)) {
            held = held || anyHeld(keys_, b->keys);
            for (GamepadButton pb : b->padButtons)
                held = held || padButtons_[size_t(pb)].held;
            // The value is the one after the dead zone: with a zone of 0.2, the raw trigger has to
            // pass 0.6. Exactly 0.5 is not held.
            if (b->padTrigger != GamepadAxis::None) held = held || padAxes_[size_t(b->padTrigger)] > 0.5f;
        }
        // Kept apart from touchHeld, so setTouchButton can recombine the two without reading the
        // devices again.
        r.sourcesHeld = held;
        refresh(r);
    }
}

// Can run several times in a frame with consistent results, because only rollButtons moves
// prevHeld.
void InputState::refresh(ButtonRec& r) {
    r.held = r.sourcesHeld || r.touchHeld;
    r.down = r.held && !r.prevHeld;
    r.up = !r.held && r.prevHeld;
}

void InputState::rollAxes(float dt) {
    for (const auto& b : InputBindings::axes())
        axisRec(b.name);
    for (auto& a : axes_) {
        // Clears what counts for one frame. touchLevel and any override are left, as they last
        // until changed.
        a.touchDelta = 0;
        a.keyRaw = a.padLevel = a.deltaSum = 0;
        const AxisBinding* b = InputBindings::axis(a.name);
        if (b) {
            // Keys held on both sides cancel out to 0, and the axis then eases back by gravity.
            float target =
                (anyHeld(keys_, b->positive) ? 1.f : 0.f) - (anyHeld(keys_, b->negative) ? 1.f : 0.f);
            a.keyRaw = target;
            if (target != 0.f) {
                // With smooth at 0.6, sensitivity 3 and dt 0.02, pressing the opposite key gives
                // -0.06 at once; without snap it would only have come down to 0.54.
                if (b->snap && a.keySmooth != 0.f && (a.keySmooth > 0.f) != (target > 0.f)) a.keySmooth = 0.f;
                a.keySmooth = math::moveTowards(a.keySmooth, target, b->sensitivity * dt);
            } else {
                a.keySmooth = math::moveTowards(a.keySmooth, 0.f, b->gravity * dt);
            }
            if (b->pad != GamepadAxis::None) {
                float p = padAxes_[size_t(b->pad)] * b->padScale;
                // A rate needs dt: full deflection at scale 60 over 0.02 seconds adds 1.2 units,
                // as 12 pixels of mouse travel would. The mouse values below are already amounts
                // per frame and take no dt.
                if (b->padIsRate)
                    a.deltaSum += p * dt;
                else
                    a.padLevel = p;
            }
            switch (b->mouse) {
            case MouseAxis::X:
                a.deltaSum += mouseDelta_.x * b->mouseScale;
                break;
            case MouseAxis::Y:
                a.deltaSum += mouseDelta_.y * b->mouseScale;
                break;
            case MouseAxis::Wheel:
                a.deltaSum += wheel_ * b->mouseScale;
                break;
            case MouseAxis::None:
                break;
            }
        } else {
            // Drops leftover easing, so an axis bound again later starts from rest.
            a.keySmooth = 0;
        }
        evaluate(a, b);
    }
}

void InputState::evaluate(AxisRec& a, const AxisBinding* b) {
    auto combine = [&](float keys) {
        // Levels compete and movements add: a held key at 1 with a stick at 0.5 stays 1, and mouse
        // or wheel travel comes on top. The sum is not limited to -1..1.
        float v = maxMagnitude(maxMagnitude(keys, a.padLevel), a.touchLevel) + a.deltaSum + a.touchDelta;
        if (b && b->look) v *= mouseSensitivity;
        if (b && b->invertable && invertY) v = -v;
        return v;
    };
    // An override replaces both values as given, without sensitivity or inversion.
    a.raw = a.overridden ? a.overrideValue : combine(a.keyRaw);
    a.smooth = a.overridden ? a.overrideValue : combine(a.keySmooth);
}

// ---- reads ----

InputState::ButtonRec* InputState::findButton(Name name) {
    for (auto& r : buttons_)
        if (r.name == name) return &r;
    return nullptr;
}

// The reference holds only until another record is added, as the vector may move.
InputState::ButtonRec& InputState::buttonRec(Name name) {
    if (ButtonRec* r = findButton(name)) return *r;
    ButtonRec r;
    r.name = name;
    buttons_.push_back(r);
    return buttons_.back();
}

InputState::AxisRec* InputState::findAxis(Name name) {
    for (auto& a : axes_)
        if (a.name == name) return &a;
    return nullptr;
}

InputState::AxisRec& InputState::axisRec(Name name) {
    if (AxisRec* a = findAxis(name)) return *a;
    AxisRec a;
    a.name = name;
    axes_.push_back(a);
    return axes_.back();
}

// Logs once per name, so polling each frame does not flood the log. The list is shared by both
// kinds: a name reported as an axis is not reported again as a button.
void InputState::reportUnknown(Name name, const char* kind) {
    if (std::find(reported_.begin(), reported_.end(), name.id()) != reported_.end()) return;
    reported_.push_back(name.id());
    Log::errorf("Input {} '{}' is not bound; it reads as idle", kind, name.str());
}

float InputState::axis(Name name, bool raw) {
    AxisRec* a = findAxis(name);
    if (!a) {
        if (!InputBindings::axis(name)) {
            reportUnknown(name, "axis");
            return 0.f;
        }
        a = &axisRec(name); // bound after this frame began: idle until the next one
    }
    return raw ? a->raw : a->smooth;
}

bool InputState::buttonHeld(Name name) {
    ButtonRec* r = findButton(name);
    // A record is enough to count as known, so names used only by scripts or on-screen buttons
    // raise no error.
    if (!r && !InputBindings::button(name)) reportUnknown(name, "button");
    return r && r->held;
}

bool InputState::buttonDown(Name name) {
    ButtonRec* r = findButton(name);
    if (!r && !InputBindings::button(name)) reportUnknown(name, "button");
    return r && r->down;
}

bool InputState::buttonUp(Name name) {
    ButtonRec* r = findButton(name);
    if (!r && !InputBindings::button(name)) reportUnknown(name, "button");
    return r && r->up;
}

// None and values past the table share one idle state, so the returned reference is valid for any
// key.
const KeyState& InputState::key(Key k) const {
    static const KeyState idle;
    int i = int(k);
    return i > 0 && i < kKeyCount ? keys_[size_t(i)] : idle;
}

bool InputState::anyKey() const {
    // The key table covers mouse buttons too. Stick and trigger travel, touches and scripted
    // buttons do not count.
    for (auto& k : keys_)
        if (k.held) return true;
    for (auto& b : padButtons_)
        if (b.held) return true;
    return false;
}

bool InputState::anyKeyDown() const {
    for (auto& k : keys_)
        if (k.down) return true;
    for (auto& b : padButtons_)
        if (b.down) return true;
    return false;
}

} // namespace eng
