#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "game/bot/ScreenTapper.h"

#include <string>

/// Walks from the splash through the menu into a level as a player does, pressing the real buttons: play,
/// choose the shown rifle (or page to an owned one), page the level map to the highest unlocked level, pick
/// it, go hunt, and wait for the loading bar. It closes demonstration adverts that cover the screen.
class MenuBot : public eng::Behaviour {
  public:
    /// Set before the start-up scene loads; the start-up and menu scenes then carry a bot.
    static inline bool active = false;

    int framesBetweenTaps = 12; // lets panels slide and the carousel settle

    void onFrame() override;

  private:
    void press(eng::Object& o, const char* what);
    bool inMenu();

    ScreenTapper tapper_{7};
    int wait_ = 30;
    static inline const bool tracked_ = eng::Statics::track(active);
};
