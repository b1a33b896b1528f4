#include "game/bot/HuntingBot.h"

#include "engine/core/Engine.h"
#include "engine/services/DemoAdService.h"
#include "game/bot/MenuBot.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"
#include "game/level/RunReport.h"
#include "game/level/TextTyper.h"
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
constexpr float kBulletSpeed = 790.f; // what the bot expects of a shot when leading a moving animal

float yawOf(const Vec3& d) { return std::atan2(d.x, d.z) * math::kRad2Deg; }
float pitchOf(const Vec3& d) { return std::asin(math::clamp(math::normalized(d).y, -1.f, 1.f)) * math::kRad2Deg; }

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
    if (mode == Mode::Hunt && TextTyper::chkTrue) hunt();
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

bool HuntingBot::aimPoint(eng::Object& animal, const Vec3& eye, uint32_t mask, Vec3& out) const {
    // Aim at the chest (the body zone), leading a moving animal by the bullet's flight time.
    eng::Collider* body = nullptr;
    for (auto* c : animal.getComponentsInChildren<eng::Collider>())
        if (c->object().tagName() == eng::Name("body")) body = c;
    if (!body) return false;
    Vec3 p = body->bounds().center();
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
    // The look turns sensitivity × multiplier degrees per unit of axis.
    const float perUnit = 15.f * std::max(0.01f, mult);
    ScriptedInput::setAxis("Mouse X", math::clamp(dyaw * aimGain / perUnit, -3.f, 3.f));
    ScriptedInput::setAxis("Mouse Y", math::clamp(dpitch * aimGain / perUnit, -3.f, 3.f));
    axesSet_ = true;
}

void HuntingBot::releaseControls() {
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

void HuntingBot::hunt() {
    Gun* gun = currentGun();
    if (!gun || !gun->NormalCamera || !gun->object().activeInHierarchy()) return;
    const eng::Camera& cam = *gun->NormalCamera;
    const Vec3 eye = cam.transform().position();
    const uint32_t mask = gun->Ignore;

    eng::Object* t = target_.get();
    Vec3 p;
    // A charging predator takes over from whatever was in the sights.
    if (Enemy* threat = Enemy::nearestThreat(eye); threat && &threat->object() != t && aimPoint(threat->object(), eye, mask, p)) {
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
    if (!visible) {
        releaseControls();
        if (gun->Zooming) toggleZoom();
        return;
    }

    float mult = gun->Zooming ? Gun::MouseSensitiveZoom : gun->MouseSensitive;
    float error = 180.f;
    steer(cam, p, mult, error);

    // Zoom in once roughly on target; hold the breath while the scope is up.
    if (!gun->Zooming && error < 2.5f && gun->gunState == Gun::kReady) toggleZoom();
    if (gun->Zooming && !breathHeld_) {
        ScriptedInput::holdKey(eng::Key::LeftShift);
        breathHeld_ = true;
    }
    if (gun->Zooming && error < fireTolerance && gun->gunState == Gun::kReady && gun->AmmoIn > 0 &&
        eng::Time::time() >= nextShot_) {
        ScriptedInput::pressButton("Fire1");
        nextShot_ = eng::Time::time() + gun->FireRate + 0.05f;
        eng::Log::infof("bot: fires at {} {:.0f} m away", t->name(), glm::length(p - eye));
    }
}
