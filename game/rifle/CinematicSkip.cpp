#include "game/rifle/CinematicSkip.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "game/rifle/Gun.h"
#include "game/rifle/Ovik_ActionCamera.h"
#include "game/rifle/bulletRotation.h"
#include "game/rifle/camerSlowMo.h"

namespace {

constexpr float kNormalStep = 0.02f; // the physics step at normal speed when no action camera knows it

camerSlowMo* filmingBulletCamera() {
    eng::Object* o = camerSlowMo::cam.get();
    auto* c = o ? o->getComponent<camerSlowMo>() : nullptr;
    return c && c->filming() ? c : nullptr;
}

bool bulletInFlight() {
    bulletRotation* b = bulletRotation::insctance.get();
    return b && !b->object().isDestroying();
}

} // namespace

bool CinematicSkip::bulletCinematicRunning() {
    return Gun::isSlowMoTrue || bulletInFlight() || filmingBulletCamera();
}

bool CinematicSkip::filming(Ovik_ActionCamera* a) { return a && a->isActiveAndEnabled() && a->Busy(); }

bool CinematicSkip::running(eng::Scene& s) {
    if (bulletCinematicRunning()) return true;
    for (Ovik_ActionCamera* a : s.findObjectsOfType<Ovik_ActionCamera>())
        if (filming(a)) return true;
    return false;
}

bool CinematicSkip::skip(eng::Scene& s) {
    if (!running(s)) return false;
    // The last shot strikes what it was flying at, now.
    if (bulletRotation* b = bulletRotation::insctance.get(); b && !b->object().isDestroying()) b->finishNow();
    Gun::isSlowMoTrue = false;
    Gun::EndSlowMobullet = true; // the rifle lets go of the slow motion
    if (camerSlowMo* c = filmingBulletCamera()) {
        c->CanvasEnable();
        c->endCinematic();
        c->handBack();
    }
    float step = kNormalStep;
    for (Ovik_ActionCamera* a : s.findObjectsOfType<Ovik_ActionCamera>()) {
        if (a->isActiveAndEnabled()) a->SkipAction();
        step = Ovik_ActionCamera::initialFixedTimeStep;
    }
    // A pause or outcome panel has stopped time on purpose; a skip never starts it again.
    if (eng::Time::timeScale() > 0.f) eng::Time::setTimeScale(1.f);
    eng::Time::setFixedDeltaTime(step);
    eng::Log::info("Cinematic skipped");
    return true;
}

bool CinematicSkip::skipPressed() {
    if (eng::Input::getKeyDown(eng::Key::Space) || eng::Input::getKeyDown(eng::Key::Return) ||
        eng::Input::getKeyDown(eng::Key::MouseLeft))
        return true;
    for (int i = 0; i < eng::Input::touchCount(); ++i)
        if (eng::Input::getTouch(i).phase == eng::TouchPhase::Began) return true;
    return false;
}

void CinematicSkip::onStart() {
    for (Ovik_ActionCamera* a : scene().findObjectsOfType<Ovik_ActionCamera>(true))
        actionCameras_.emplace_back(a);
}

void CinematicSkip::onFrame() {
    bool now = bulletCinematicRunning();
    for (auto& a : actionCameras_)
        now = now || filming(a.get());
    // The press that fired the shot must not also skip the cinematic that shot starts in the same frame.
    if (eng::Time::timeScale() > 0.f && wasRunning_ && now && skipPressed()) skip(scene()); // paused: no skip
    wasRunning_ = now;
}
