/*
 * Draws the scene's canvases and finds the graphic under a pointer, both through one recursive
 * walk over the object tree. drawOrder picks and sorts the root canvases, walk carries a WalkState
 * down from each, and the visitor passed in by gui or raycast acts on the objects it reaches.
 * Since both use the same order and placement, the last target hit is the one drawn latest.
 * Pointer events run apart from this, once a frame: eventsRun_ blocks a second run until endFrame
 * clears it.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace eng {

namespace {

// A negative width means nothing clips yet, so r is taken whole. Rects that don't meet give size
// zero, never negative, which would read as unclipped: spans 0..10 and 20..25 give x0 = 20, x1 =
// 10 and width max(0, -10) = 0.
Rect intersect(const Rect& clip, const Rect& r) {
    if (clip.w < 0.f) return r;
    const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
    const float x1 = std::min(clip.x + clip.w, r.x + r.w), y1 = std::min(clip.y + clip.h, r.y + r.h);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool inside(const Rect& clip, const Vec2& p) { return clip.w < 0.f || clip.contains(p); }

} // namespace

UISystem::UISystem(Scene& scene) : scene_(&scene) {
    // The event system runs straight after the input is read, before any system or behaviour of the
    // frame, so handlers may create objects and systems freely.
    hook_ = InputSystem::addInputReadyHook([this] { runEvents(); });
}

UISystem::~UISystem() {
    // The hook's lambda holds a bare this, so it must be gone before the object is.
    InputSystem::removeInputReadyHook(hook_);
    events_.reset();
}

// Once a frame, whichever of the input hook and the frame's start comes first.
void UISystem::runEvents() {
    if (eventsRun_) return;
    // Set before processing, so a nested call from a handler returns at once.
    eventsRun_ = true;
    events_.process();
    pad_.process();
}

void UISystem::endFrame() { eventsRun_ = false; }

void UISystem::beginFrame() {
    // The renderer draws and clears the list at the end of each frame; without one (headless tests)
    // it must not grow.
    Draw2D::clear();
    if (!InputSystem::instance()) runEvents();
}

void UISystem::addCanvas(Canvas& c) {
    // A canvas listed twice would be drawn twice.
    for (auto& r : canvases_)
        if (r.get() == &c) return;
    canvases_.emplace_back(&c);
}

void UISystem::removeCanvas(Canvas& c) {
    // Refs that have become null are swept out along with c.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&c](const Ref<Canvas>& r) { return !r || r.get() == &c; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::drawOrder() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        // Nested canvases are left out because walk reaches them through their root's children.
        if (c && c->enabled() && c->object().activeInHierarchy() && c->isRoot()) out.push_back(c);
    }
    // Sort orders 0, 0, 1 with enable sequences 9, 5, 2 come out as sequences 5, 9, 2. Full ties
    // keep the order of registration.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enableSequence() < b->enableSequence();
    });
    return out;
}

template <class Visit>
void UISystem::walk(Object& o, const WalkState& parent, bool root, Visit& visit) const {
    if (!o.activeSelf() || o.isDestroying()) return;
    // A copy for each object, so what a group or mask changes reaches its descendants but not its
    // siblings.
    WalkState s = parent;
    // The root's place was filled in by the caller from the screen rect, and drawOrder has already
    // checked that its canvas is enabled.
    if (!root) {
        if (auto* c = o.getComponent<Canvas>(); c && !c->enabled()) return;
        if (auto* rt = o.getComponent<RectTransform>()) s.place = rt->placeIn(parent.place);
    }
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. One that ignores its parents
        // starts afresh and draws at 0.5.
        if (g->ignoreParentGroups) {
            s.alpha = g->alpha();
            s.interactable = g->interactable;
            s.blocksRaycasts = g->blocksRaycasts;
        } else {
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    // Needs s.place already worked out. The mask's own graphics are clipped by it too, as the
    // visit comes later.
    if (auto* m = o.getComponent<RectMask>(); m && m->enabled()) s.clip = intersect(s.clip, s.place.rect);
    const Quat& q = o.transform().localRotation();
    // w is the cosine of half the angle, and both signs near 1 mean no turn. Turns under about
    // half a degree therefore skip the Euler conversion.
    if (q.w < 0.99999f && q.w > -0.99999f) s.rotation += math::wrapAngle(o.transform().localEulerAngles().z);
    // Parent before children, so children draw over it and win the raycast.
    visit(o, s);
    // Children may be added by a visit (a toggle enabling its graphic doesn't), so walk by index.
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        walk(children[i]->object(), s, false, visit);
}

void UISystem::gui() {
    Gui::color = Vec4(1.f);
    for (Canvas* c : drawOrder()) {
        WalkState root;
        root.place = {c->screenRect(), Vec2(c->scaleFactor())};
        auto visit = [](Object& o, const WalkState& s) {
            // Comes before the alpha test, so fully faded controls still learn whether they are
            // interactable.
            for (auto& comp : o.components())
                if (auto* sel = dynamic_cast<Selectable*>(comp.get()); sel && sel->enabled())
                    sel->refresh(s.interactable);
            // Ends this object's visit but not the walk: a child group that ignores its parents
            // can be visible again.
            if (s.alpha <= 0.f) return;
            for (auto& comp : o.components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (!g || !g->enabled()) continue;
                const Rect& r = s.place.rect;
                // A clip of zero size hides everything, while a negative width means there is no
                // mask.
                if (r.w <= 0.f || r.h <= 0.f || (s.clip.w >= 0.f && (s.clip.w <= 0.f || s.clip.h <= 0.f)))
                    continue;
                g->draw(GraphicDraw{r, s.place.scale, s.alpha, s.clip, s.rotation});
            }
        };
        walk(c->object(), root, true, visit);
    }
}

Graphic* UISystem::raycast(const Vec2& p) const {
    auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* c = *it;
        auto* gr = c->getComponent<GraphicRaycaster>();
        // A canvas without an enabled raycaster lets the pointer through to the canvases below.
        if (!gr || !gr->enabled()) continue;
        WalkState root;
        root.place = {c->screenRect(), Vec2(c->scaleFactor())};
        Graphic* top = nullptr; // the last hit in draw order is the one on top
        auto visit = [&](Object& o, const WalkState& s) {
            // Children are still tested when their parent is missed, so they may take hits outside
            // its rect. Alpha plays no part here.
            if (!s.blocksRaycasts || !s.place.rect.contains(p) || !inside(s.clip, p)) return;
            for (auto& comp : o.components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                if (g && g->enabled() && g->raycastTarget) top = g;
            }
        };
        walk(c->object(), root, true, visit);
        if (top) return top;
    }
    return nullptr;
}

bool UISystem::reachable(const Component& c) const {
    if (auto* b = dynamic_cast<const Behaviour*>(&c); b && !b->isActiveAndEnabled()) return false;
    if (!c.object().activeInHierarchy() || c.object().isDestroying()) return false;
    const Canvas* root = nullptr;
    // Set by a group that ignores its parents. Groups further up then stop counting, but canvases
    // above must still be enabled.
    bool groupsDone = false;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        const Object& o = t->object();
        if (auto* cv = o.getComponent<Canvas>()) {
            if (!cv->enabled()) return false;
            // Overwritten at each canvas on the way up, so it ends as the outermost one, whose
            // raycaster decides.
            root = cv;
        }
        if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled() && !groupsDone) {
            if (!g->blocksRaycasts) return false;
            groupsDone = g->ignoreParentGroups;
        }
    }
    if (!root) return false;
    auto* gr = root->getComponent<GraphicRaycaster>();
    return gr && gr->enabled();
}

} // namespace eng
