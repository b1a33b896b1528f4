#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class Object;
}

/// Holds the pointer captured while the hunt is played (hidden, relative motion): from the end of the
/// briefing on, as long as none of the listed panels is open and the window has the focus. A panel frees it
/// and closing it takes it back; after a focus loss a click into the view takes it back.
class PointerCapture : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::Object>> panels; // pause, outcome and notice panels

    /// Whether this frame's rules want the pointer held.
    bool wantsCapture() const;

    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    bool inPlay() const;
    void apply(bool captured);

    bool waitingForClick_ = false; // the focus went away while playing
};
