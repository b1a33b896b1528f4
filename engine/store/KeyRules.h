#pragma once
#include "engine/store/StoreFile.h"

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The declared type of store keys (and for integers the range they hold), and how a stored row reads under
/// them. Declarations last for the whole process; undeclared keys take any type and the full 32-bit range.
class KeyRules {
  public:
    struct Type {
        bool integer = true;
        int minValue = INT_MIN, maxValue = INT_MAX;
    };

    static void declare(std::string_view key, Type type);
    /// The key's declaration, or null.
    static const Type* find(std::string_view key);
    /// What the game may see of a stored row: empty when it reads as absent. When the row doesn't fit its key
    /// (other type, unreadable, outside the range or beyond 32 bits), `why` gets the log line that says so.
    static std::optional<StoreValue> judge(std::string_view key, const StoreRow& row, std::string& why);
};

} // namespace eng
