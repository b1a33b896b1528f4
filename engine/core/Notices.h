#pragma once
#include <string>
#include <string_view>

namespace eng {

/// Plain sentences the player must see while something stays wrong (progress not being saved, …).
/// Each source holds at most one notice; the screen shows them all until their source clears them.
class Notices {
  public:
    static void post(std::string_view source, std::string_view text);
    static void clear(std::string_view source);
    /// The notice of one source, empty when it has none.
    static std::string of(std::string_view source);
    /// Every notice, one per line, in the order they were first posted; empty when all is well.
    static const std::string& text();
};

} // namespace eng
