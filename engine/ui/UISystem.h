#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/System.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace eng {

class Canvas;
class Component;
class Graphic;
class Object;
class Scene;

/// The scene's UI: draws its canvases in the GUI pass (before the behaviours' onGui) and runs the event
/// system once each frame's input is read. Canvases register themselves; it is made on first use.
class UISystem : public System {
  public:
    explicit UISystem(Scene& scene);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// Clears last frame's 2D list; runs the event system itself when there is no input system.
    void beginFrame() override;
    void gui() override;
    /// The next frame's events may run.
    void endFrame() override;

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    /// Root canvases that draw, bottom first (sort order, then the later enabled on top).
    std::vector<Canvas*> drawOrder() const;

    EventSystem& events() { return events_; }
    PadNavigation& padNavigation() { return pad_; }
    /// The topmost raycast target under a screen point (pixels, y up), or null.
    Graphic* raycast(const Vec2& screenPoint) const;
    /// Whether pointers can still reach this component: active, under enabled canvases, a raycaster
    /// on the root canvas, and no canvas group above letting pointers through.
    bool reachable(const Component& c) const;

    /// The state a UI subtree draws and takes pointers with.
    struct WalkState {
        RectTransform::Placement place;
        float alpha = 1.f;
        Rect clip{0, 0, -1, -1};
        bool interactable = true;
        bool blocksRaycasts = true;
        float rotation = 0.f;
    };

  private:
    template <class Visit> void walk(Object& o, const WalkState& parent, bool root, Visit& visit) const;
    void runEvents();

    Scene* scene_;
    std::vector<Ref<Canvas>> canvases_;
    EventSystem events_{*this};
    PadNavigation pad_{*this};
    int hook_ = 0;
    bool eventsRun_ = false; // this frame's pointer events are done
};

} // namespace eng
