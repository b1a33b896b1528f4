#include "game/wildlife/SelfDamage.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UIImage.h"
#include "game/level/SceneFadeInOut.h"
#include "game/rifle/FPSController.h"
#include "game/wildlife/BloodScreen.h"
#include "game/wildlife/PlayerDeath.h"

#include <cmath>

const eng::MethodTable& SelfDamage::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::Damage, &SelfDamage::Damage);
        return m;
    }();
    return t;
}

void SelfDamage::onStart() { gameOver = false; }

void SelfDamage::onFrame() {
    if (!damage) return;
    Damage(kTestHit);
    damage = false;
}

void SelfDamage::Damage(float d) {
    if (!std::isfinite(d) || d < 0.f) {
        eng::Log::errorf("SelfDamage on '{}': a hit of {} is refused", object().name(), d);
        return;
    }
    eng::UIImage* bar = healthFill.get();
    if (!bar && !warnedBar_) {
        eng::Log::errorf("SelfDamage on '{}' has no health bar: hits only flash the screen", object().name());
        warnedBar_ = true;
    }
    if (bar && bar->fillAmount() > 0.f) {
        // Without the aiming controller this isn't the sniper player: the hit only flashes.
        if (FPSController* aim = getComponent<FPSController>()) {
            aim->stunY = kKick;
            if (auto* src = getComponent<eng::AudioSource>(); src && playerHit) src->playOneShot(playerHit);
            bar->setFillAmount(bar->fillAmount() - d);
            eng::Log::infof("Player hit: health {:.2f}", bar->fillAmount());
        }
    } else if (bar) {
        downedHit();
    }
    hitalpha = 1.f;
    if (BloodScreen* blood = bloodScreen.get()) blood->blendamount = 1.f;
}

void SelfDamage::downedHit() {
    // The first hit on an empty bar starts the fade to black; a later one, once it is dark enough, ends the
    // game.
    SceneFadeInOut* fade = scene().findObjectOfType<SceneFadeInOut>();
    if (!fade && !warnedFade_) {
        eng::Log::warningf("SelfDamage on '{}': no screen fade in the scene; the screen counts as dark",
                           object().name());
        warnedFade_ = true;
    }
    if (fade && fade->sceneStarting) eng::Log::info("Player down: the screen fades");
    if (fade) fade->sceneStarting = false;
    if (FPSController* aim = getComponent<FPSController>()) aim->stunY = kKick;
    if (PlayerDeath* roll = deathRoll.get(); roll && !roll->enabled()) {
        // The look sets the view's rotation every frame and would undo the roll: it stops while the player is
        // down.
        if (FPSController* aim = getComponent<FPSController>()) aim->setEnabled(false);
        roll->setEnabled(true);
    }
    const float alpha = fade ? fade->alpha() : 1.f;
    if (alpha >= kDarkEnough && !gameOver) {
        gameOver = true;
        // The engine has no handset vibration yet; nothing else to do here.
        eng::Log::info("Player dead: game over");
    }
}

void SelfDamage::onGui() {
    hitalpha -= hitalpha / 100.f;
    if (!TextureDamage || hitalpha <= 0.f) return;
    const eng::Vec4 before = eng::Gui::color;
    eng::Gui::color = eng::Vec4(1.f, 1.f, 1.f, hitalpha);
    eng::Gui::drawTexture(eng::Rect{0.f, 0.f, float(eng::Screen::width()), float(eng::Screen::height())},
                          TextureDamage);
    // Later GUI code keeps its own tint.
    eng::Gui::color = before;
}
