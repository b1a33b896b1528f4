#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"

#include <string>
#include <string_view>

namespace eng {
class Text;
}

/// The subtitle line: names the sound cues a player must not miss (a predator's growl or an animal's alarm
/// call and from which side, the countdown's last ten seconds) on the HUD for a few seconds. On by default
/// for the first level; the store's "Subtitles" row, once written, decides for every level.
class Subtitles : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> line; // on the same object when not set
    float showSeconds = 3.f;  // real seconds a line stays

    static inline bool enabled = false;

    /// Where a sound is heard from, for a listener at `listener` facing `yawDegrees`: "ahead", "behind
    /// you", "to your left", "ahead, right", "behind you, left" ...
    static std::string sideOf(const eng::Vec3& listener, float yawDegrees, const eng::Vec3& source);
    /// "A tiger growls, behind you, left".
    static std::string growlLine(std::string_view species, const std::string& side);
    /// Shows a line when subtitles are on (and logs it either way).
    static void say(const std::string& text);
    /// A growl heard from `source`, placed against the level's rifle.
    static void growl(std::string_view species, const eng::Vec3& source);
    /// "A stag calls in alarm, ahead".
    static std::string alarmLine(std::string_view species, const std::string& side);
    /// A startled animal's alarm call heard from `source`, placed against the level's rifle.
    static void alarm(std::string_view species, const eng::Vec3& source);

    void onStart() override;
    void onFrame() override;

  private:
    // "A tiger" / "An elephant": the species' name in lower case after its article.
    static std::string named(std::string_view species);
    // Says `line(species, side)` for a sound at `source`, once play has begun and the level has a rifle.
    static void heard(std::string_view species, const eng::Vec3& source,
                      std::string (*line)(std::string_view, const std::string&));
    static inline Subtitles* current_ = nullptr;
    double hideAt_ = 0;
    bool warned10_ = false;
    static inline const bool tracked_ = eng::Statics::track(enabled) && eng::Statics::track(current_);
};
