/*
 * Copies the gun's zoom index, reached through GUIManager, to the slider and label every frame.
 * Without a slider or gun, both keep what they last showed.
 */
#include "game/level/ZoomSliderFollower.h"

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/GUIManager.h"
#include "game/rifle/Gun.h"

#include <algorithm>
#include <string>

void ZoomSliderFollower::onFrame() {
    if (!slider) slider = getComponent<eng::Slider>();
    eng::Slider* sl = slider.get();
    GUIManager* gui = GUIManager::Instance;
    Gun* gun = gui ? gui->player.get() : nullptr;
    if (!sl || !gun) return;
    const int steps = int(gun->ZoomFOVLists.size());
    const float step = std::clamp(float(gun->IndexZoom), sl->minValue(), sl->maxValue());
    if (sl->value() != step) sl->setValueWithoutNotify(step);
    // The index counts from 0 and the label from 1: index 0 of 3 steps gives "1/3". An empty step
    // list clears the label.
    if (eng::Text* t = stepText.get())
        t->text = steps > 0 ? std::to_string(std::clamp(gun->IndexZoom, 0, steps - 1) + 1) + "/" +
                                  std::to_string(steps)
                            : "";
}
