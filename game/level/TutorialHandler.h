#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MethodName.h"
#include "engine/core/Statics.h"

namespace eng {
class Object;
}

/// The level-1 tutorial: five hint panels that reveal the controls step by step. The hint buttons, the zoom
/// slider and the skip button file step requests; each frame handles the first pending one in a fixed order.
/// Once an animal is in the sights the tutorial is stored as done and never runs again.
class TutorialHandler : public eng::Behaviour {
  public:
    /// The names sent to this class by name: the hint buttons, the zoom slider, the skip button, play begun.
    struct Calls {
        static inline const eng::MethodName OneBoolFunc{"OneBoolFunc"}, TwoBoolFunc{"TwoBoolFunc"},
            ThreeBoolFunc{"ThreeBoolFunc"}, FourBoolFunc{"FourBoolFunc"}, FiveBoolFunc{"FiveBoolFunc"},
            BtnSkip{"BtnSkip"}, PanelShow{"PanelShow"};
    };

    eng::Ref<eng::Object> one, two, three, four, five; // the hint panels, in order
    eng::Ref<eng::Object> panel;                       // its animator is enabled by PanelShow
    eng::Ref<eng::Object> firebutton, aimButton;
    eng::Ref<eng::Object> dummy3, dummy4, dummy5; // markers pointing at the control a hint names
    bool oneBool = false, twoBool = false, threeBool = false, fourBool = false, fiveBool = false;
    static inline bool deerInfront = false;
    eng::Ref<eng::Object> left, right; // shown only in the tutorial
    eng::Ref<eng::Object> TouchPad;
    eng::Ref<eng::Object> GoBtnSkip;

    void OneBoolFunc() { oneBool = true; }
    void TwoBoolFunc() { twoBool = true; }
    void ThreeBoolFunc() { threeBool = true; }
    void FourBoolFunc() { fourBool = true; }
    void FiveBoolFunc() { fiveBool = true; }
    /// Skips the hints: the fire step is requested and the look pad and both buttons are shown.
    void BtnSkip();
    void PanelShow();

    /// Level 1 ("StartDeerlevel", default 1) while "TutorialLevel" (default 0) is 0.
    static bool active();
    /// How the tutorial ended in this scene: "done", "skipped", or "none" when it did not run.
    static const char* result();

    void onStart() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    static inline bool ran_ = false, skipped_ = false, done_ = false;
    static inline const bool tracked_ = eng::Statics::track(deerInfront) && eng::Statics::track(ran_) &&
                                        eng::Statics::track(skipped_) && eng::Statics::track(done_);
};
