#include "game/rifle/camerSlowMo.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/GameManager.h"
#include "game/rifle/Gun.h"
#include "game/rifle/RadarMap.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletRotation.h"

namespace {
constexpr float kFramingAfter = 0.01f;                    // game seconds after the release
constexpr float kControlsAfter = 0.5f;                    // game seconds after the framing
constexpr float kDelay1After = 0.65f, kDelayAfter = 0.2f; // as the bullet's own follow-ups

double gameNow() { return eng::Engine::get().time().time; }

bool coversScreen(const eng::Camera& c) {
    const eng::Rect& r = c.viewport();
    const bool opaque = c.clearFlags == eng::CameraClear::Sky || c.clearFlags == eng::CameraClear::SolidColor;
    return opaque && r.x <= 0.f && r.y <= 0.f && r.x + r.w >= 1.f && r.y + r.h >= 1.f;
}
} // namespace

const eng::MethodTable& camerSlowMo::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::unparent1, &camerSlowMo::unparent1);
        m.add(Calls::unparent, &camerSlowMo::unparent);
        m.add(Calls::stop, &camerSlowMo::stop);
        m.add(Calls::camerashakedelay1, &camerSlowMo::camerashakedelay1);
        m.add(Calls::CanvasEnable, &camerSlowMo::CanvasEnable);
        m.add(Calls::Delay1, &camerSlowMo::Delay1);
        m.add(Calls::Delay, &camerSlowMo::Delay);
        return m;
    }();
    return t;
}

void camerSlowMo::onStart() {
    cam = &object();
    firstbool = false;
    secondbool = false;
    camerashakebool = false;
    // A new cinematic: bullet cameras left in the world by earlier ones are done.
    for (camerSlowMo* other : scene().findObjectsOfType<camerSlowMo>(true))
        if (other != this) other->handBack();
    coverCameras();
    hideOverlays();
}

void camerSlowMo::hideOverlays() {
    auto hide = [this](eng::Behaviour* b) {
        if (!b || !b->enabled()) return;
        b->setEnabled(false);
        hiddenOverlays_.emplace_back(b);
    };
    for (auto& o : scene().objects())
        if (o && !o->isDestroying() && o->name() == kTouchRigName) hide(o->getComponent<eng::Canvas>());
    for (RadarMap* radar : scene().findObjectsOfType<RadarMap>())
        hide(radar);
}

void camerSlowMo::restoreOverlays() {
    for (auto& ref : hiddenOverlays_)
        if (eng::Behaviour* b = ref.get(); b && !b->object().isDestroying()) b->setEnabled(true);
    hiddenOverlays_.clear();
    // Animals left: the final shot missed, and play goes on with the in-play overlay the shot hid.
    if (GameManager::deers > 0)
        for (Gun* gun : scene().findObjectsOfType<Gun>())
            if (eng::CanvasGroup* hud = gun->gameplayGUI.get(); hud && !gun->object().isDestroying())
                hud->setAlpha(1.f);
}

void camerSlowMo::coverCameras() {
    eng::Camera* mine = getComponentInChildren<eng::Camera>(true);
    filming_ = mine;
    if (!mine) {
        eng::Log::warningf("camerSlowMo on '{}': no camera on it or below it; nothing is filmed",
                           object().name());
        return;
    }
    // Cameras below a full-screen one are never seen; drawing them would only cost frames.
    if (!coversScreen(*mine)) return;
    for (eng::Camera* c : eng::Camera::allCameras())
        if (c != mine && c->depth < mine->depth && !c->transform().isChildOf(transform())) {
            c->setEnabled(false);
            covered_.emplace_back(c);
        }
}

void camerSlowMo::restoreCovered() {
    for (auto& ref : covered_)
        if (eng::Camera* c = ref.get(); c && !c->object().isDestroying()) c->setEnabled(true);
    covered_.clear();
}

bool camerSlowMo::filming() const {
    const eng::Camera* c = filming_.get();
    return !handedBack_ && c && c->isActiveAndEnabled();
}

