#include "game/bot/RangeBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/crate.h"
#include "game/arsenal/explosionForce.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/playerrotate.h"
#include "game/arsenal/weaponselector.h"
#include "game/bot/RangeReport.h"
#include "game/content/WeaponTuning.h"

#include <cmath>

namespace {

using eng::ScriptedInput;
using eng::Vec3;
namespace math = eng::math;

const eng::Name kFire1("Fire1"), kAim("Aim"), kRun("Fire2"), kJump("Jump"), kCrouch("Crouch"),
    kReload("Reload"), kMelee("Melee"), kThrow("ThrowGrenade"), kVertical("Vertical"),
    kHorizontal("Horizontal"), kMouseX("Mouse X"), kMouseY("Mouse Y");

// Where each gun shoots (weapon numbers of the range's table): plates, paper, the crate stack.
const Vec3 kTargets[game::weapons::kGunCount] = {
    {-6.f, 1.28f, 10.f}, // twin pistols: the near steel plate
    {-2.f, 1.6f, 10.f},  // revolver: the near paper target
    {2.f, 1.33f, 25.f},  // rifle: the 25 m plate
    {-3.5f, 1.f, 14.f},  // shotgun: the crate stack
    {2.f, 1.55f, 100.f}, // bolt rifle: the 100 m plate, through the sights
    {6.f, 1.62f, 25.f},  // machine gun: the 25 m paper
    {2.f, 1.28f, 10.f},  // coil gun: the near plate
    {-7.f, 0.5f, 18.6f}, // rocket launcher: the barrel row, from straight in front of it
    {-3.5f, 3.6f, 14.f}, // grenade launcher: over the crate stack, the slugs drop onto it
    {4.f, 1.1f, 4.f},    // flamethrower: the first dummy
    {2.5f, 0.6f, 4.7f},  // disc cutter: the pile of two crates by the dummies
    {4.f, 1.3f, 4.f},    // knife: the first dummy's chest
};
constexpr int kFirstSpecial = 7; // rows from here on are the special weapons
const Vec3 kRocketSpot{-7.f, 0, 3.f}, kCutterSpot{2.5f, 0, 3.85f};
const Vec3 kFiringLine{0, 0, 0};
const Vec3 kDummyChest{4.f, 1.3f, 4.f}, kDummyStand{4.f, 0, 2.4f};
const Vec3 kThrowSpot{-3.5f, 0, 6.f}, kCrateStack{-3.5f, 1.4f, 14.f};
const Vec3 kPastWall{-11.5f, 0, -0.5f}, kLadderFoot{-14.f, 0, 5.f}, kLadderUp{-14.f, 9.f, 8.f};
constexpr float kPlatformHeight = 3.7f; // feet above this: on the tower

float yawTo(const Vec3& d) { return std::atan2(d.x, d.z) * math::kRad2Deg; }
float pitchTo(const Vec3& d) { return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * math::kRad2Deg; }

} // namespace

bool RangeBot::found() {
    if (player_) return true;
    eng::Object* p = scene().findWithTag("Player");
    if (!p) return false;
    player_ = p;
    inventory_ = p->getComponent<weaponselector>();
    yaw_ = p->getComponent<playerrotate>();
    body_ = p->getComponent<playercontroller>();
    if (eng::Object* cam = body_ ? body_->mycamera.get() : nullptr)
        pitch_ = cam->getComponent<camerarotate>();
    return inventory_ && yaw_ && pitch_ && body_;
}

int RangeBot::cratesLeft() const {
    int n = 0;
    for (crate* c : scene().findObjectsOfType<crate>())
        if (!c->broken()) ++n;
    return n;
}

void RangeBot::onStart() {
    RangeReport::finished = false;
    cratesAtStart_ = cratesLeft();
    startRoutine(script(), "script");
}

float RangeBot::eyeHeight() const { return body_ ? body_->cameranextposition : 1.75f; }

