#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlKeyMap.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace {

InputSystem* g_instance = nullptr;
bool g_startedPads = false; // we started SDL's game controller subsystem and stop it again

struct Hook {
    int id;
    std::function<void()> fn;
};
std::vector<Hook>& hooks() {
    static std::vector<Hook> h;
    return h;
}
int g_nextHook = 1;

std::map<SDL_JoystickID, SDL_GameController*>& controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> c;
    return c;
}

// SDL finger ids are large and device-scoped; the game sees small ids, reused once a finger is gone.
std::map<std::pair<SDL_TouchID, SDL_FingerID>, int>& fingerIds() {
    static std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> f;
    return f;
}

int fingerIdFor(SDL_TouchID t, SDL_FingerID f, bool create) {
    auto& m = fingerIds();
    auto it = m.find({t, f});
    if (it != m.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    while (std::any_of(m.begin(), m.end(), [id](const auto& kv) { return kv.second == id; }))
        ++id;
    m[{t, f}] = id;
    return id;
}

Vec2 fingerPixels(float x, float y) {
    return Vec2(x * float(Screen::width()), (1.f - y) * float(Screen::height()));
}

// Window coordinates to drawable pixels with y up (they differ on high-density displays).
Vec2 windowScale(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    if (ww <= 0 || wh <= 0) return Vec2(1);
    return Vec2(float(Screen::width()) / float(ww), float(Screen::height()) / float(wh));
}

void openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warningf("Gamepad {} couldn't be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (controllers().count(id)) {
        SDL_GameControllerClose(gc); // SDL reports pads present at start twice on some drivers
        return;
    }
    controllers()[id] = gc;
    InputState::get().padAdded(int(id));
    const char* name = SDL_GameControllerName(gc);
    Log::infof("Gamepad connected: {}", name ? name : "unnamed");
}

void closeController(SDL_JoystickID id) {
    auto it = controllers().find(id);
    if (it == controllers().end()) return;
    SDL_GameControllerClose(it->second);
    controllers().erase(it);
    InputState::get().padRemoved(int(id));
    Log::info("Gamepad disconnected");
}

float axisValue(Sint16 v) { return v >= 0 ? float(v) / 32767.f : float(v) / 32768.f; }

} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    if (g_instance) Log::warning("A second InputSystem replaces the first");
    g_instance = this;
    InputState::get().reset();
    InputState::get().continueFrom(engine.time().frameCount); // it may join an engine already running
    Cursor::resetFlags();
    fingerIds().clear();
    // Gamepads only with a running SDL (a window); headless runs leave SDL alone. Pads already plugged
    // in arrive as device-added events.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            g_startedPads = true;
        else
            Log::warningf("Gamepads are unavailable: {}", SDL_GetError());
    }
}

InputSystem::~InputSystem() {
    for (auto& [id, gc] : controllers())
        SDL_GameControllerClose(gc);
    controllers().clear();
    if (g_startedPads && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    g_startedPads = false;
    fingerIds().clear();
    InputState::get().reset();
    if (g_instance == this) g_instance = nullptr;
}

InputSystem* InputSystem::instance() { return g_instance; }

void InputSystem::focusChanged(bool focused) {
    // No keys stuck down on return, and a pointer held by a window in the background is given back.
    InputState::get().focusChanged(focused);
    if (!focused) Cursor::setLocked(false);
    Cursor::apply();
}

InputSystem& InputSystem::install(Engine& engine) {
    if (g_instance) return *g_instance;
    return engine.addSystem(std::make_unique<InputSystem>(engine));
}

InputSystem& InputSystem::install() { return install(Engine::get()); }

int InputSystem::addInputReadyHook(std::function<void()> hook, bool early) {
    int id = g_nextHook++;
    if (early)
        hooks().insert(hooks().begin(), Hook{id, std::move(hook)});
    else
        hooks().push_back({id, std::move(hook)});
    return id;
}

void InputSystem::removeInputReadyHook(int id) {
    auto& h = hooks();
    h.erase(std::remove_if(h.begin(), h.end(), [id](const Hook& x) { return x.id == id; }), h.end());
}

void InputSystem::beginFrame() {
    const TimeState& t = engine_.time();
    InputState::get().beginFrame(t.frameCount, t.unscaledDeltaTime);
    // A hook may add or remove hooks; walk a copy.
    std::vector<Hook> now = hooks();
    for (auto& h : now)
        h.fn();
}

void InputSystem::handleEvent(const SDL_Event& e) {
    InputState& s = InputState::get();
    if (s.replaying()) {
        // A replay plays the recorded input; the live devices only get the cursor back after a focus change.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SHOWN))
            Cursor::apply();
        return;
    }
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        s.keyEvent(keyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break; // fingers come through their own events
        {
            // A click lands where its own event says, even when no motion came before it.
            Vec2 k = windowScale(e.button.windowID);
            s.mouseMoved(Vec2(float(e.button.x) * k.x, float(Screen::height()) - float(e.button.y) * k.y),
                         Vec2(0));
        }
        s.keyEvent(keyFromSdlMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Vec2 k = windowScale(e.motion.windowID);
        Vec2 pos(float(e.motion.x) * k.x, float(Screen::height()) - float(e.motion.y) * k.y);
        // A captured pointer reports mouse counts; they are not window pixels, so no density scale.
        Vec2 rel = Cursor::locked() ? Vec2(float(e.motion.xrel), -float(e.motion.yrel))
                                    : Vec2(float(e.motion.xrel) * k.x, -float(e.motion.yrel) * k.y);
        s.mouseMoved(pos, rel);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float y = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        s.mouseWheel(y);
        break;
    }
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        s.fingerDown(fingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, true),
                     fingerPixels(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION: {
        int id = fingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id >= 0) s.fingerMoved(id, fingerPixels(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        int id = fingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id < 0) break;
        s.fingerMoved(id, fingerPixels(e.tfinger.x, e.tfinger.y));
        s.fingerUp(id);
        fingerIds().erase({e.tfinger.touchId, e.tfinger.fingerId});
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        openController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(SDL_JoystickID(e.cdevice.which));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < kGamepadButtonCount)
            s.padButtonEvent(int(e.cbutton.which), GamepadButton(e.cbutton.button),
                             e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        s.padAxisEvent(int(e.caxis.which), int(e.caxis.axis), axisValue(e.caxis.value));
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanged(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanged(true);
        if (e.window.event == SDL_WINDOWEVENT_SHOWN) Cursor::apply();
        break;
    default:
        break;
    }
}

} // namespace eng
