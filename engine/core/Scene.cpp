#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <unordered_set>

namespace eng {

// ---- FrameLists ----

namespace {
constexpr uint8_t kSkipBit[FrameLists::Count] = {1, 2, 4, 8};
}

void FrameLists::add(Behaviour& b) {
    for (int h = 0; h < Count; ++h) {
        if ((b.skip_ & kSkipBit[h]) || b.listIndex_[h] >= 0) continue;
        b.listIndex_[h] = int(lists_[h].size());
        lists_[h].push_back(&b);
    }
}

void FrameLists::remove(Behaviour& b) {
    for (int h = 0; h < Count; ++h) {
        if (b.listIndex_[h] < 0) continue;
        lists_[h][size_t(b.listIndex_[h])] = nullptr;
        b.listIndex_[h] = -1;
        holes_ = true;
    }
}

namespace {
template <FrameLists::Hook H> inline void callHook(Behaviour& b) {
    if constexpr (H == FrameLists::Frame) b.onFrame();
    if constexpr (H == FrameLists::Physics) b.onPhysicsStep();
    if constexpr (H == FrameLists::Late) b.onLateFrame();
    if constexpr (H == FrameLists::Gui) b.onGui();
}
} // namespace

// One loop per hook, so the hot loop is a plain virtual call. Indices are re-read after every call: a hook
// may add (the vector may move) or remove behaviours (their slot goes null).
template <FrameLists::Hook H> void FrameLists::walk() {
    std::vector<Behaviour*>& list = lists_[H];
    const size_t n = list.size(); // behaviours added during the walk wait for the next one
    size_t i = 0;
    // Settled behaviours are known to override the hook: nothing to check after the call, and b is not
    // touched again even if its hook destroyed it.
    for (const size_t settled = std::min(settled_[H], n); i < settled; ++i)
        if (Behaviour* b = list[i]) callHook<H>(*b);
    // Newcomers: a class that doesn't override the hook leaves the list after this first call.
    for (; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        callHook<H>(*b);
        // The hook may have removed b (disabled or destroyed it); only touch it if it is still listed.
        if (list[i] == b && (b->skip_ & kSkipBit[H])) {
            list[i] = nullptr;
            b->listIndex_[H] = -1;
            holes_ = true;
        }
    }
    settled_[H] = std::max(settled_[H], n);
}

void FrameLists::dispatch(Hook h) {
    switch (h) {
    case Frame:
        walk<Frame>();
        break;
    case Physics:
        walk<Physics>();
        break;
    case Late:
        walk<Late>();
        break;
    case Gui:
        walk<Gui>();
        break;
    default:
        break;
    }
}

void FrameLists::compact() {
    if (!holes_) return;
    for (int h = 0; h < Count; ++h) {
        auto& list = lists_[h];
        size_t w = 0, settled = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Behaviour* b = list[r];
            if (!b) continue;
            if (r < settled_[h]) ++settled; // order is kept, so the settled ones stay in front
            b->listIndex_[h] = int(w);
            list[w++] = b;
        }
        list.resize(w);
        settled_[h] = settled;
    }
    holes_ = false;
}

// ---- Scene ----

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    destroyAll();
    systems_.clear();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *o;
    objects_.push_back(std::move(o));
    if (parent) {
        ref.transform().setParent(&parent->transform(), false);
    }
    return ref;
}

void Scene::destroy(Object& o, float delay) {
    if (o.isDestroying()) return;
    if (delay > 0.f) {
        Engine::get().calls().destroyLater(o, delay);
        return;
    }
    std::vector<Object*> tree;
    collectTree(o, tree);
    for (Object* t : tree)
        t->destroying_ = true;
    destroyQueue_.emplace_back(&o);
}

void Scene::destroy(Component& c) { componentQueue_.emplace_back(&c); }

void Scene::destroyImmediate(Object& o) { destroyTree(o); }

void Scene::collectTree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (size_t i = out.size() - 1; i < out.size(); ++i)
        for (Transform* c : out[i]->transform().children())
            out.push_back(&c->object());
}

void Scene::retireComponent(Component& c) {
    if (auto b = dynamic_cast<Behaviour*>(&c)) {
        if (b->destroyed_) return;
        disableNow(*b);
        b->destroyed_ = true;
        Engine::get().routines().stopAll(*b);
        Engine::get().calls().cancelAll(*b);
        if (b->created_) b->onDestroy();
        Engine::get().routines().stopAll(*b); // onDestroy may not start new ones, but be sure
    }
}

void Scene::destroyTree(Object& root) { destroyTrees({&root}); }

namespace {
// Identity that survives the address being reused by a new object while hooks run.
uint64_t identity(const Object& o) { return uint64_t(o.handleIndex()) << 32 | o.handleGeneration(); }
} // namespace

