#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace eng {
class Button;
class Text;
}

/// The plain menu: the unlocked levels, the owned rifles and the coin balance, read from the store when the
/// menu opens. Picking a level stores it with the chosen rifle and opens the gameplay scene.
class LevelSelect : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Button>> levelButtons; // 12
    std::vector<eng::Ref<eng::Button>> rifleButtons; // 4
    eng::Ref<eng::Text> coins;
    eng::Ref<eng::Text> chosenRifle;

    void pickLevel(int level);
    void pickRifle(int rifle);
    void onStart() override;

private:
    void refresh();
};
