#pragma once
#include "engine/core/Name.h"

#include <string>
#include <string_view>

namespace eng {

/// The name of a method answered by name (messages, scheduled calls, animation events). Declare each
/// once as a constant beside the class whose method table answers it, and use that constant at the
/// table and at every call: a misspelt constant fails to compile where a misspelt text would only
/// miss at run time. The constructor is explicit, so a bare text is never taken for one.
class MethodName {
  public:
    explicit MethodName(std::string_view text) : name_(text) {}

    Name name() const { return name_; }
    const std::string& str() const { return name_.str(); }
    bool empty() const { return name_.empty(); }
    friend bool operator==(const MethodName& a, const MethodName& b) { return a.name_ == b.name_; }

  private:
    Name name_;
};

} // namespace eng
