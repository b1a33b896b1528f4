#pragma once

namespace eng {

/// Pointer lock and cursor visibility. The flags always hold; SDL is only told when a window exists.
class Cursor {
  public:
    /// Locks the pointer to the window and reports relative motion (the look axes keep working).
    static void setLocked(bool on);
    static bool locked();
    static void setVisible(bool on);
    static bool visible();
    /// Tells SDL the current flags again, e.g. once a window appears or regains focus.
    static void apply();
    /// Unlocked and visible, without calling SDL; for a fresh input state.
    static void resetFlags();
};

} // namespace eng