void camerSlowMo::handBack() {
    if (handedBack_) return;
    handedBack_ = true;
    eng::Log::infof("Bullet camera '{}' hands the view back", object().name());
    restoreCovered();
    restoreOverlays();
    if (eng::Camera* c = filming_.get()) c->setEnabled(false);
    for (SmoothFollow* f : object().getComponentsInChildren<SmoothFollow>(true))
        f->setEnabled(false);
}

void camerSlowMo::onDestroy() {
    // Gone with a bullet that missed: the player's view comes back. At scene teardown everything is dying.
    if (!handedBack_) {
        restoreCovered();
        restoreOverlays();
    }
}

void camerSlowMo::resetTimeScaleNotes() { noted_ = -1.f; }

void camerSlowMo::noteTimeScale(const char* cause) {
    const float scale = eng::Time::timeScale();
    if (scale == noted_) return;
    noted_ = scale;
    eng::Log::infof("Bullet camera: time scale {:g} ({})", scale, cause);
}

void camerSlowMo::onFrame() {
    if (handedBack_) return;
    noteTimeScale(Gun::isSlowMoTrue ? "the rifle holds the slow motion" : "set elsewhere");
    if (!camerashakebool) {
        releasedAt_ = -1.0;
    } else {
        // The same moments a call rescheduled every frame would reach, applied directly.
        const double now = gameNow();
        if (releasedAt_ < 0.0) releasedAt_ = now;
        if (now >= releasedAt_ + kFramingAfter) {
            SmoothFollow::distance = kFollowDistance;
            SmoothFollow::height = kFollowHeight;
        }
        if (now >= releasedAt_ + kFramingAfter + kControlsAfter) CanvasEnable();
    }
    static const eng::Name body(SmoothFollow::kTargetTag);
    if (over_ && !scene().findWithTag(body)) handBack();
}

void camerSlowMo::unparent1() { firstbool = true; }

void camerSlowMo::unparent() { secondbool = true; }

void camerSlowMo::stop() {
    bulletRotation* bullet = bulletRotation::insctance.get();
    if (bullet && !bullet->object().isDestroying()) {
        bullet->AnimationFunction();
    } else {
        // The bullet is gone (it struck its target): the camera ends the cinematic and brings time back
        // itself.
        bulletRotation::endSlowMotion(&object());
        schedule(Calls::Delay1, kDelay1After);
    }
    secondbool = true;
}

void camerSlowMo::camerashakedelay1() {
    SmoothFollow::distance = kFollowDistance;
    SmoothFollow::height = kFollowHeight;
    schedule(Calls::CanvasEnable, kControlsAfter);
}

void camerSlowMo::CanvasEnable() {
    eng::Object* rig = touchRig_.get();
    if (!rig && !touchSearched_) {
        // Found by name, shown or not: the outcome screen may have switched it off.
        for (auto& o : scene().objects())
            if (o && !o->isDestroying() && o->name() == kTouchRigName) {
                rig = o.get();
                break;
            }
        touchRig_ = rig;
        touchSearched_ = true;
    }
    if (!rig) return;
    eng::Transform* panel = rig->transform().child(0);
    eng::Transform* controls = panel ? panel->child(0) : nullptr;
    if (auto* group = controls ? controls->object().getComponent<eng::CanvasGroup>() : nullptr)
        group->setAlpha(1.f);
}

void camerSlowMo::Delay1() { schedule(Calls::Delay, kDelayAfter); }

void camerSlowMo::Delay() {
    // A pause or outcome panel that stopped time in this same frame keeps it stopped.
    if (eng::Time::timeScale() > 0.f) eng::Time::setTimeScale(1.f);
    noteTimeScale("the cinematic is over");
    endCinematic();
}

void camerSlowMo::endCinematic() { over_ = true; }

void camerSlowMo::uni() {
    if (eng::Object* c = cam.get()) c->transform().setParent(nullptr, true);
    camerashakebool = true;
}
