#pragma once
#include "engine/core/MethodName.h"
#include "engine/core/Name.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Behaviour;
class Object;

/// The one argument a named message or scheduled call may carry.
using MsgArg = std::variant<std::monostate, float, int, bool, std::string, Object*>;

enum class SendOptions { DontRequireReceiver, RequireReceiver };

/// A class's methods callable by name. Built once per class; look-ups compare interned ids.
class MethodTable {
  public:
    using Invoker = std::function<bool(Behaviour&, const MsgArg&)>; // false when the argument doesn't fit

    MethodTable() = default;
    explicit MethodTable(const MethodTable* base) : base_(base) {}

    template <class T> MethodTable& add(const MethodName& name, void (T::*fn)()) {
        entries_.push_back({name.name(), [fn](Behaviour& b, const MsgArg&) {
                                (static_cast<T&>(b).*fn)();
                                return true;
                            }});
        return *this;
    }
    template <class T, class A> MethodTable& add(const MethodName& name, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        entries_.push_back({name.name(), [fn](Behaviour& b, const MsgArg& a) {
                                Arg v{};
                                if (!convert(a, v)) return false;
                                (static_cast<T&>(b).*fn)(v);
                                return true;
                            }});
        return *this;
    }

    /// The invoker for a name, looking in base tables too; null when the class has no such method.
    const Invoker* find(Name name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e.invoke;
        return base_ ? base_->find(name) : nullptr;
    }

    template <class Arg> static bool convert(const MsgArg& a, Arg& out) {
        if (auto p = std::get_if<Arg>(&a)) {
            out = *p;
            return true;
        }
        if constexpr (std::is_same_v<Arg, float>) {
            if (auto i = std::get_if<int>(&a)) {
                out = float(*i);
                return true;
            }
        }
        if constexpr (std::is_same_v<Arg, int>) {
            if (auto f = std::get_if<float>(&a)) {
                // Truncates like a cast; NaN and floats past the int range (undefined to cast) don't fit.
                if (!(*f > -2147483904.f && *f < 2147483648.f)) return false;
                out = int(*f);
                return true;
            }
        }
        return std::holds_alternative<std::monostate>(a); // no argument: the parameter's default value
    }

  private:
    struct Entry {
        Name name;
        Invoker invoke;
    };
    const MethodTable* base_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace eng
