#include "game/bot/HuntingBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/services/DemoAdService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/bot/MenuBot.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/RunReport.h"
#include "game/level/TextTyper.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/Enemy.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using eng::ScriptedInput;
using eng::Vec3;
namespace math = eng::math;

constexpr int kFinger = 9;
constexpr int kTutorialFinger = 8;
constexpr long kReadFrames = 40;
constexpr float kBulletSpeed = 790.f; // what the bot expects of a shot when leading a moving animal

float yawOf(const Vec3& d) { return std::atan2(d.x, d.z) * math::kRad2Deg; }
float pitchOf(const Vec3& d) {
    return std::asin(math::clamp(math::normalized(d).y, -1.f, 1.f)) * math::kRad2Deg;
}

Gun* currentGun() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->finalSniper) return nullptr;
    auto* holder = gm->finalSniper->getComponent<GunHanddle>();
    return holder ? holder->CurrentGun.get() : nullptr;
}

eng::Object* rootOf(eng::Object& o) { return &o.transform().root().object(); }

} // namespace

namespace {
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void HuntingBot::onStart() { startedAt_ = wallSeconds(); }

void HuntingBot::afterOutcome() {
    if (!reported_) {
        const bool goOn = MenuBot::active && RunReport::outcome() == "won" && RunReport::level < untilLevel;
        if (!goOn) {
            eng::Engine::get().requestQuit(); // the executable prints the last level's line
            return;
        }
        // This level's line now, once; the level counts as reported.
        std::printf("%s\n", RunReport::summary(wallSeconds() - startedAt_).c_str());
        std::fflush(stdout);
        RunReport::level = 0;
        reported_ = true;
    }
    if (tapper_.busy()) return;
    if (tapWait_ > 0) {
        --tapWait_;
        return;
    }
    tapWait_ = 10;
    // Whatever covers the level-complete panel goes first: an advert, then the new-rifle notice.
    for (const char* name : {eng::DemoAdService::kCloseName, "Ok", "NextLevel"})
        if (eng::Object* b = ScreenTapper::findActive(scene(), name)) {
            tapper_.tap(*b);
            eng::Log::infof("Hunting bot: pressed {}", name);
            return;
        }
}

void HuntingBot::onFrame() {
    if (mode == Mode::Off) return;
    // A level ends once its outcome panel has been on screen for a moment.
    if (RunReport::outcome() != "unfinished") {
        releaseControls();
        if (++outcomeFrames_ > 30) afterOutcome();
        return;
    }
    tapBriefingButton();
    if (mode == Mode::Hunt && TextTyper::chkTrue && !followTutorial()) hunt();
}

void HuntingBot::tapBriefingButton() {
    if (tapState_ == 1) {
        ScriptedInput::touchLift(kFinger);
        tapState_ = 2;
        return;
    }
    if (tapState_ != 0) return;
    auto* typer = scene().findObjectOfType<TextTyper>();
    if (!typer || !typer->button || !typer->button->activeInHierarchy()) return;
    auto* rect = typer->button->getComponent<eng::RectTransform>();
    if (!rect) return;
    eng::Rect r = rect->screenRect();
    ScriptedInput::touchDown(kFinger, eng::Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f));
    tapState_ = 1;
}

void HuntingBot::tapRect(const eng::Object& o) {
    auto* rect = o.getComponent<eng::RectTransform>();
    if (!rect) return;
    const eng::Rect r = rect->screenRect();
    // Near the top of the rectangle: on the zoom slider that asks for the strongest zoom.
    ScriptedInput::touchDown(kTutorialFinger, eng::Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.9f));
    tutorialLift_ = true;
}

bool HuntingBot::followTutorial() {
    if (tutorialLift_) {
        ScriptedInput::touchLift(kTutorialFinger);
        tutorialLift_ = false;
        return true;
    }
    auto* t = scene().findObjectOfType<TutorialHandler>();
    if (!t || !TutorialHandler::active()) return false;
    if (eng::Time::frameCount() < tutorialReadUntil_) return true;
    // Each hint's button, as it appears; then the zoom slider, which brings out the fire button.
    for (eng::Object* hint : {t->one.get(), t->two.get(), t->three.get(), t->four.get()}) {
        if (!hint || !hint->activeInHierarchy()) continue;
        eng::Transform* next = hint->transform().find("Next");
        if (!next) continue;
        eng::Log::infof("bot: follows the tutorial hint {}", hint->name());
        tapRect(next->object());
        tutorialReadUntil_ = eng::Time::frameCount() + kReadFrames;
        return true;
    }
    if (!sliderMoved_) {
        GUIManager* gui = GUIManager::Instance;
        eng::Slider* slider = gui ? gui->zoomSlider.get() : nullptr;
        sliderMoved_ = true;
        if (slider) {
            eng::Log::info("bot: moves the zoom slider");
            tapRect(slider->object());
            return true;
        }
    }
    return false; // the last step needs an animal in the sights: the hunt does that
}

