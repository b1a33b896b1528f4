#pragma once
#include "engine/core/Name.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Where a mouse-driven axis reads from.
enum class MouseAxis { None, X, Y, Wheel };

/// A named axis: keys give -1/0/1 smoothed by sensitivity and gravity; sticks and the mouse add analog
/// values.
struct AxisBinding {
    Name name;
    std::vector<Key> positive;
    std::vector<Key> negative;
    MouseAxis mouse = MouseAxis::None;
    float mouseScale = 0.1f; // axis units per pixel (or per wheel notch)
    GamepadAxis pad = GamepadAxis::None;
    float padScale = 1.f;
    bool padIsRate = false;  // stick deflection read as a speed: units per second, like a mouse delta
    float gravity = 3.f;     // units per second back to 0 when no key is held
    float sensitivity = 3.f; // units per second towards the held key
    bool snap = true;        // pressing the opposite key jumps through 0
    bool look = false;       // the mouse sensitivity setting applies
    bool invertable = false; // the invert-Y setting applies
};

/// A named button: held while any of its keys, gamepad buttons or its trigger is held.
struct ButtonBinding {
    Name name;
    std::vector<Key> keys;
    std::vector<GamepadButton> padButtons;
    GamepadAxis padTrigger = GamepadAxis::None; // held past half travel
};

/// The one table binding the game's axes and buttons to keyboard, mouse and gamepad.
class InputBindings {
  public:
    static const std::vector<AxisBinding>& axes();
    static const std::vector<ButtonBinding>& buttons();
    /// The binding of that name, or null.
    static const AxisBinding* axis(Name name);
    static const ButtonBinding* button(Name name);
    /// Adds or replaces the binding of the same name.
    static void setAxis(AxisBinding binding);
    static void setButton(ButtonBinding binding);
    /// Binds a button to that one key (its gamepad buttons stay). Returns the other buttons that hold the
    /// same key, which now answer to it too; nothing changes for an unknown button or Key::None.
    static std::vector<Name> bindKey(Name button, Key key);
    /// The other buttons sharing any key with this one.
    static std::vector<Name> conflicts(Name button);
    /// A button's keys as text for storing ("MouseRight,MouseMiddle"); empty for an unknown button.
    static std::string keysText(Name button);
    /// Sets a button's keys from keysText's form. False, and nothing changed, for an unknown button, an
    /// unknown key name or no key at all.
    static bool setKeysFromText(Name button, std::string_view text);
    /// Puts back the game's default table.
    static void restoreDefaults();
    /// Bumped on every change, so readers can rebuild caches.
    static unsigned revision();
};

} // namespace eng