void RangeBot::onFrame() {
    if (!found()) return;
    tallyShots();
    RangeReport::cratesBroken = cratesAtStart_ - cratesLeft();
    RangeReport::grenades = 10 - inventory_->grenade;
    countExplosions();
    if (player_->transform().position().y > kPlatformHeight) RangeReport::climbed = true;
    if (looking_) steer();
    if (eng::Time::time() > runLimitSeconds) {
        eng::Log::warning("bot: the range run took too long; stopping");
        eng::Engine::get().requestQuit();
    }
}

void RangeBot::countExplosions() {
    std::erase_if(blasts_, [](const eng::Ref<explosionForce>& r) { return !r; });
    for (explosionForce* e : scene().findObjectsOfType<explosionForce>()) {
        const bool known =
            std::any_of(blasts_.begin(), blasts_.end(), [e](const auto& r) { return r.get() == e; });
        if (!known) {
            blasts_.emplace_back(e);
            ++RangeReport::explosions;
        }
    }
}

void RangeBot::markUsed(int number) {
    if (fired_ & (1u << number)) return;
    fired_ |= 1u << number;
    ++RangeReport::weapons;
}

void RangeBot::tallyShots() {
    // Counted only while the same gun has been out for a frame, so the counter's switch between guns isn't.
    int w = inventory_->WeaponIndex();
    eng::Object* gun =
        w >= 0 && w < int(inventory_->Weapons.size()) ? inventory_->Weapons[size_t(w)].get() : nullptr;
    if (!gun || !gun->activeInHierarchy()) w = -1;
    settled_ = w >= 0 && w == lastWeapon_ ? settled_ + 1 : 0;
    const int ammo = inventory_->currentammo;
    if (settled_ > 2 && ammo < lastAmmo_) {
        RangeReport::shots += lastAmmo_ - ammo;
        markUsed(w);
    }
    lastWeapon_ = w;
    lastAmmo_ = ammo;
}

// Turns the look axes toward the point: the look components' own targets are read, so the bot turns by
// what is still to go, a share per frame.
void RangeBot::steer() {
    const Vec3 eye = player_->transform().position() + Vec3(0, eyeHeight(), 0);
    const Vec3 d = look_ - eye;
    const float dyaw = math::deltaAngle(yaw_->rotationX, yawTo(d));
    const float dpitch = pitchTo(d) - pitch_->rotationY;
    lookError_ = std::sqrt(dyaw * dyaw + dpitch * dpitch);
    ScriptedInput::setAxis(kMouseX,
                           math::clamp(dyaw * 0.35f / std::max(0.1f, yaw_->sensitivityX), -4.f, 4.f));
    ScriptedInput::setAxis(kMouseY,
                           math::clamp(dpitch * 0.35f / std::max(0.1f, pitch_->sensitivityY), -4.f, 4.f));
}

eng::Routine RangeBot::settleAim(float tolerance) {
    const float until = eng::Time::time() + 3.f;
    while (lookError_ > tolerance && eng::Time::time() < until)
        co_await eng::nextFrame();
    co_await eng::waitGameSeconds(0.2);
}

eng::Routine RangeBot::selectGun(int number) {
    const auto& t = game::weapons::kGuns[size_t(number)];
    static const eng::Key digits[10] = {eng::Key::Num1, eng::Key::Num2, eng::Key::Num3, eng::Key::Num4,
                                        eng::Key::Num5, eng::Key::Num6, eng::Key::Num7, eng::Key::Num8,
                                        eng::Key::Num9, eng::Key::Num0};
    const eng::Key key = digits[t.column];
    ScriptedInput::pressKey(key); // opens the panel on that column
    co_await eng::waitGameSeconds(0.2);
    const float until = eng::Time::time() + 3.f;
    while (inventory_->WeaponIndex() != number && eng::Time::time() < until) {
        ScriptedInput::pressKey(key); // the same key again walks down the column
        co_await eng::waitGameSeconds(0.2);
    }
    ScriptedInput::pressButton(kFire1); // closes the panel: the gun comes out
    eng::Object* gun = inventory_->Weapons[size_t(number)].get();
    const float ready = eng::Time::time() + 3.f;
    while (!(gun && gun->activeSelf()) && eng::Time::time() < ready)
        co_await eng::nextFrame();
    co_await eng::waitGameSeconds(1.2); // the ready clip
    eng::Log::infof("bot: {} is out (frame {})", t.name, eng::Time::frameCount());
}

