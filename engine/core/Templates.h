#pragma once
#include "engine/core/MathUtil.h"

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Object;

using TemplateBuilder = std::function<void(Object& root)>;

/// Templates by name. Process-wide: content registers them once.
class Templates {
  public:
    static void add(std::string name, TemplateBuilder builder);
    static bool has(std::string_view name);
    /// Builds "<name>(Clone)" in the running scene at a pose, optionally under a parent, and wakes it.
    /// Returns null (and logs) for an unknown name.
    static Object* spawn(std::string_view name, const Vec3& position = Vec3(0),
                         const Quat& rotation = Quat(1, 0, 0, 0), Object* parent = nullptr);
};

} // namespace eng
