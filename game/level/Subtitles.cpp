/*
 * Turns sound cues into one line of HUD text and clears it after a set time. growl and alarm both
 * go through heard, which works out the side from the rifle's position and yaw and passes the
 * finished sentence to say. These static functions reach the component through current_, which
 * onStart sets; until then a line is logged but not shown. onFrame adds the ten-second warning and
 * clears the text once hideAt_ has passed.
 */
#include "game/level/Subtitles.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/StoreKeys.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"

#include <cctype>
#include <cmath>

namespace math = eng::math;

std::string Subtitles::sideOf(const eng::Vec3& listener, float yawDegrees, const eng::Vec3& source) {
    const eng::Vec3 d = source - listener;
    // An offset that isn't finite or has almost no horizontal length gives no usable angle. A
    // source straight overhead ends here too, since height is ignored.
    if (!math::isFinite(d) || (std::abs(d.x) < 1e-4f && std::abs(d.z) < 1e-4f)) return "close by";
    // Into the listener's frame: +z ahead, +x right.
    const eng::Vec3 local = math::angleAxis(-yawDegrees, math::up()) * eng::Vec3(d.x, 0.f, d.z);
    const float angle = std::atan2(local.x, local.z) * 180.f / 3.14159265f; // 0 ahead, 90 right
    // Each test below relies on the earlier ones having failed. At -135 degrees, a is 135 and side
    // is "left", so all four tests fail and the result is "behind you, left".
    const float a = std::abs(angle);
    const char* side = angle > 0.f ? "right" : "left";
    if (a <= 30.f) return "ahead";
    if (a >= 150.f) return "behind you";
    if (a < 60.f) return std::string("ahead, ") + side;
    if (a <= 120.f) return std::string("to your ") + side;
    return std::string("behind you, ") + side;
}

std::string Subtitles::named(std::string_view species) {
    std::string name(species);
    // The cast matters: tolower is undefined for a negative char other than EOF.
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The article follows the first letter, not the sound. An empty name skips name[0] and takes
    // "A ".
    const bool vowel = !name.empty() && std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    return std::string(vowel ? "An " : "A ") + name;
}

std::string Subtitles::growlLine(std::string_view species, const std::string& side) {
    return named(species) + " growls, " + side;
}

std::string Subtitles::alarmLine(std::string_view species, const std::string& side) {
    return named(species) + " calls in alarm, " + side;
}

void Subtitles::say(const std::string& text) {
    eng::Log::infof("Subtitle: {}", text);
    Subtitles* s = current_;
    if (!enabled || !s) return;
    if (!s->line) s->line = s->getComponent<eng::Text>();
    if (eng::Text* t = s->line.get()) t->text = text;
    // A new line replaces the old one and restarts its time. Unscaled time keeps slow motion from
    // stretching it: said at 12 s with showSeconds 3, it goes at 15 s.
    s->hideAt_ = eng::Time::unscaledTime() + s->showSeconds;
}

void Subtitles::heard(std::string_view species, const eng::Vec3& source,
                      std::string (*line)(std::string_view, const std::string&)) {
    GameManager* gm = GameManager::Instance;
    eng::Object* rifle = gm ? gm->finalSniper.get() : nullptr;
    // chkTrue turns true in TextTyper::GameplayActivation, so cues during the briefing are dropped
    // without even a log entry.
    if (!rifle || !TextTyper::chkTrue) return;
    const float yaw = math::toEuler(rifle->transform().rotation()).y;
    say(line(species, sideOf(rifle->transform().position(), yaw, source)));
}

void Subtitles::growl(std::string_view species, const eng::Vec3& source) {
    heard(species, source, growlLine);
}

void Subtitles::alarm(std::string_view species, const eng::Vec3& source) {
    heard(species, source, alarmLine);
}

void Subtitles::onStart() {
    current_ = this;
    const int level = eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 1);
    enabled = eng::PreferenceStore::getInt(game::keys::SubtitlesOn, level == 1 ? 1 : 0) != 0;
    if (!line) line = getComponent<eng::Text>();
    if (eng::Text* t = line.get()) t->text.clear();
}

void Subtitles::onFrame() {
    // warned10_ limits the warning to once per component. The test above zero keeps a countdown
    // that hasn't been set, or has run out, from setting it off.
    if (TextTyper::chkTrue && !warned10_ && Timer::timeLeft > 0.f && Timer::timeLeft <= 10.f) {
        warned10_ = true;
        say("Ten seconds left");
    }
    // Zero means no line is waiting to be cleared.
    if (hideAt_ > 0 && eng::Time::unscaledTime() >= hideAt_) {
        hideAt_ = 0;
        if (eng::Text* t = line.get()) t->text.clear();
    }
}