eng::Routine RangeBot::fireMagazine(int number) {
    const auto& t = game::weapons::kGuns[size_t(number)];
    lookAt(kTargets[number]);
    const bool sights = t.kind == game::weapons::Kind::Sniper;
    if (sights) ScriptedInput::holdButton(kAim);
    co_await settleAim(sights ? 0.15f : 0.5f);
    ScriptedInput::holdButton(kFire1);
    const float until = eng::Time::time() + (t.kind == game::weapons::Kind::Coil ? 3.f : giveUpSeconds);
    int reloadAt = t.kind == game::weapons::Kind::Rifle ? t.magazine / 2 : -1; // one reload by hand
    while (eng::Time::time() < until) {
        if (inventory_->currentammo <= 0) break;
        if (reloadAt >= 0 && inventory_->currentammo <= reloadAt) {
            ScriptedInput::releaseButton(kFire1);
            co_await eng::waitGameSeconds(0.4);
            ScriptedInput::pressButton(kReload);
            eng::Log::info("bot: reloads by hand");
            const float done = eng::Time::time() + 6.f;
            while (inventory_->currentammo < t.magazine && eng::Time::time() < done)
                co_await eng::nextFrame();
            co_await eng::waitGameSeconds(0.5);
            ScriptedInput::holdButton(kFire1);
            reloadAt = -1;
        }
        co_await eng::nextFrame();
    }
    ScriptedInput::releaseButton(kFire1);
    if (sights) ScriptedInput::releaseButton(kAim);
    // An empty magazine reloads by itself; wait for it (the coil gun is reloaded by hand).
    if (t.kind == game::weapons::Kind::Coil) ScriptedInput::pressButton(kReload);
    const float done = eng::Time::time() + 10.f;
    co_await eng::waitGameSeconds(0.3);
    while ((inventory_->currentammo < t.magazine || !body_->canclimb) && eng::Time::time() < done)
        co_await eng::nextFrame();
    eng::Log::infof("bot: {} emptied and reloaded ({} shots so far)", t.name, RangeReport::shots);
}

// The disc cutter and the knife carry no ammunition: they count as used once a target took their damage.
eng::Routine RangeBot::closeWork(int number, float seconds, bool strikes) {
    lookAt(kTargets[number]);
    co_await settleAim(1.f);
    const int hitsBefore = RangeReport::hits;
    const float until = eng::Time::time() + seconds;
    if (!strikes) ScriptedInput::holdButton(kFire1);
    while (eng::Time::time() < until) {
        if (strikes) {
            ScriptedInput::pressButton(kFire1);
            co_await eng::waitGameSeconds(0.7);
        } else {
            co_await eng::nextFrame();
        }
    }
    ScriptedInput::releaseButton(kFire1);
    if (RangeReport::hits > hitsBefore) markUsed(number);
    co_await eng::waitGameSeconds(0.5);
    eng::Log::infof("bot: {} dealt {} blows", game::weapons::kGuns[size_t(number)].name,
                    RangeReport::hits - hitsBefore);
}

eng::Routine RangeBot::specials() {
    // A rocket into the barrel row, from straight in front of it, and the grenade launcher's six slugs.
    co_await walkTo(kRocketSpot, false);
    for (int n : {kFirstSpecial, kFirstSpecial + 1}) {
        co_await selectGun(n);
        co_await fireMagazine(n);
    }
    co_await eng::waitGameSeconds(1.5); // the chain
    eng::Log::infof("bot: {} explosions so far", RangeReport::explosions);
    // The flamethrower on a dummy, then the cutter on a crate and the knife on a dummy.
    co_await walkTo(kDummyStand, false);
    co_await selectGun(kFirstSpecial + 2);
    lookAt(kTargets[kFirstSpecial + 2]);
    co_await settleAim(1.f);
    ScriptedInput::holdButton(kFire1);
    co_await eng::waitGameSeconds(3.0);
    ScriptedInput::releaseButton(kFire1);
    co_await eng::waitGameSeconds(0.5);
    co_await walkTo(kCutterSpot, false);
    co_await selectGun(kFirstSpecial + 3);
    co_await closeWork(kFirstSpecial + 3, 4.f, false);
    co_await walkTo(kDummyStand, false);
    co_await selectGun(kFirstSpecial + 4);
    co_await closeWork(kFirstSpecial + 4, 2.2f, true);
    co_await selectGun(2); // back to the rifle for its melee strike and the grenades
}

