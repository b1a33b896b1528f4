#pragma once

namespace eng {

/// One key or button as the frame sees it, fed by device events between frames.
struct KeyState {
    bool live = false;         // the device's state right now
    bool pressedSince = false; // went down since the last frame began
    bool held = false;         // this frame
    bool down = false;         // went down this frame
    bool up = false;           // went up this frame
    bool deferUp = false;      // a tap shorter than a frame: it shows held for one frame, then goes up

    void press() {
        if (!live) pressedSince = true;
        live = true;
    }
    void release() { live = false; }
    /// Starts a new frame from the events seen since the last one.
    void roll() {
        down = up = false;
        if (deferUp) {
            held = false;
            up = true;
            deferUp = false;
        }
        if (pressedSince && !held) {
            held = down = true;
            deferUp = !live;
        } else if (held && !live) {
            held = false;
            up = true;
        }
        pressedSince = false;
    }
};

} // namespace eng
