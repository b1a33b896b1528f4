#include "engine/core/Name.h"

#include <deque>
#include <unordered_map>

namespace eng {
namespace {
struct NameTable {
    std::deque<std::string> texts{std::string()};
    std::unordered_map<std::string_view, uint32_t> ids{{std::string_view(), 0u}};
};
NameTable& table() {
    static NameTable t;
    return t;
}
} // namespace

Name::Name(std::string_view text) {
    auto& t = table();
    if (auto it = t.ids.find(text); it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    id_ = uint32_t(t.texts.size());
    t.texts.emplace_back(text); // deque keeps earlier strings in place, so the views stay valid
    t.ids.emplace(t.texts.back(), id_);
}

const std::string& Name::str() const { return table().texts[id_]; }

} // namespace eng
