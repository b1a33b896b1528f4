/*
 * Stores builders by name and turns one into a live object: spawn creates the root, lets the
 * builder fill it, poses it and only then ends the build.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, TemplateBuilder, std::less<>>& templateTable() {
    static std::map<std::string, TemplateBuilder, std::less<>> t;
    return t;
}
} // namespace

void Templates::add(std::string name, TemplateBuilder builder) {
    templateTable()[std::move(name)] = std::move(builder);
}
bool Templates::has(std::string_view name) { return templateTable().find(name) != templateTable().end(); }

Object* Templates::spawn(std::string_view name, const Vec3& position, const Quat& rotation, Object* parent) {
    auto it = templateTable().find(name);
    if (it == templateTable().end()) {
        Log::errorf("No template named '{}'", name);
        return nullptr;
    }
    Scene& s = Engine::get().scene();
    s.beginBuild();
    Object& root = s.createObject(std::string(name) + "(Clone)", parent);
    it->second(root);
    // Done before endBuild so components wake at their final place. The pose is in world space
    // even under a parent and replaces one set by the builder.
    root.transform().setPositionAndRotation(position, rotation);
    s.endBuild(&root);
    return &root;
}

} // namespace eng
