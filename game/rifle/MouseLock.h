#pragma once
#include "engine/core/Statics.h"

/// The process-wide pointer-lock flag: a locked pointer is hidden and held by the window.
class MouseLock {
  public:
    static inline bool MouseLocked = false;

    /// Stores the flag, shows the pointer exactly when unlocked and locks it exactly when hidden.
    static void SetMouseLocked(bool locked);

  private:
    static inline const bool tracked_ = eng::Statics::track(MouseLocked);
};
