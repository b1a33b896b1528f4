#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

namespace eng {

namespace {
Engine* g_engine = nullptr;

struct SceneEntry {
    std::string name;
    SceneBuilder builder;
};
std::map<int, SceneEntry>& sceneTable() {
    static std::map<int, SceneEntry> t;
    return t;
}
std::map<std::string, TemplateBuilder, std::less<>>& templateTable() {
    static std::map<std::string, TemplateBuilder, std::less<>> t;
    return t;
}
} // namespace

// ---- Time ----

TimeState& Time::state() { return Engine::get().time(); }
float Time::time() { return float(state().time); }
float Time::unscaledTime() { return float(state().unscaledTime); }
float Time::deltaTime() { return state().inPhysicsStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) {
    if (!std::isfinite(s) || s < 0.f) {
        Log::errorf("Time scale {} refused; it stays {}", s, state().timeScale);
        return;
    }
    state().timeScale = std::min(s, 100.f);
}
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Step length {} refused; it stays {}", s, state().fixedDeltaTime);
        return;
    }
    state().fixedDeltaTime = std::max(s, 0.0001f);
}
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Maximum frame time {} refused; it stays {}", s, state().maximumDeltaTime);
        return;
    }
    state().maximumDeltaTime = std::max(s, 0.0001f);
}
float Time::timeSinceLevelLoad() { return float(state().time - state().sceneStartTime); }
long Time::frameCount() { return state().frameCount; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps > 0 ? std::min(fps, 1000) : -1; }
bool Time::inPhysicsStep() { return state().inPhysicsStep; }

// ---- Routines ----

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineWait* w = h.promise().wait;
    Engine& e = Engine::get();
    w->current = h;
    w->kind = kind;
    w->frame = kind == WaitKind::PhysicsStep ? e.routines().physicsStepCount() : e.time().frameCount;
    double s = seconds;
    if (std::isnan(s)) {
        // A NaN wait would never end; it waits for the next frame instead.
        Log::errorf("Routine wait of nan seconds; waiting for the next frame instead");
        s = 0;
    }
    if (kind == WaitKind::GameSeconds) w->until = e.time().time + s;
    if (kind == WaitKind::RealSeconds) w->until = e.time().unscaledTime + s;
}

RoutineRunner::~RoutineRunner() { clear(); }

RoutineId RoutineRunner::start(Behaviour& owner, Routine r, std::string name) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = &owner;
    e->ownerPtr = &owner;
    e->name = std::move(name);
    e->root = r.release();
    e->root.promise().wait = &e->wait;
    e->wait.current = e->root;
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    RoutineId id = ref.id;
    run(ref); // a routine runs at once up to its first wait
    return id;
}

void RoutineRunner::run(Entry& e) {
    if (e.stopped || e.running) return;
    e.running = true;
    ++depth_;
    e.wait.kind = WaitKind::None;
    e.wait.current.resume();
    --depth_;
    e.running = false;
    if (e.root.done() || e.stopped) kill(e);
}

void RoutineRunner::kill(Entry& e) {
    e.stopped = true;
    if (e.running) return; // destroyed once it suspends
    if (e.root) {
        auto h = e.root;
        e.root = {};
        h.destroy();
    }
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) kill(*e);
}

void RoutineRunner::stop(const Behaviour& owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->ownerPtr == &owner && e->name == name && !e->stopped) kill(*e);
}

void RoutineRunner::stopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e->ownerPtr == &owner && !e->stopped) kill(*e);
}

bool RoutineRunner::running(RoutineId id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->stopped;
    return false;
}

size_t RoutineRunner::count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->stopped ? 0 : 1;
    return n;
}

void RoutineRunner::resume(WaitKind kind) {
    const TimeState& t = Engine::get().time();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.wait.kind != kind) continue;
        if (!e.owner) { // owner gone without telling us
            kill(e);
            continue;
        }
        bool due = false;
        switch (kind) {
        case WaitKind::NextFrame: due = t.frameCount > e.wait.frame; break;
        case WaitKind::GameSeconds: due = t.frameCount > e.wait.frame && t.time >= e.wait.until; break;
        case WaitKind::RealSeconds: due = t.frameCount > e.wait.frame && t.unscaledTime >= e.wait.until; break;
        case WaitKind::EndOfFrame: due = true; break;
        case WaitKind::PhysicsStep: due = steps_ > e.wait.frame; break;
        case WaitKind::None: break;
        }
        if (due) run(e);
    }
    if (depth_ == 0) compact();
}

