#pragma once
#include "engine/core/Handle.h"

#include <algorithm>
#include <vector>

namespace eng {

/// Adds `item` to a list of weak references unless it is already there.
template <class T> void addUnique(std::vector<Ref<T>>& list, T& item) {
    for (auto& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}

/// Removes `item` from a list of weak references, and any entries whose target is gone.
template <class T> void removeItem(std::vector<Ref<T>>& list, T& item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == &item; }),
        list.end());
}

} // namespace eng
