#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <string>

namespace eng {
class Object;
class Text;
class GraphicRaycaster;
} // namespace eng
class GameManager;

/// The level briefing: slides the panel in, types the objective letter by letter, shows the button, and on
/// the button hands over to gameplay (rifle, controls, countdown).
class TextTyper : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName Messenger{"Messenger"};
        static inline const eng::MethodName InstructionPanelFull{"InstructionPanelFull"};
        static inline const eng::MethodName DeActive{"DeActive"};
        static inline const eng::MethodName GameplayActivation{"GameplayActivation"};
    };

    float letterPause = 0.05f;
    eng::Ref<eng::Text> textComp;
    eng::Ref<eng::Object> Instructions; // the panel; its animator has "panelDown" and "panelUp"
    eng::Ref<eng::Object> TouchControls;
    eng::Ref<eng::Object> Dimg;
    eng::Ref<eng::Object> timer;
    eng::Ref<eng::Object> button;
    static inline bool chkTrue = false;
    eng::Ref<GameManager> managerScript;
    eng::Ref<eng::Object> SelectedGun;
    std::string message;
    bool once = false;
    eng::Ref<eng::GraphicRaycaster> TargetGraphicRaycaster;

    void Messenger(const std::string& text);
    void InstructionPanelFull();
    void DeActive();
    void GameplayActivation();
    /// Shows the whole objective at once (a tap or key while it types); the button follows as usual.
    void FinishTyping();
    /// The objective is being typed.
    bool typing() const;

    void onStart() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    eng::Routine TypeText();
    void setPanel(bool down);
    eng::Object* firstGunObject() const;
    static inline const bool tracked_ = eng::Statics::track(chkTrue);
};