void RoutineRunner::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; }),
                   entries_.end());
}

void RoutineRunner::clear() {
    for (auto& e : entries_) kill(*e);
    entries_.clear();
}

// ---- Scheduled calls ----

void CallScheduler::schedule(Behaviour& owner, Name method, float delay, float period) {
    if (!owner.methods().find(method)) {
        Log::errorf("Trying to schedule method '{}' on '{}': no such method", method.str(), owner.object().name());
        return;
    }
    double now = Engine::get().time().time;
    calls_.push_back({&owner, &owner, method, now + std::max(0.f, delay), period > 0.f ? std::max(period, 0.0001f) : 0.f});
}

void CallScheduler::cancel(const Behaviour& owner, Name method) {
    for (auto& c : calls_)
        if (c.ownerPtr == &owner && c.method == method) c.cancelled = true;
}

void CallScheduler::cancelAll(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.ownerPtr == &owner) c.cancelled = true;
}

bool CallScheduler::pending(const Behaviour& owner, Name method) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.ownerPtr == &owner && c.method == method && c.owner) return true;
    return false;
}

bool CallScheduler::pending(const Behaviour& owner) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.ownerPtr == &owner && c.owner) return true;
    return false;
}

void CallScheduler::destroyLater(Object& o, float delay) { kills_.push_back({&o, Engine::get().time().time + delay}); }

void CallScheduler::runDue() {
    double now = Engine::get().time().time;
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].due > now) continue;
        Behaviour* b = calls_[i].owner.get();
        if (!b) {
            calls_[i].cancelled = true;
            continue;
        }
        Name method = calls_[i].method;
        if (calls_[i].period > 0.f)
            calls_[i].due += calls_[i].period;
        else
            calls_[i].cancelled = true;
        if (auto inv = b->methods().find(method)) (*inv)(*b, MsgArg{}); // may push to calls_
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
    for (size_t i = 0; i < kills_.size(); ++i) {
        if (kills_[i].due > now) continue;
        if (Object* o = kills_[i].target.get()) o->scene().destroy(*o);
        kills_[i].target = nullptr;
    }
    kills_.erase(std::remove_if(kills_.begin(), kills_.end(), [](const Kill& k) { return !k.target; }), kills_.end());
}

void CallScheduler::clear() {
    calls_.clear();
    kills_.clear();
}

// ---- Registries ----

void SceneRegistry::add(int buildIndex, std::string name, SceneBuilder builder) {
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
const SceneBuilder* SceneRegistry::builder(int i) {
    auto it = sceneTable().find(i);
    return it == sceneTable().end() ? nullptr : &it->second.builder;
}
int SceneRegistry::count() { return int(sceneTable().size()); }

void Templates::add(std::string name, TemplateBuilder builder) { templateTable()[std::move(name)] = std::move(builder); }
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
    root.transform().setPositionAndRotation(position, rotation);
    s.endBuild(&root);
    return &root;
}

// ---- Engine ----

Engine::Engine() {
    assert(!g_engine && "only one Engine may run at a time");
    g_engine = this;
    scene_ = std::make_unique<Scene>(-1, "Empty");
}

Engine::~Engine() {
    scene_->destroyAll();
    routines_.clear();
    calls_.clear();
    scene_.reset();
    systems_.clear();
    g_engine = nullptr;
}

