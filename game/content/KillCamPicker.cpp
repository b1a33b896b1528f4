/*
 * Makes a kit button, puts a KillCamSelector on it, gives the selector the button's own label and
 * has a click advance the choice.
 */
#include "game/content/KillCamPicker.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/HudKit.h"
#include "game/rifle/KillCamSelector.h"

namespace game {

eng::Object& buildKillCamPicker(eng::Scene& s, eng::Object& parent, eng::Vec2 anchor, eng::Vec2 pos) {
    using namespace hud::kit;
    eng::Object& b = button(s, parent, "KillCam", anchor, pos, eng::Vec2(380, 56), "KILL CAM", kPanel);
    auto& selector = b.addComponent<KillCamSelector>();
    if (eng::Transform* l = b.transform().find("Label"))
        selector.label = l->object().getComponent<eng::Text>();
    // The handler captures a Ref rather than the local reference, and skips the call when it
    // yields null.
    eng::Ref<KillCamSelector> ref(&selector);
    b.getComponent<eng::Button>()->onClick.add([ref] {
        if (auto* k = ref.get()) k->Next();
    });
    return b;
}

} // namespace game
