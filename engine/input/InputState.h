#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Name.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/KeyState.h"
#include "engine/input/Touch.h"

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

namespace eng {

struct AxisBinding;
struct InputEvent;
class InputRecorder;
class InputReplay;

/// The process-wide input state behind Input: real devices and scripted input feed it between frames,
/// beginFrame turns what they fed into this frame's values, and on-screen controls add to the running frame.
class InputState {
  public:
    static InputState& get();

    /// Everything back to process start: nothing held, no touches, nothing queued, default settings.
    void reset();

    // Devices, between frames. Positions are pixels with y up.
    void keyEvent(Key k, bool down);
    void mouseMoved(const Vec2& position, const Vec2& delta);
    void mouseWheel(float notches);
    void padAdded(int padId);
    void padRemoved(int padId);
    void padButtonEvent(int padId, GamepadButton b, bool down);
    /// Raw SDL order (left x, left y, right x, right y, left trigger, right trigger), -1..1, +y down.
    void padAxisEvent(int padId, int sdlAxis, float value);
    void fingerDown(int fingerId, const Vec2& position);
    void fingerMoved(int fingerId, const Vec2& position);
    void fingerUp(int fingerId, bool canceled = false);
    /// Releases every key and button and cancels touches, e.g. when the window loses focus.
    void releaseAll();
    /// The window gained or lost the keyboard focus; losing it releases everything held.
    void focusChanged(bool focused);

    // Scripted sources, between frames.
    void scriptedButton(Name name, bool down);
    void setAxisOverride(Name name, float value);
    void clearAxisOverride(Name name);
    /// Queues a change for the first frame numbered `frame` or later.
    void queue(long frame, std::function<void(InputState&)> change);
    size_t queued() const { return script_.size(); }
    /// Drops queued changes, scripted button holds and axis overrides.
    void clearScripted();

    // On-screen controls, during the running frame: they show at once.
    void setTouchButton(Name name, bool held);
    void setTouchAxis(Name name, float level);
    void addTouchAxisDelta(Name name, float delta);

    /// Starts frame `frame` of `dt` real seconds: applies due scripted changes and rolls every state.
    void beginFrame(long frame, float dt);
    /// The number of the frame last started (Time::frameCount); scripts queue "now" for the one after it.
    long frame() const { return frame_; }
    /// Takes `frame` as the frame last started, for a state that joins an engine already running.
    void continueFrom(long frame) { frame_ = frame; }

    /// Applies one recorded change through the same call the device or script made.
    void apply(const InputEvent& e);
    /// Receives every change from devices, scripts and the screen from now on (null: none). Kept across
    /// reset().
    void setRecorder(InputRecorder* r) { recorder_ = r; }
    InputRecorder* recorder() const { return recorder_; }
    /// While set, each frame takes its changes from the replay; devices and scripts are not heard. Kept
    /// across reset().
    void setReplay(InputReplay* r) { replay_ = r; }
    InputReplay* replay() const { return replay_; }
    bool replaying() const { return replay_ != nullptr; }

    // Reads for the running frame.
    float axis(Name name, bool raw);
    bool buttonHeld(Name name);
    bool buttonDown(Name name);
    bool buttonUp(Name name);
    const KeyState& key(Key k) const;
    Vec2 mousePosition() const { return mousePos_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    float wheel() const { return wheel_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const KeyState& padButton(GamepadButton b) const { return padButtons_[size_t(b)]; }
    float padAxis(GamepadAxis a) const { return padAxes_[size_t(a)]; }
    int padCount() const { return int(pads_.size()); }
    /// A mouse has moved or clicked since the start; touch-only devices never show one.
    bool mousePresent() const { return mousePresent_; }
    /// A finger has touched the screen since the start; desktops without a touch screen never show one.
    bool touchPresent() const { return touchPresent_; }
    /// The window has the keyboard focus (true until told otherwise).
    bool focused() const { return focused_; }
    bool anyKey() const;
    bool anyKeyDown() const;
    /// Last known position of a live finger (also between frames); false when it isn't down.
    bool fingerPosition(int fingerId, Vec2& out) const;

    // Settings applied to the look axes.
    float mouseSensitivity = 1.f;
    bool invertY = false;
    float stickDeadZone = 0.2f;
    float triggerDeadZone = 0.1f;

  private:
    struct ButtonRec {
        Name name;
        KeyState scripted;
        bool touchHeld = false;
        bool sourcesHeld = false; // keys, gamepad and scripts, as of the frame start
        bool held = false, prevHeld = false, down = false, up = false;
    };
    struct AxisRec {
        Name name;
        bool overridden = false;
        float overrideValue = 0;
        float touchLevel = 0;
        float touchDelta = 0; // cleared every frame
        float keyRaw = 0, keySmooth = 0;
        float padLevel = 0, deltaSum = 0;
        float raw = 0, smooth = 0;
    };
    struct Pad {
        int id = 0;
        std::array<bool, kGamepadButtonCount> buttons{};
        std::array<float, 6> axes{};
    };
    struct Finger {
        int id = 0;
        Vec2 live{0}, frame{0};
        bool reported = false, lifted = false, canceled = false, endReported = false;
    };

    ButtonRec* findButton(Name name);
    ButtonRec& buttonRec(Name name);
    AxisRec* findAxis(Name name);
    AxisRec& axisRec(Name name);
    void evaluate(AxisRec& a, const AxisBinding* b);
    void refresh(ButtonRec& r);
    void rollPads();
    void rollTouches();
    void rollButtons();
    void rollAxes(float dt);
    void reportUnknown(Name name, const char* kind);
    Pad* pad(int id);
    Pad& ensurePad(int id);
    void record(const InputEvent& e);

    std::array<KeyState, kKeyCount> keys_{};
    Vec2 mouseLive_{0}, mouseAccum_{0}, mousePos_{0}, mouseDelta_{0};
    float wheelAccum_ = 0, wheel_ = 0;
    bool mousePresent_ = false;
    bool touchPresent_ = false;
    bool focused_ = true;
    std::vector<Pad> pads_;
    std::array<KeyState, kGamepadButtonCount> padButtons_{};
    std::array<float, kGamepadAxisCount> padAxes_{};
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<ButtonRec> buttons_;
    std::vector<AxisRec> axes_;
    struct Change {
        long frame;
        std::function<void(InputState&)> apply;
    };
    std::vector<Change> script_;
    std::vector<uint32_t> reported_; // unknown names already logged
    float dt_ = 0;
    InputRecorder* recorder_ = nullptr;
    InputReplay* replay_ = nullptr;
    long frame_ = 0;
};

} // namespace eng
