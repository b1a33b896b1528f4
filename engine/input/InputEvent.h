#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Name.h"

#include <cstdint>

namespace eng {

/// One change fed to the input state from outside (a device, a script or the screen), as a value: the
/// recorder keeps these and a replay feeds them back in the same order at the same frame.
struct InputEvent {
    // The numbers are part of the replay file format: never renumber, only add.
    enum class Type : uint8_t {
        Key = 1,           // id: key, flag: down
        MouseMove,         // a: position, b: delta
        Wheel,             // value: notches
        PadAdded,          // id: pad
        PadRemoved,        // id: pad
        PadButton,         // id: pad, code: button, flag: down
        PadAxis,           // id: pad, code: SDL axis, value
        FingerDown,        // id: finger, a: position
        FingerMove,        // id: finger, a: position
        FingerUp,          // id: finger, flag: canceled
        ReleaseAll,        //
        ScriptedButton,    // name, flag: down
        AxisOverride,      // name, value
        ClearAxisOverride, // name
        ClearScripted,     //
        ScreenSize,        // id: width, code: height
    };
    static constexpr uint8_t kLastType = uint8_t(Type::ScreenSize);

    Type type = Type::ReleaseAll;
    int32_t id = 0;
    int32_t code = 0;
    bool flag = false;
    float value = 0;
    Vec2 a{0}, b{0};
    Name name;

    friend bool operator==(const InputEvent& x, const InputEvent& y) {
        return x.type == y.type && x.id == y.id && x.code == y.code && x.flag == y.flag &&
               x.value == y.value && x.a == y.a && x.b == y.b && x.name == y.name;
    }
};

} // namespace eng
