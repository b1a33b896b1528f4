#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

/// An interned string: equal texts share one id, so comparisons and table look-ups are integer work.
class Name {
  public:
    Name() = default;
    Name(std::string_view text);
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    const std::string& str() const;
    uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    friend bool operator==(Name a, Name b) { return a.id_ == b.id_; }
    friend bool operator<(Name a, Name b) { return a.id_ < b.id_; }

  private:
    uint32_t id_ = 0; // 0 is the empty text
};

} // namespace eng
