#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Tracked;

/// Slot table behind every weak reference: an index plus a generation that changes when the slot is freed.
class HandleTable {
  public:
    struct Slot {
        Tracked* ptr = nullptr;
        uint32_t generation = 1;
    };
    static HandleTable& instance();
    uint32_t acquire(Tracked* p, uint32_t& generation);
    void release(uint32_t index);
    Tracked* resolve(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }

  private:
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

/// Base of everything a Ref can point at (objects and components).
class Tracked {
  public:
    Tracked() { index_ = HandleTable::instance().acquire(this, generation_); }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { HandleTable::instance().release(index_); }
    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// A weak reference: reads null once its target is destroyed. Test before each use.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            index_ = p->handleIndex();
            generation_ = p->handleGeneration();
        }
    }
    Ref(T& p) : Ref(&p) {}
    /// Only where a pointer would convert (a derived class's reference to its base); see refCast.
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(HandleTable::instance().resolve(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// A checked downcast: a reference to the same object when it is a T, else null (also when `from` is).
template <class T, class U> Ref<T> refCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.get()));
}

} // namespace eng
