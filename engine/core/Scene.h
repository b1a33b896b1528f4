#pragma once
#include "engine/core/Object.h"
#include "engine/core/System.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

/// The frame, physics-step, late-frame and GUI dispatch lists. Safe to change while walked: removal
/// leaves a hole that is compacted at the end of the frame, additions go to the end.
class FrameLists {
  public:
    enum Hook { Frame, Physics, Late, Gui, Count };
    void add(Behaviour& b);
    void remove(Behaviour& b);
    void dispatch(Hook h);
    void compact();
    size_t size(Hook h) const { return lists_[h].size(); }

  private:
    template <Hook H> void walk();
    std::vector<Behaviour*> lists_[Count];
    // Entries below this index have had their first call and override the hook, so they stay listed.
    size_t settled_[Count] = {};
    bool holes_ = false;
};

/// One loaded scene: it owns its objects and its per-scene systems.
class Scene {
  public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    /// A new active object at the origin, optionally under a parent (local pose identity).
    Object& createObject(std::string name, Object* parent = nullptr);
    /// Destroys at the end of this frame, or after `delay` seconds of game time.
    void destroy(Object& o, float delay = 0.f);
    /// Removes a component at the end of this frame.
    void destroy(Component& c);
    /// Destroys now. Never call it on an object whose hook is running.
    void destroyImmediate(Object& o);

    /// Active objects only, like a player would find them.
    Object* find(std::string_view name) const;
    Object* findWithTag(Name tag) const;
    std::vector<Object*> findAllWithTag(Name tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->isDestroying() && (includeInactive || o->activeInHierarchy()))
                if (auto p = o->getComponent<T>()) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->isDestroying() && (includeInactive || o->activeInHierarchy()))
                for (auto* p : o->getComponents<T>())
                    out.push_back(p);
        return out;
    }
    std::vector<Object*> roots() const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    /// The scene's system of type T, created on first use.
    template <class T> T& system() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this));
        systemIndex_[typeid(T)] = systems_.size() - 1;
        return static_cast<T&>(*systems_.back());
    }
    template <class T> T* findSystem() const {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    /// While building, new components wait; endBuild wakes everything built.
    void beginBuild() { ++building_; }
    void endBuild(Object* root = nullptr);
    bool building() const { return building_ > 0; }

    // Engine internals: lifecycle and frame work.
    void wake(Object& o);  // create and enable what is active and not yet awake
    void sleep(Object& o); // disable what was live
    void enableNow(Behaviour& b);
    void disableNow(Behaviour& b);
    void flushStarts();
    void flushDestroyed();
    FrameLists& lists() { return lists_; }
    void destroyAll();

  private:
    friend class Object;
    void destroyTree(Object& o);
    void destroyTrees(const std::vector<Object*>& roots);
    void collectTree(Object& o, std::vector<Object*>& out);
    void retireComponent(Component& c);

    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentQueue_;
    std::vector<Ref<Behaviour>> startQueue_;
    FrameLists lists_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, size_t> systemIndex_;
    int building_ = 0;
    bool tearingDown_ = false;
};

} // namespace eng