// Runs the disable and destroy hooks of everything under `roots`, then frees it. Hooks may hang new objects
// under a dying one or move a dying one elsewhere: whatever is under a dying object once the hooks are done
// dies too, and every dying object is unhooked from its parent before anything is freed.
void Scene::destroyTrees(const std::vector<Object*>& roots) {
    std::vector<Ref<Object>> doomed;
    std::unordered_set<uint64_t> isDoomed;
    auto take = [&](Object& top) {
        std::vector<Object*> tree;
        collectTree(top, tree);
        for (Object* o : tree)
            if (isDoomed.insert(identity(*o)).second) {
                o->destroying_ = true;
                doomed.emplace_back(o);
            }
    };
    for (Object* r : roots)
        take(*r);

    for (size_t done = 0; done < doomed.size();) {
        const size_t end = doomed.size();
        // Disable everything first (children after parents, as deactivation does), then the destroy hooks.
        // Hooks may add or remove components, so each pass walks references taken before it.
        for (size_t i = done; i < end; ++i)
            if (Object* o = doomed[i].get()) {
                std::vector<Ref<Behaviour>> bs;
                for (auto& c : o->components())
                    if (auto b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
                for (auto& b : bs)
                    if (Behaviour* live = b.get()) disableNow(*live);
            }
        for (size_t i = done; i < end; ++i)
            if (Object* o = doomed[i].get()) {
                std::vector<Ref<Component>> cs(o->components().size());
                for (size_t k = 0; k < cs.size(); ++k)
                    cs[k] = o->components()[k].get();
                for (auto& c : cs)
                    if (Component* still = c.get()) retireComponent(*still);
            }
        done = end;
        for (size_t i = 0; i < doomed.size(); ++i)
            if (Object* o = doomed[i].get())
                for (Transform* c : o->transform().children())
                    if (!isDoomed.count(identity(c->object()))) take(c->object());
    }

    for (auto& r : doomed)
        if (Object* o = r.get()) o->transform().setParent(nullptr, false);
    // Take them out of the scene first, free them after, so the scene is whole while destructors run.
    std::vector<std::unique_ptr<Object>> dead;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (objects_[r]->isDestroying() && isDoomed.count(identity(*objects_[r]))) {
            dead.push_back(std::move(objects_[r]));
            continue;
        }
        if (w != r) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
    dead.clear();
}

Object* Scene::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        size_t slash = name.find('/');
        Object* root = find(name.substr(0, slash));
        if (!root) return nullptr;
        Transform* t = root->transform().find(name.substr(slash + 1));
        return t && t->object().activeInHierarchy() ? &t->object() : nullptr;
    }
    for (auto& o : objects_)
        if (o && !o->isDestroying() && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

Object* Scene::findWithTag(Name tag) const {
    for (auto& o : objects_)
        if (o && !o->isDestroying() && o->compareTag(tag) && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(Name tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o && !o->isDestroying() && o->compareTag(tag) && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::endBuild(Object* root) {
    if (--building_ > 0) return;
    if (root) {
        if (root->activeInHierarchy()) wake(*root);
        return;
    }
    for (Object* r : roots())
        if (r->activeInHierarchy()) wake(*r);
}

void Scene::wake(Object& o) {
    std::vector<Object*> tree;
    // Only the active part of the tree wakes; inactive branches wait for their own activation.
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        if (!x->activeSelf()) continue;
        tree.push_back(x);
        auto& ch = x->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->object());
    }
    std::vector<Ref<Object>> refs(tree.begin(), tree.end());
    for (auto& r : refs) {
        Object* x = r.get();
        if (!x || x->isDestroying() || !x->activeInHierarchy()) continue;
        std::vector<Ref<Behaviour>> bs;
        for (auto& c : x->components())
            if (auto b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
        for (auto& br : bs) {
            Behaviour* b = br.get();
            if (!b || b->destroyed_) continue;
            // An earlier create hook may have deactivated the object: the rest wait for its next activation.
            Object* owner = r.get();
            if (!owner || !owner->activeInHierarchy() || owner->isDestroying()) break;
            if (!b->created_) {
                b->created_ = true;
                b->onCreate();
            }
            b = br.get();
            if (b && b->enabled_ && !b->live_ && !b->destroyed_ && b->object().activeInHierarchy())
                enableNow(*b);
        }
    }
}

void Scene::sleep(Object& o) {
    std::vector<Object*> tree;
    collectTree(o, tree);
    std::vector<Ref<Object>> refs(tree.begin(), tree.end());
    for (auto& r : refs) {
        Object* x = r.get();
        if (!x) continue;
        std::vector<Ref<Behaviour>> bs;
        for (auto& c : x->components())
            if (auto b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
        for (auto& br : bs)
            if (Behaviour* b = br.get()) {
                disableNow(*b);
                // Deactivation stops routines; scheduled calls keep their time.
                Engine::get().routines().stopAll(*b);
            }
    }
}

void Scene::enableNow(Behaviour& b) {
    if (b.live_ || b.destroyed_) return;
    b.live_ = true;
    b.onEnable();
    if (!b.live_) return;
    if (!b.started_) {
        if (!b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
    } else {
        lists_.add(b);
    }
}

void Scene::disableNow(Behaviour& b) {
    if (!b.live_) return;
    b.live_ = false;
    lists_.remove(b);
    b.onDisable();
}

void Scene::flushStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        b->startQueued_ = false;
        if (!b->live_ || b->started_ || b->destroyed_) continue;
        b->started_ = true;
        b->onStart();
        if (Ref<Behaviour>(startQueue_[i]) && b->live_) lists_.add(*b);
    }
    startQueue_.clear();
}

void Scene::flushDestroyed() {
    while (!destroyQueue_.empty() || !componentQueue_.empty()) {
        auto comps = std::move(componentQueue_);
        componentQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) {
                retireComponent(*c);
                if (Component* still = r.get()) still->object().removeComponentNow(*still);
            }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) destroyTree(*o);
    }
    lists_.compact();
}

void Scene::destroyAll() {
    if (tearingDown_) return;
    tearingDown_ = true;
    // Destroy hooks may make new objects at the root; give those their hooks too, a few rounds at most.
    for (int round = 0; round < 3 && !objects_.empty(); ++round)
        destroyTrees(roots());
    objects_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    componentQueue_.clear();
}

} // namespace eng