bool HuntingBot::aimPoint(eng::Object& animal, const Vec3& eye, uint32_t mask, Vec3& out) const {
    // Aim at the lungs (a clean kill, through the trunk), or the trunk's middle for an animal without them,
    // leading a moving animal by the bullet's flight time.
    static const eng::Name bodyTag("body"), lungsTag("Lungs");
    eng::Collider* body = nullptr;
    eng::BoxCollider* lungs = nullptr;
    for (auto* c : animal.getComponentsInChildren<eng::Collider>()) {
        if (c->object().tagName() == bodyTag) body = c;
        if (c->object().tagName() == lungsTag) lungs = dynamic_cast<eng::BoxCollider*>(c);
    }
    if (!body) return false;
    Vec3 p = lungs ? lungs->transform().transformPoint(lungs->center()) : body->bounds().center();
    // The last animal freezes when the final shot leaves the rifle, so that shot needs no lead.
    if (auto* cc = animal.getComponent<eng::CharacterController>(); cc && GameManager::deers != 1) {
        float t = glm::length(p - eye) / kBulletSpeed;
        p += cc->velocity() * t;
    }
    eng::RaycastHit hit;
    Vec3 d = p - eye;
    if (!eng::Physics::raycast(eye, d, hit, glm::length(d) + 2.f, mask)) return false;
    eng::Object* o = hit.object();
    if (!o || rootOf(*o) != &animal) return false;
    out = p;
    return true;
}

eng::Object* HuntingBot::pickTarget(const Vec3& eye, uint32_t mask) {
    // A predator coming for the player is shot first, when it can be seen.
    if (Enemy* threat = Enemy::nearestThreat(eye)) {
        Vec3 p;
        if (aimPoint(threat->object(), eye, mask, p)) return &threat->object();
    }
    eng::Object* best = nullptr;
    float bestDistance = 1e9f;
    for (DeerMovement* m : scene().findObjectsOfType<DeerMovement>()) {
        eng::Object& a = m->object();
        Vec3 p;
        if (!aimPoint(a, eye, mask, p)) continue;
        float d = glm::length(p - eye);
        if (d < bestDistance) {
            bestDistance = d;
            best = &a;
        }
    }
    return best;
}

void HuntingBot::steer(const eng::Camera& cam, const Vec3& point, float mult, float& error) {
    Vec3 want = point - cam.transform().position();
    Vec3 have = cam.transform().forward();
    float dyaw = math::deltaAngle(yawOf(have), yawOf(want));
    float dpitch = pitchOf(want) - pitchOf(have);
    error = std::sqrt(dyaw * dyaw + dpitch * dpitch);
    // A moving aim point: turn with it by as much as it moved since the last frame, on top of closing a share
    // of the error, or the view trails it by more the longer the frames are.
    const float wantYaw = yawOf(want), wantPitch = pitchOf(want);
    float followYaw = 0.f, followPitch = 0.f;
    if (hadWant_ && error < 5.f) {
        followYaw = math::deltaAngle(lastWantYaw_, wantYaw);
        followPitch = wantPitch - lastWantPitch_;
    }
    lastWantYaw_ = wantYaw;
    lastWantPitch_ = wantPitch;
    hadWant_ = true;
    // The look turns sensitivity × multiplier degrees per unit of axis.
    const float perUnit = 15.f * std::max(0.01f, mult);
    ScriptedInput::setAxis("Mouse X", math::clamp((dyaw * aimGain + followYaw) / perUnit, -3.f, 3.f));
    ScriptedInput::setAxis("Mouse Y", math::clamp((dpitch * aimGain + followPitch) / perUnit, -3.f, 3.f));
    axesSet_ = true;
}

void HuntingBot::releaseControls() {
    stopWalking();
    if (axesSet_) {
        ScriptedInput::setAxis("Mouse X", 0.f);
        ScriptedInput::setAxis("Mouse Y", 0.f);
    }
    if (breathHeld_) ScriptedInput::releaseKey(eng::Key::LeftShift);
    breathHeld_ = false;
}

void HuntingBot::toggleZoom() {
    if (eng::Time::time() - zoomPressedAt_ < kZoomPause) return;
    ScriptedInput::pressButton("Fire2");
    zoomPressedAt_ = eng::Time::time();
}

