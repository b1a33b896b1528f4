/*
 * Keeps one process-wide table that ties axis and button names to keys, mouse and gamepad, filled
 * with the game's defaults on first use. Lookups scan by name; the setters replace an entry in
 * place or append it, and each change raises the revision. References and pointers handed out lead
 * into the table itself, so use them before the next change rather than storing them. Key lists
 * can also travel as text, written by keysText and read back by setKeysFromText.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>

namespace eng {

namespace {

using GB = GamepadButton;
using GA = GamepadAxis;

AxisBinding keyAxis(const char* name, std::vector<Key> pos, std::vector<Key> neg, GA pad) {
    AxisBinding a;
    a.name = name;
    a.positive = std::move(pos);
    a.negative = std::move(neg);
    a.pad = pad;
    return a;
}

AxisBinding lookAxis(const char* name, MouseAxis m, GA pad, bool invertable) {
    AxisBinding a;
    a.name = name;
    a.mouse = m;
    a.pad = pad;
    // A full stick deflection turns like a brisk mouse sweep of 600 pixels a second.
    a.padIsRate = true;
    // At the default mouseScale of 0.1 units per pixel, 600 pixels a second come to 60 units a
    // second.
    a.padScale = 60.f;
    a.look = true;
    a.invertable = invertable;
    return a;
}

ButtonBinding button(const char* name, std::vector<Key> keys, std::vector<GB> pad, GA trigger = GA::None) {
    ButtonBinding b;
    b.name = name;
    b.keys = std::move(keys);
    b.padButtons = std::move(pad);
    b.padTrigger = trigger;
    return b;
}

struct Table {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    unsigned revision = 1;
};

// The game's bindings. Keys the game reads directly (Left Shift to hold breath, number keys, Q/E, Tab...)
// are read with Input::getKey and need no entry here.
void fillDefaults(Table& t) {
    // Assigning replaces the whole list, so a restore also drops axes added later through setAxis.
    // The revision is left to the caller.
    t.axes = {
        keyAxis("Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}, GA::LeftX),
        keyAxis("Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}, GA::LeftY),
        lookAxis("Mouse X", MouseAxis::X, GA::RightX, false),
        lookAxis("Mouse Y", MouseAxis::Y, GA::RightY, true),
    };
    // One notch gives 0.1 through the default mouseScale; look stays false, so mouse sensitivity
    // does not touch it.
    AxisBinding wheel;
    wheel.name = "Mouse ScrollWheel";
    wheel.mouse = MouseAxis::Wheel;
    t.axes.push_back(wheel);

    t.buttons = {
        button("Fire1", {Key::MouseLeft}, {}, GA::RightTrigger),
        // Right click is the second fire and aim button; not Alt: Alt+Enter toggles fullscreen.
        button("Fire2", {Key::MouseRight, Key::MouseMiddle}, {GB::RightShoulder}),
        button("Aim", {Key::MouseRight}, {}, GA::LeftTrigger),
        button("Jump", {Key::Space}, {GB::A}),
        button("Crouch", {Key::C, Key::LeftCtrl}, {GB::B}),
        button("Reload", {Key::R}, {GB::X}),
        button("Melee", {Key::F}, {GB::RightStick}),
        button("ThrowGrenade", {Key::G}, {GB::LeftShoulder}),
        button("Inventory", {Key::Tab, Key::I}, {GB::Y}),
    };
}

Table& table() {
    static Table t = [] {
        Table x;
        fillDefaults(x);
        return x;
    }();
    return t;
}

} // namespace

const std::vector<AxisBinding>& InputBindings::axes() { return table().axes; }
const std::vector<ButtonBinding>& InputBindings::buttons() { return table().buttons; }

const AxisBinding* InputBindings::axis(Name name) {
    for (const auto& a : table().axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonBinding* InputBindings::button(Name name) {
    for (const auto& b : table().buttons)
        if (b.name == name) return &b;
    return nullptr;
}

void InputBindings::setAxis(AxisBinding binding) {
    Table& t = table();
    ++t.revision;
    for (auto& a : t.axes)
        if (a.name == binding.name) {
            a = std::move(binding);
            return;
        }
    // Appending may move the whole vector, which ends the life of pointers got from axis().
    t.axes.push_back(std::move(binding));
}

void InputBindings::setButton(ButtonBinding binding) {
    Table& t = table();
    ++t.revision;
    for (auto& b : t.buttons)
        if (b.name == binding.name) {
            b = std::move(binding);
            return;
        }
    t.buttons.push_back(std::move(binding));
}

namespace {
ButtonBinding* findButton(Name name) {
    for (auto& b : table().buttons)
        if (b.name == name) return &b;
    return nullptr;
}
bool holds(const ButtonBinding& b, Key k) {
    return std::find(b.keys.begin(), b.keys.end(), k) != b.keys.end();
}
} // namespace

// The key replaces the full list: with the defaults, binding Fire2 to F drops both mouse buttons
// and returns Melee. An empty result means either no conflict or a refused call.
std::vector<Name> InputBindings::bindKey(Name button, Key key) {
    ButtonBinding* b = findButton(button);
    if (!b || key == Key::None) return {};
    b->keys = {key};
    ++table().revision;
    return conflicts(button);
}

std::vector<Name> InputBindings::conflicts(Name button) {
    std::vector<Name> out;
    const ButtonBinding* b = findButton(button);
    if (!b) return out;
    for (const auto& other : table().buttons) {
        if (other.name == button) continue;
        // One shared key is enough, and each other button is listed once, in table order. By
        // default Fire2 yields Aim, since both hold MouseRight.
        if (std::any_of(b->keys.begin(), b->keys.end(), [&](Key k) { return holds(other, k); }))
            out.push_back(other.name);
    }
    return out;
}

std::string InputBindings::keysText(Name button) {
    std::string out;
    if (const ButtonBinding* b = findButton(button))
        for (Key k : b->keys) {
            if (!out.empty()) out += ',';
            out += keyName(k);
        }
    return out;
}

bool InputBindings::setKeysFromText(Name button, std::string_view text) {
    ButtonBinding* b = findButton(button);
    if (!b) return false;
    // Parsed into a local list first, so a bad word halfway through leaves the binding as it was.
    std::vector<Key> keys;
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view word = text.substr(0, comma);
        // The word is passed on as it stands, with no spaces trimmed around the commas.
        Key k = keyFromName(word);
        if (k == Key::None) return false;
        // Repeated names collapse: "R,R" stores one key.
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
        // A trailing comma leaves empty text and ends the loop, so "R," gives the same keys as
        // "R".
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    if (keys.empty()) return false;
    b->keys = std::move(keys);
    ++table().revision;
    return true;
}

void InputBindings::restoreDefaults() {
    Table& t = table();
    fillDefaults(t);
    // Counts on instead of restarting at 1, so a reader's cached number does not match the
    // restored table.
    ++t.revision;
}

unsigned InputBindings::revision() { return table().revision; }

} // namespace eng
