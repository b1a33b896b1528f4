#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "game/bot/ScreenTapper.h"

#include <string>

/// Walks from the splash through the menu into a level as a player does, pressing the real buttons: the daily
/// bonus when it is there, play,
/// buy rifle 2 once the coins cover it and one scope step for it from what is left, choose it (or an owned
/// rifle until then), page the level map to the highest unlocked level, pick it, go hunt, and wait for the
/// loading bar. It closes demonstration adverts that cover the screen.
class MenuBot : public eng::Behaviour {
  public:
    /// Set before the start-up scene loads; the start-up and menu scenes then carry a bot.
    static inline bool active = false;

    int framesBetweenTaps = 12; // lets panels slide and the carousel settle
    /// The rifle the bot saves for, then dresses with a scope step and hunts with.
    static constexpr int kGoalRifle = 2;

    void onFrame() override;

  private:
    void press(eng::Object& o, const char* what);
    bool inMenu();
    bool inRiflePanel();

    ScreenTapper tapper_{7};
    int wait_ = 30;
    bool triedTooPoor_ = false; // one refused purchase per menu visit
    bool bonusClosed_ = false;
    static constexpr int kPanelSlideFrames = 40;
    static inline const bool tracked_ = eng::Statics::track(active);
};
