#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Scene;

/// A scene object: name, tag, layer, active flag, one transform and its components. Owned by its scene.
class Object : public Tracked {
  public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_.str(); }
    Name tagName() const { return tag_; }
    void setTag(Name t) { tag_ = t; }
    bool compareTag(Name t) const { return tag_ == t; }
    int layer() const { return layer_; }
    /// Layers run 0..31; others are refused with a log line.
    void setLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    /// True once destruction has been asked for; such an object is about to go.
    bool isDestroying() const { return destroying_; }

    template <class T, class... A> T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived from it). Answers are remembered until the object's
    /// components change, so per-frame look-ups cost a short scan instead of casts.
    template <class T> T* getComponent() const {
        const std::type_info* key = &typeid(T);
        if (tearing_) { // the object is being freed: no remembering
            for (auto& c : components_)
                if (auto p = dynamic_cast<T*>(c.get())) return p;
            return nullptr;
        }
        for (const auto& m : lookup_)
            if (m.type == key) return static_cast<T*>(m.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) {
                found = p;
                break;
            }
        lookup_.push_back({key, static_cast<void*>(found)});
        return found;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// This object first, then its children depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto p = getComponent<T>()) return p;
        for (Transform* c : transform_.children())
            if (auto p = c->object().getComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object first, then its parents upwards.
    template <class T> T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const Object& o = t->object();
            if (!includeInactive && !o.activeInHierarchy()) continue;
            if (auto p = o.getComponent<T>()) return p;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named method on every behaviour of this object. Returns whether any answered.
    bool sendMessage(const MethodName& method, const MsgArg& arg = {},
                     SendOptions opt = SendOptions::DontRequireReceiver);
    /// The same, on this object and then each of its parents.
    bool sendMessageUpwards(const MethodName& method, const MsgArg& arg = {},
                            SendOptions opt = SendOptions::DontRequireReceiver);
    /// The same, on this object and then all its children, depth first.
    bool broadcastMessage(const MethodName& method, const MsgArg& arg = {},
                          SendOptions opt = SendOptions::DontRequireReceiver);

    // Engine internals.
    void onHierarchyActivityMayHaveChanged(bool wasActiveInHierarchy);
    void removeComponentNow(Component& c);

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    bool deliver(Name method, const MsgArg& arg);
    void reportNoReceiver(Name method) const;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (Transform* c : transform_.children())
            c->object().collectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    Name tag_{"Untagged"};
    int layer_ = 0;
    bool active_ = true;
    bool destroying_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const std::type_info* type;
        void* found; // a T* for that type, or null
    };
    mutable std::vector<Lookup> lookup_;
    bool tearing_ = false;
};

template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool i) const {
    return object_->getComponentInChildren<T>(i);
}
template <class T> T* Component::getComponentInParent(bool i) const {
    return object_->getComponentInParent<T>(i);
}

} // namespace eng
