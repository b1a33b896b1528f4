#include "engine/core/Handle.h"

namespace eng {

HandleTable& HandleTable::instance() {
    // Never freed: references may be read while other statics are torn down at exit.
    static HandleTable* t = new HandleTable;
    return *t;
}

uint32_t HandleTable::acquire(Tracked* p, uint32_t& generation) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].ptr = p;
    generation = slots_[index].generation;
    return index;
}

void HandleTable::release(uint32_t index) {
    Slot& s = slots_[index];
    s.ptr = nullptr;
    if (++s.generation == 0) s.generation = 1; // generation 0 marks an empty Ref
    free_.push_back(index);
}

} // namespace eng
