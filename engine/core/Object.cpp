/*
 * Ties an object's components and active state to its scene, and delivers named messages to its
 * behaviours. A change of activity is found by comparing the state in the hierarchy before and
 * after, and only a real difference reaches the scene's wake or sleep. The upward and broadcast
 * sends gather weak references to their targets first, since the methods they call may change the
 * tree.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() {
    // Components go first to last, as before; a destructor that looks up a sibling sees only live ones.
    tearing_ = true;
    // The remembered pointers would outlive their components; with tearing_ set, getComponent
    // scans directly instead of filling the list again.
    lookup_.clear();
    for (auto& c : components_)
        c.reset();
}

void Object::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::errorf("Layer {} on '{}' is outside 0..31; kept {}", layer, name_, layer_);
        return;
    }
    layer_ = layer;
}

bool Object::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->object().active_) return false;
    return true;
}

void Object::setActive(bool on) {
    if (active_ == on) return;
    // Taken before the flag changes: under an inactive parent it is false both before and after,
    // so no hook runs.
    bool was = activeInHierarchy();
    active_ = on;
    onHierarchyActivityMayHaveChanged(was);
}

void Object::onHierarchyActivityMayHaveChanged(bool was) {
    bool now = activeInHierarchy();
    // While the scene is being built nothing wakes here; Scene::endBuild wakes the finished tree.
    if (was == now || destroying_ || scene_->building()) return;
    if (now)
        scene_->wake(*this);
    else
        scene_->sleep(*this);
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // A remembered null for this type may no longer be true.
    lookup_.clear();
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (!b || scene_->building() || !activeInHierarchy() || destroying_) return;
    // Set before the hook so that Scene::wake, if onCreate triggers it, does not create b a second
    // time.
    b->created_ = true;
    b->onCreate();
    Ref<Behaviour> alive(b);
    if (alive && b->enabled_ && !b->destroyed_ && activeInHierarchy()) scene_->enableNow(*b);
}

void Object::removeComponentNow(Component& c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == &c) {
            lookup_.clear();
            components_.erase(it);
            return;
        }
}

// Returns true only if some method accepted the argument; a misfit is logged and counts as no
// answer.
bool Object::deliver(Name method, const MsgArg& arg) {
    if (!activeInHierarchy() || destroying_) return false;
    bool any = false;
    // Receivers may add or remove components; walk a snapshot of references.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : components_)
        if (auto b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        if (!b) continue;
        if (auto inv = b->methods().find(method)) {
            if ((*inv)(*b, arg))
                any = true;
            else
                Log::errorf("Message '{}' to '{}': the argument does not fit the method", method.str(),
                            name_);
        }
    }
    return any;
}

void Object::reportNoReceiver(Name method) const {
    Log::errorf("SendMessage {} has no receiver on '{}'", method.str(), name_);
}

bool Object::sendMessage(const MethodName& method, const MsgArg& arg, SendOptions opt) {
    bool any = deliver(method.name(), arg);
    if (!any && opt == SendOptions::RequireReceiver) reportNoReceiver(method.name());
    return any;
}

bool Object::sendMessageUpwards(const MethodName& method, const MsgArg& arg, SendOptions opt) {
    bool any = false;
    std::vector<Ref<Object>> chain;
    for (Transform* t = &transform_; t; t = t->parent())
        chain.emplace_back(&t->object());
    // The loop goes on after an answer, so each object still alive in the chain is tried.
    for (auto& o : chain)
        if (o) any |= o->deliver(method.name(), arg);
    if (!any && opt == SendOptions::RequireReceiver) reportNoReceiver(method.name());
    return any;
}

bool Object::broadcastMessage(const MethodName& method, const MsgArg& arg, SendOptions opt) {
    bool any = false;
    std::vector<Ref<Object>> tree;
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        tree.emplace_back(o);
        auto& ch = o->transform_.children();
        // Children are pushed last to first so the first is popped next: with children A and B,
        // and A1 under A, the order is this, A, A1, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->object());
    }
    for (auto& o : tree)
        if (o) any |= o->deliver(method.name(), arg);
    if (!any && opt == SendOptions::RequireReceiver) reportNoReceiver(method.name());
    return any;
}

} // namespace eng
