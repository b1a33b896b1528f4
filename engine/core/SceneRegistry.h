#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Scene;
class Object;

using SceneBuilder = std::function<void(Scene&)>;

/// Scenes by build index and name. Process-wide: content registers them once.
class SceneRegistry {
  public:
    static void add(int buildIndex, std::string name, SceneBuilder builder);
    static bool has(int buildIndex);
    static int indexOf(std::string_view name); // -1 when unknown
    static std::string nameOf(int buildIndex);
    static const SceneBuilder* builder(int buildIndex);
    static int count();
};

} // namespace eng
