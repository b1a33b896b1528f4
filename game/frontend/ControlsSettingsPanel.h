#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Name.h"
#include "engine/core/Statics.h"
#include "game/rifle/ControlSettings.h"

#include <string>
#include <vector>

namespace eng {
class Object;
class Scene;
class Text;
} // namespace eng

/// The controls settings: look sensitivity (normal and in the scope), invert Y, stick look speed and dead
/// zone, the left-handed touch layout and a key for every button, with clashes named and a reset. Each
/// change is stored at once and reaches a rig in the scene at once. Built as a panel of its own so both the
/// gameplay pause panel and the menu's settings can host it.
class ControlsSettingsPanel : public eng::Behaviour {
  public:
    enum class Setting { Look, Zoomed, PadSpeed, DeadZone };

    /// Builds the hidden panel under `parent` (a canvas or a panel) and returns its component.
    static ControlsSettingsPanel& build(eng::Scene& s, eng::Object& parent);

    void Open();
    void Close();
    /// One step up (+1) or down (-1) of a numeric setting, kept within its range.
    void Step(Setting which, int direction);
    void ToggleInvertY();
    void ToggleLeftHanded();
    /// The subtitle line on or off, for every level from now on.
    void ToggleSubtitles();
    /// Waits for the next key or mouse button for that input name; Escape cancels.
    void StartRebind(eng::Name button);
    void ResetControls();

    bool listening() const { return listening_; }
    const ControlSettings& settings() const { return settings_; }
    /// The status line: what is being waited for, the last binding and its clashes.
    const std::string& status() const { return status_; }

    /// A controls panel is open somewhere: the back key closes it rather than the panel below.
    static bool anyOpen() { return openCount_ > 0; }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

  private:
    void changed();
    void refresh();

    ControlSettings settings_;
    bool listening_ = false;
    long listenFrom_ = 0;
    eng::Name rebinding_;
    std::string status_;

    struct Row {
        Setting setting;
        eng::Ref<eng::Text> value;
    };
    std::vector<Row> rows_;
    eng::Ref<eng::Text> invertText_, handText_, subtitleText_, statusText_;
    std::vector<std::pair<eng::Name, eng::Ref<eng::Text>>> bindTexts_;

    static inline int openCount_ = 0;
    static inline const bool tracked_ = eng::Statics::track(openCount_);
};
