#pragma once
#include <functional>
#include <vector>

namespace eng {

/// A list of handlers called in the order they were added. Handlers may add or remove handlers while it runs;
/// the change applies from the next invoke.
template <class... Args> class UIEvent {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; the id removes it again.
    int add(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->id == id) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }
    void invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

} // namespace eng
