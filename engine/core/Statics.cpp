/*
 * Runs reset callbacks in the order they were added, from a list built on first use so static
 * initializers can register.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
} // namespace

void Statics::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }
void Statics::resetAll() {
    for (auto& r : resets())
        r();
}

} // namespace eng
