#pragma once
#include <string>

namespace eng {
class Animation;
class Object;
} // namespace eng

/// Cross-fades a clip player to a clip once per change of clip. Asking again every frame would restart the
/// fade from wherever it is, so it would never finish; a missing clip is reported once.
class ClipFader {
  public:
    /// Fades `anim` to `clip` over `seconds` unless that clip is already what it is fading to and playing.
    void fadeTo(eng::Animation* anim, const std::string& clip, float seconds, const eng::Object& owner,
                const char* ownerKind);
    /// Starts `clip` at once (no fade) and remembers it.
    void playNow(eng::Animation* anim, const std::string& clip);
    /// Forgets the clip last asked for, so the next request fades again.
    void reset() { fadingTo_.clear(); }

  private:
    std::string fadingTo_;
    bool warned_ = false;
};