void HuntingBot::stopWalking() {
    if (!walking_) return;
    walking_ = false;
    ScriptedInput::setAxis("Vertical", 0.f);
    if (GameManager* gm = GameManager::Instance; gm && gm->finalSniper)
        eng::Log::infof("bot: stops after walking {:.0f} m",
                        glm::length(gm->finalSniper->transform().position() - walkFrom_));
}

// No animal in sight for a while: an animal hides behind ground or cover, so it walks towards the nearest
// one, as a player would, until one comes into view. The view turns with the look axes, the feet with
// "Vertical", level with the ground.
void HuntingBot::walkToVantage(const eng::Camera& cam, const Vec3& eye, float mult) {
    eng::Object* nearest = nullptr;
    float best = 1e9f;
    for (DeerMovement* m : scene().findObjectsOfType<DeerMovement>()) {
        float d = glm::length(m->transform().position() - eye);
        if (d < best) {
            best = d;
            nearest = &m->object();
        }
    }
    if (!nearest) {
        releaseControls();
        return;
    }
    Vec3 ahead = nearest->transform().position();
    ahead.y = eye.y;
    float error = 180.f;
    steer(cam, ahead, mult, error);
    if (!walking_) {
        walking_ = true;
        if (GameManager* gm = GameManager::Instance; gm && gm->finalSniper)
            walkFrom_ = gm->finalSniper->transform().position();
        eng::Log::infof("bot: no animal in sight for {:.0f} s; walks towards {} {:.0f} m away",
                        eng::Time::time() - lastSeen_, nearest->name(), best);
    }
    // Walk once facing it; turn on the spot first.
    ScriptedInput::setAxis("Vertical", error < 30.f ? 1.f : 0.f);
}

void HuntingBot::hunt() {
    Gun* gun = currentGun();
    if (!gun || !gun->NormalCamera || !gun->object().activeInHierarchy()) return;
    const eng::Camera& cam = *gun->NormalCamera;
    const Vec3 eye = cam.transform().position();
    const uint32_t mask = gun->Ignore;

    eng::Object* t = target_.get();
    Vec3 p;
    // A charging predator takes over from whatever was in the sights.
    if (Enemy* threat = Enemy::nearestThreat(eye);
        threat && &threat->object() != t && aimPoint(threat->object(), eye, mask, p)) {
        t = &threat->object();
        target_ = t;
        targetSince_ = eng::Time::time();
    }
    bool visible = t && aimPoint(*t, eye, mask, p);
    if (!visible || eng::Time::time() - targetSince_ > giveUpSeconds) {
        eng::Object* next = pickTarget(eye, mask);
        if (next != t) targetSince_ = eng::Time::time();
        target_ = next;
        t = next;
        visible = t && aimPoint(*t, eye, mask, p);
    }
    if (lastSeen_ < 0.f) lastSeen_ = eng::Time::time();
    if (!visible) {
        if (gun->Zooming) toggleZoom();
        if (eng::Time::time() - lastSeen_ >= vantageAfterSeconds)
            walkToVantage(cam, eye, gun->MouseSensitive);
        else
            releaseControls();
        return;
    }
    lastSeen_ = eng::Time::time();
    stopWalking();

    float mult = gun->Zooming ? Gun::MouseSensitiveZoom : gun->MouseSensitive;
    float error = 180.f;
    steer(cam, p, mult, error);

    // Zoom in once roughly on target; hold the breath while the scope is up.
    if (!gun->Zooming && error < 2.5f && gun->gunState == Gun::kReady) toggleZoom();
    if (gun->Zooming && !breathHeld_) {
        ScriptedInput::holdKey(eng::Key::LeftShift);
        breathHeld_ = true;
    }
    // The last animal is worth its cinematic: wait a while for the crosshair probe to reach it.
    const bool lastShotReady =
        GameManager::deers != 1 || gun->cambool || eng::Time::time() - targetSince_ > giveUpSeconds * 0.5f;
    // The view still turning carries on between this decision and the shot, the more so at long frames:
    // shoot only once it has come to rest (a turn rate in game time).
    const Vec3 forward = cam.transform().forward();
    const float dt = eng::Time::deltaTime();
    const float turned = glm::degrees(std::acos(math::clamp(glm::dot(forward, lastForward_), -1.f, 1.f)));
    lastForward_ = forward;
    const bool steady = dt > 0.f && turned / dt < steadyDegPerSecond;
    if (gun->Zooming && error < fireTolerance && steady && gun->gunState == Gun::kReady && gun->AmmoIn > 0 &&
        eng::Time::time() >= nextShot_ && lastShotReady) {
        ScriptedInput::pressButton("Fire1");
        nextShot_ = eng::Time::time() + gun->FireRate + 0.05f;
        eng::Log::infof("bot: fires at {} {:.0f} m away", t->name(), glm::length(p - eye));
    }
}
