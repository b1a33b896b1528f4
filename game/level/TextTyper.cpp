/*
 * Runs the briefing from the objective text to the start of play. Messenger stores the text and, a
 * second later, InstructionPanelFull slides the panel in and starts the TypeText routine. onFrame
 * watches for the shown text to equal the message and then shows the button. DeActive slides the
 * panel out and, half a second later, GameplayActivation turns on the controls and timer and
 * raises the flags other classes wait for.
 */
#include "game/level/TextTyper.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"

const eng::MethodTable& TextTyper::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::Messenger, &TextTyper::Messenger);
        m.add(Calls::InstructionPanelFull, &TextTyper::InstructionPanelFull);
        m.add(Calls::DeActive, &TextTyper::DeActive);
        m.add(Calls::GameplayActivation, &TextTyper::GameplayActivation);
        return m;
    }();
    return t;
}

void TextTyper::onStart() { chkTrue = false; }

void TextTyper::onFrame() {
    auto* t = textComp.get();
    // Comparing the texts covers both ways of finishing, letter by letter or through FinishTyping.
    // Clearing once keeps the button from being activated again every frame.
    if (t && once && t->text == message) {
        if (auto* b = button.get()) b->setActive(true);
        once = false;
    }
}

void TextTyper::Messenger(const std::string& text) {
    message = text;
    once = true;
    schedule(Calls::InstructionPanelFull, 1.f);
}

void TextTyper::setPanel(bool down) {
    if (auto* panel = Instructions.get())
        if (auto* anim = panel->getComponent<eng::Animator>()) {
            anim->setBool("panelDown", down);
            anim->setBool("panelUp", !down);
        }
}

void TextTyper::InstructionPanelFull() {
    startRoutine(TypeText(), "TypeText");
    setPanel(true);
}

eng::Routine TextTyper::TypeText() {
    // Copy: the message may be replaced while typing.
    const std::string text = message;
    for (char c : text) {
        // Letters are added to what the component already holds, so it must start empty for the
        // result to match message.
        if (auto* t = textComp.get()) t->text = t->text + c;
        // Waiting a frame as well as the pause limits typing to one letter per frame, even with
        // letterPause at 0.
        co_await eng::nextFrame();
        co_await eng::waitGameSeconds(letterPause);
    }
}

void TextTyper::FinishTyping() {
    // The routine must stop first, or it would go on adding letters after the full text.
    stopRoutine("TypeText");
    if (auto* t = textComp.get()) t->text = message;
}

bool TextTyper::typing() const {
    const auto* t = textComp.get();
    // Empty text doesn't count as typing, which covers the second between Messenger and the panel.
    return once && t && !t->text.empty() && t->text != message;
}

eng::Object* TextTyper::firstGunObject() const {
    eng::Object* rig = SelectedGun.get();
    if (!rig) return nullptr;
    // The holder's first gun is preferred; a search among the rig's children is the fallback when
    // the list is empty or its first entry is unset.
    if (auto* holder = rig->getComponent<GunHanddle>())
        if (!holder->Guns.empty() && holder->Guns.front()) return &holder->Guns.front()->object();
    if (Gun* g = rig->getComponentInChildren<Gun>(true)) return &g->object();
    return nullptr;
}

void TextTyper::DeActive() {
    setPanel(false);
    schedule(Calls::GameplayActivation, 0.5f);
    if (auto* rig = SelectedGun.get()) {
        rig->setActive(false);
        rig->setActive(true);
    }
    if (auto* gun = firstGunObject()) gun->setActive(true);
    if (auto* gm = managerScript.get()) gm->FncHideAllCutSceneCameras();
}

void TextTyper::GameplayActivation() {
    if (auto* gun = firstGunObject()) gun->setActive(true);
    if (auto* d = Dimg.get()) d->setActive(true);
    if (auto* tc = TouchControls.get())
        if (auto* canvas = tc->getComponent<eng::Canvas>()) canvas->setEnabled(true);
    // Subtitles checks this flag before it places a growl or alarm, or gives the ten-second
    // warning.
    chkTrue = true;
    if (auto* t = timer.get()) t->setActive(true);
    GameManager::levelsActivated = true;
    if (auto* r = TargetGraphicRaycaster.get()) r->setEnabled(false);
}
