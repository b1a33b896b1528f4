/*
 * Walks a new player through the controls by showing and hiding hint panels. The named calls only
 * file requests in the step flags, apart from BtnSkip, which also shows controls at once, and
 * PanelShow, which starts an animator. onFrame then handles one request per frame, with
 * deerInfront ahead of all steps. Reaching deerInfront stores the tutorial as done, which makes
 * active() false and ends the work in onFrame from the next frame on.
 */
#include "game/level/TutorialHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GameManager.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/GunHanddle.h"

namespace {

// Unset references are ignored, so a scene may leave out a panel or marker.
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

} // namespace

const eng::MethodTable& TutorialHandler::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::OneBoolFunc, &TutorialHandler::OneBoolFunc);
        m.add(Calls::TwoBoolFunc, &TutorialHandler::TwoBoolFunc);
        m.add(Calls::ThreeBoolFunc, &TutorialHandler::ThreeBoolFunc);
        m.add(Calls::FourBoolFunc, &TutorialHandler::FourBoolFunc);
        m.add(Calls::FiveBoolFunc, &TutorialHandler::FiveBoolFunc);
        m.add(Calls::BtnSkip, &TutorialHandler::BtnSkip);
        m.add(Calls::PanelShow, &TutorialHandler::PanelShow);
        return m;
    }();
    return t;
}

bool TutorialHandler::active() {
    // Both values are read from the store on each call, so a change to either takes effect at the
    // next check.
    return eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 1) == 1 &&
           eng::PreferenceStore::getInt(game::keys::TutorialLevel, 0) == 0;
}

const char* TutorialHandler::result() {
    if (!ran_) return "none";
    // A skip is reported only once done_ is set as well. After BtnSkip alone, with no animal in
    // the sights yet, the result is "unfinished".
    if (done_) return skipped_ ? "skipped" : "done";
    return "unfinished";
}

void TutorialHandler::BtnSkip() {
    // The hints don't vanish here: onFrame hides them when it reaches this flag, after any earlier
    // step still pending.
    fiveBool = true;
    show(TouchPad, true);
    show(aimButton, true);
    show(firebutton, true);
    skipped_ = true;
}

void TutorialHandler::PanelShow() {
    if (eng::Object* p = panel.get())
        if (auto* anim = p->getComponent<eng::Animator>()) anim->setEnabled(true);
}

void TutorialHandler::onStart() {
    deerInfront = false;
    oneBool = twoBool = threeBool = fourBool = fiveBool = false;
    // These are static and outlive the component, so each start must clear what the previous scene
    // left.
    ran_ = skipped_ = done_ = false;
    // Without the tutorial no step will reveal the fire and aim buttons, so they are shown right
    // away.
    if (!active()) {
        show(firebutton, true);
        show(aimButton, true);
        show(left, false);
        show(right, false);
        show(GoBtnSkip, false);
        return;
    }
    ran_ = true;
    eng::Log::info("inside start if");
    show(one, true);
}

void TutorialHandler::onFrame() {
    if (!active()) return;
    if (deerInfront) {
        // The look pad stays: hidden here, nothing would bring it back, and a touch player could not turn
        // to follow an animal that bolts after a miss.
        show(firebutton, true);
        show(five, true);
        show(four, false);
        show(dummy4, false);
        show(three, false);
        show(aimButton, true);
        // This write makes active() false, so this branch runs once and any step flags still set
        // are never handled.
        eng::PreferenceStore::setInt(game::keys::TutorialLevel, 1);
        done_ = true;
    } else if (oneBool) {
        show(one, false);
        show(two, true);
        show(dummy3, true);
        oneBool = false;
        eng::Log::info("inside one");
    } else if (twoBool) {
        show(TouchPad, true);
        show(one, false);
        show(two, false);
        show(three, true);
        show(dummy3, false);
        show(dummy4, true);
        twoBool = false;
        eng::Log::info("inside two");
    } else if (threeBool) {
        // This step also works the zoom itself. If the manager, rifle or holder is missing, only
        // the zoom is skipped and the hints still advance.
        if (GameManager* gm = GameManager::Instance)
            if (eng::Object* rig = gm->finalSniper.get())
                if (auto* holder = rig->getComponent<GunHanddle>()) holder->Zoom();
        show(one, false);
        show(two, false);
        show(three, false);
        show(four, true);
        threeBool = false;
        show(dummy4, false);
        show(dummy5, false);
        show(aimButton, true);
        eng::Log::info("inside three");
    } else if (fourBool) {
        show(one, false);
        show(two, false);
        show(three, false);
        show(four, false);
        fourBool = false;
        show(dummy5, false);
        eng::Log::info("inside four");
    } else if (fiveBool) {
        show(dummy4, false);
        show(firebutton, true);
        show(one, false);
        show(two, false);
        show(three, false);
        show(four, false);
        fiveBool = false;
        eng::Log::info("inside five");
    }
}
