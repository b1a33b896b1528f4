#pragma once
#include <functional>

namespace eng {

/// Process-wide statics of the game, put back to their process-start values in one call (for tests).
class Statics {
  public:
    /// Remembers the variable's current value as the one to reset to.
    template <class T> static bool track(T& var) {
        T initial = var;
        add([&var, initial] { var = initial; });
        return true;
    }
    static void add(std::function<void()> reset);
    static void resetAll();
};

} // namespace eng
