#pragma once
#include "engine/core/System.h"

#include <functional>

union SDL_Event;

namespace eng {

class Engine;

/// The engine-wide input system: real devices feed it through handleEvent, scripts through ScriptedInput,
/// and each frame's beginFrame turns what came in into the values Input reads.
class InputSystem : public System {
  public:
    /// Reads its frame numbers and lengths from `engine`, the engine it is added to.
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Feeds one SDL event (keys, mouse, fingers, game controllers, window focus). Needs no instance.
    static void handleEvent(const SDL_Event& e);
    /// The window gained or lost the focus: on a loss everything held is released and the pointer freed.
    static void focusChanged(bool focused);

    /// Rolls this frame's input, then runs the input-ready hooks (the UI's event system).
    void beginFrame() override;

    /// The live input system, or null.
    static InputSystem* instance();
    /// The input system, added to `engine` when missing.
    static InputSystem& install(Engine& engine);
    /// The same for the running engine.
    static InputSystem& install();

    /// Called after each frame's input is read, before any behaviour runs. Returns an id for removal.
    /// `early` hooks run before the others (e.g. before the UI's events).
    static int addInputReadyHook(std::function<void()> hook, bool early = false);
    static void removeInputReadyHook(int id);

  private:
    Engine& engine_;
};

} // namespace eng