eng::Routine RangeBot::walkTo(Vec3 point, bool run) {
    const float until = eng::Time::time() + giveUpSeconds;
    if (run) ScriptedInput::holdButton(kRun);
    while (eng::Time::time() < until) {
        Vec3 d = point - player_->transform().position();
        d.y = 0;
        if (math::magnitude(d) < 0.4f) break;
        lookAt(point + Vec3(0, eyeHeight(), 0));
        ScriptedInput::setAxis(kVertical, lookError_ < 25.f ? 1.f : 0.f);
        co_await eng::nextFrame();
    }
    ScriptedInput::setAxis(kVertical, 0.f);
    if (run) ScriptedInput::releaseButton(kRun);
    co_await eng::waitGameSeconds(0.3);
}

eng::Routine RangeBot::climb() {
    lookAt(kLadderUp); // looking up the ladder climbs up it
    co_await settleAim(3.f);
    ScriptedInput::setAxis(kVertical, 1.f);
    ScriptedInput::holdButton(kJump);
    co_await eng::waitGameSeconds(0.3);
    ScriptedInput::releaseButton(kJump);
    const float until = eng::Time::time() + giveUpSeconds;
    while (!RangeReport::climbed && eng::Time::time() < until)
        co_await eng::nextFrame();
    // Off the top and onto the platform.
    lookAt(player_->transform().position() + Vec3(0, eyeHeight(), 3.f));
    co_await eng::waitGameSeconds(1.0);
    ScriptedInput::setAxis(kVertical, 0.f);
    eng::Log::infof("bot: {} the tower", RangeReport::climbed ? "climbed" : "could not climb");
}

eng::Routine RangeBot::script() {
    while (!found())
        co_await eng::nextFrame();
    co_await eng::waitGameSeconds(2.3); // the inventory ignores digit keys for its first 2 s
    // A crouch and back up on the firing line.
    ScriptedInput::pressButton(kCrouch);
    co_await eng::waitGameSeconds(0.8);
    ScriptedInput::pressButton(kCrouch);
    co_await eng::waitGameSeconds(0.6);
    for (int n = 0; n < kFirstSpecial; ++n) {
        co_await selectGun(n);
        co_await fireMagazine(n);
    }
    co_await specials();
    // Melee on a practice dummy.
    co_await walkTo(kDummyStand, false);
    lookAt(kDummyChest);
    co_await settleAim(2.f);
    for (int k = 0; k < 3; ++k) {
        ScriptedInput::pressButton(kMelee);
        co_await eng::waitGameSeconds(0.8);
    }
    // Grenades at the crate stack.
    co_await walkTo(kThrowSpot, false);
    lookAt(kCrateStack);
    co_await settleAim(1.f);
    for (int k = 0; k < 2; ++k) {
        ScriptedInput::pressButton(kThrow);
        co_await eng::waitGameSeconds(1.4);
    }
    co_await eng::waitGameSeconds(2.5); // the fuses
    // Around the lane wall, running, to the tower, and up.
    co_await walkTo(kPastWall, true);
    co_await walkTo(kLadderFoot, false);
    co_await climb();
    looking_ = false;
    ScriptedInput::clearAxis(kMouseX);
    ScriptedInput::clearAxis(kMouseY);
    ScriptedInput::clearAxis(kVertical);
    RangeReport::finished = true;
    eng::Log::info("bot: range run done");
    co_await eng::waitGameSeconds(0.5);
    eng::Engine::get().requestQuit();
}