Engine& Engine::get() {
    assert(g_engine && "no Engine is running");
    return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

bool Engine::loadScene(int buildIndex) {
    if (!SceneRegistry::has(buildIndex)) {
        Log::errorf("Scene with build index {} couldn't be loaded: it is not registered", buildIndex);
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

bool Engine::loadScene(std::string_view name) {
    int i = SceneRegistry::indexOf(name);
    if (i < 0) {
        Log::errorf("Scene '{}' couldn't be loaded: it is not registered", name);
        return false;
    }
    pendingScene_ = i;
    return true;
}

bool Engine::loadSceneNow(int buildIndex) {
    if (!SceneRegistry::has(buildIndex)) {
        Log::errorf("Scene with build index {} couldn't be loaded: it is not registered", buildIndex);
        return false;
    }
    switchScene(buildIndex);
    return true;
}

Scene& Engine::resetScene(std::string name) {
    scene_->destroyAll();
    routines_.clear();
    calls_.clear();
    scene_ = std::make_unique<Scene>(-1, std::move(name));
    time_.sceneStartTime = time_.time;
    physicsAccumulator_ = 0;
    return *scene_;
}

void Engine::switchScene(int buildIndex) {
    pendingScene_ = -1;
    scene_->destroyAll();
    scene_.reset(); // the old scene's systems go before the new scene's are made
    scene_ = std::make_unique<Scene>(buildIndex, SceneRegistry::nameOf(buildIndex));
    time_.sceneStartTime = time_.time;
    physicsAccumulator_ = 0;
    scene_->beginBuild();
    (*SceneRegistry::builder(buildIndex))(*scene_);
    scene_->endBuild();
}

void Engine::physicsSteps() {
    physicsAccumulator_ += time_.deltaTime;
    // Enough steps for this frame's game time, which the maximum frame time bounds, so a tiny step length
    // can't run away. Above time scale 1 a frame holds more game time than the unscaled cap.
    const float frameGameTime = std::max(time_.maximumDeltaTime, time_.deltaTime);
    int budget = int(std::ceil(frameGameTime / time_.fixedDeltaTime)) + 1;
    while (physicsAccumulator_ >= time_.fixedDeltaTime && budget-- > 0) {
        float dt = time_.fixedDeltaTime; // a step may change the length; this step keeps its own
        physicsAccumulator_ -= dt;
        time_.inPhysicsStep = true;
        scene_->lists().dispatch(FrameLists::Physics);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(dt);
        for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->physicsStep(dt);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsEvents();
        for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->physicsEvents();
        routines_.countPhysicsStep();
        routines_.resume(WaitKind::PhysicsStep);
        time_.inPhysicsStep = false;
        scene_->flushStarts();
    }
    if (physicsAccumulator_ >= time_.fixedDeltaTime) physicsAccumulator_ = 0; // out of budget: drop the backlog
}

// The frame, in order:
//   1. input  2. physics steps (onPhysicsStep, simulation, contact hooks, step routines)
//   3. onFrame  4. due scheduled calls, then next-frame and timed routines  5. onLateFrame
//   6. animation, particles, sound  7. render  8. GUI pass  9. end-of-frame routines
//   10. deferred destruction, then scene loading
void Engine::frame(float realSeconds) {
    assert(!inFrame_);
    inFrame_ = true;
    if (!std::isfinite(realSeconds) || realSeconds < 0.f) realSeconds = 0.f;
    time_.unscaledDeltaTime = std::min(realSeconds, time_.maximumDeltaTime);
    time_.unscaledTime += realSeconds;
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->beginFrame();
    scene_->flushStarts();

    physicsSteps();

    scene_->flushStarts();
    scene_->lists().dispatch(FrameLists::Frame);

    calls_.runDue();
    routines_.resume(WaitKind::NextFrame);
    routines_.resume(WaitKind::GameSeconds);
    routines_.resume(WaitKind::RealSeconds);

    scene_->lists().dispatch(FrameLists::Late);

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->animate(time_.deltaTime);
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->animate(time_.deltaTime);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->particles(time_.deltaTime);
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->particles(time_.deltaTime);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->audio();
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->audio();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->render();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->gui();
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->gui();
    scene_->lists().dispatch(FrameLists::Gui);

    routines_.resume(WaitKind::EndOfFrame);

    scene_->flushDestroyed();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
    for (size_t i = 0; i < scene_->systems().size(); ++i) scene_->systems()[i]->endFrame();
    if (pendingScene_ >= 0) switchScene(pendingScene_);
    inFrame_ = false;
}

void Engine::runFrames(int count, float realSeconds) {
    for (int i = 0; i < count; ++i) frame(realSeconds);
}

} // namespace eng
