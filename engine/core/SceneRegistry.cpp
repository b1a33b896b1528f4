/*
 * Keeps scene names and builders in one process-wide map ordered by build index, which all the
 * functions here share. Name lookups walk it in that order, so a duplicated name resolves to its
 * lowest index.
 */
#include "engine/core/SceneRegistry.h"

#include <map>

namespace eng {

namespace {
struct SceneEntry {
    std::string name;
    SceneBuilder builder;
};
std::map<int, SceneEntry>& sceneTable() {
    static std::map<int, SceneEntry> t;
    return t;
}
} // namespace

void SceneRegistry::add(int buildIndex, std::string name, SceneBuilder builder) {
    // Adding an index again replaces both its name and its builder.
    sceneTable()[buildIndex] = {std::move(name), std::move(builder)};
}
bool SceneRegistry::has(int i) { return sceneTable().count(i) > 0; }
int SceneRegistry::indexOf(std::string_view name) {
    for (auto& [i, e] : sceneTable())
        if (e.name == name) return i;
    return -1;
}
std::string SceneRegistry::nameOf(int i) {
    auto it = sceneTable().find(i);
    return it == sceneTable().end() ? std::string() : it->second.name;
}
// The pointer refers into a map node, so adding other indices leaves it valid.
const SceneBuilder* SceneRegistry::builder(int i) {
    auto it = sceneTable().find(i);
    return it == sceneTable().end() ? nullptr : &it->second.builder;
}
int SceneRegistry::count() { return int(sceneTable().size()); }

} // namespace eng
