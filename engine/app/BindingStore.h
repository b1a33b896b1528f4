#pragma once
#include "engine/core/Name.h"
#include "engine/input/Key.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Keeps the player's button rebindings in the preference store: one text row per rebound button, named
/// prefix + the button's name, holding its keys ("MouseLeft,MouseMiddle"). An empty row means the default.
class BindingStore {
  public:
    explicit BindingStore(std::string prefix) : prefix_(std::move(prefix)) {}

    /// The row that holds a button's keys.
    std::string keyFor(Name button) const;
    /// Binds the button to one key and stores it. Returns the other buttons that share the key (shown to
    /// the player as conflicts); empty and nothing stored for an unknown button or Key::None.
    std::vector<Name> rebind(Name button, Key key) const;
    /// Applies every stored row to the bindings. A damaged row (unknown key names) is logged and left at
    /// the default. Returns the number of buttons rebound.
    int load() const;
    /// Puts the default bindings back and clears every stored row.
    void reset() const;

  private:
    std::string prefix_;
};

} // namespace eng
