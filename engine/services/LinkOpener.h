#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// Opens a web or store address through the platform (the desktop's browser through SDL).
/// Headless runs and tests never leave the game: they only log the address.
class LinkOpener {
  public:
    using Handler = std::function<bool(std::string_view url)>;

    /// True when the address was handed on. An empty address logs and does nothing.
    static bool open(std::string_view url);
    /// Replaces how addresses are opened (null restores the platform's way).
    static void setHandler(Handler h);
    /// Only log addresses, never hand them to the platform (headless runs).
    static void setLogOnly(bool on);
};

} // namespace eng
