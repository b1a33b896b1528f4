/*
 * Limits drawing to the lens rectangle, renewed every late frame. Old clips are released before
 * new ones are set, and the camera list is fetched each time, so new cameras are included and none
 * keeps an outdated clip.
 */
#include "game/rifle/ScopeViewClip.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

void ScopeViewClip::onLateFrame() {
    eng::Object* l = lens.get();
    auto* rect = l ? l->getComponent<eng::RectTransform>() : nullptr;
    const auto* group = object().getComponent<eng::CanvasGroup>();
    // A fading overlay lets the world beyond the lens show through: draw all of it then.
    if (!rect || !l->activeInHierarchy() || (group && group->alpha() < 1.f)) {
        release();
        return;
    }
    const eng::Rect r = rect->screenRect();
    release();
    for (eng::Camera* c : eng::Camera::allCameras(scene())) {
        c->setDrawClip(r);
        clipped_.emplace_back(c);
    }
}

void ScopeViewClip::onDisable() { release(); }

void ScopeViewClip::release() {
    // Clears only the cameras clipped here; one destroyed since then is skipped.
    for (auto& c : clipped_)
        if (eng::Camera* cam = c.get()) cam->clearDrawClip();
    clipped_.clear();
}
