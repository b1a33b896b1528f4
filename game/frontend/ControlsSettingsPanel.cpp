/*
 * Builds the panel's widgets in code and ties their buttons to the panel's methods. The numeric
 * steps and the layout switches edit settings_ and end in changed(), which saves, applies and
 * redraws; subtitles and key bindings have stores of their own and need only refresh(). A rebind
 * spans several frames: StartRebind() arms listening_ and onFrame() takes the key. The widgets
 * hold no state, so whatever alters settings_, status_ or listening_ while the panel shows has to
 * be followed by refresh().
 */
#include "game/frontend/ControlsSettingsPanel.h"

#include "engine/app/BindingStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/HudKit.h"
#include "game/level/StoreKeys.h"
#include "game/level/Subtitles.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

using eng::Object;
using eng::Vec2;
using eng::Vec4;
namespace kit = game::hud::kit;

namespace {

eng::BindingStore bindings() { return eng::BindingStore(std::string(game::keys::BindPrefix)); }

// The caption is also part of the row's object names ("Label Mouse look", "Less Mouse look"), so a
// new wording renames those objects too.
const char* label(ControlsSettingsPanel::Setting s) {
    switch (s) {
    case ControlsSettingsPanel::Setting::Look:
        return "Mouse look";
    case ControlsSettingsPanel::Setting::Zoomed:
        return "Scope look";
    case ControlsSettingsPanel::Setting::PadSpeed:
        return "Stick look";
    case ControlsSettingsPanel::Setting::DeadZone:
        return "Stick dead zone";
    }
    return "";
}

// The callback keeps a Ref and looks the panel up at the click, so a click that arrives after the
// panel is gone does nothing. An object without a Button is skipped silently.
template <class F> void onClick(Object& buttonObject, eng::Ref<ControlsSettingsPanel> panel, F f) {
    if (auto* b = buttonObject.getComponent<eng::Button>())
        b->onClick.add([panel, f] {
            if (auto* p = panel.get()) f(*p);
        });
}

} // namespace

ControlsSettingsPanel& ControlsSettingsPanel::build(eng::Scene& s, Object& parent) {
    const Vec4 dark(0.2f, 0.22f, 0.2f, 1);
    Object& root = kit::element(s, parent, "ControlsSettings", Vec2(0.5f), Vec2(0), Vec2(1000, 660));
    kit::image(root, Vec4(0.07f, 0.09f, 0.08f, 0.96f), true);
    auto& panel = root.addComponent<ControlsSettingsPanel>();
    eng::Ref<ControlsSettingsPanel> ref(&panel);
    Object& title = kit::element(s, root, "Title", Vec2(0.5f, 1.f), Vec2(0, -40), Vec2(900, 50));
    kit::text(title, "CONTROLS", 36, eng::TextAlign::MiddleCenter);

    // Left column: the numeric settings with - and + and the two switches.
    const Setting numeric[] = {Setting::Look, Setting::Zoomed, Setting::PadSpeed, Setting::DeadZone};
    // Rows hang from the top edge, 62 apart: the four numeric ones at -110, -172, -234 and -296,
    // then the switches at -358, -420 and -482. Another numeric row pushes the switches down by
    // 62.
    float y = -110.f;
    for (Setting which : numeric) {
        const std::string name = std::string(label(which));
        Object& l =
            kit::element(s, root, ("Label " + name).c_str(), Vec2(0.f, 1.f), Vec2(150, y), Vec2(240, 44));
        kit::text(l, name, 22, eng::TextAlign::MiddleLeft);
        Object& minus = kit::button(s, root, ("Less " + name).c_str(), Vec2(0.f, 1.f), Vec2(300, y),
                                    Vec2(44, 44), "-", dark);
        Object& v =
            kit::element(s, root, ("Value " + name).c_str(), Vec2(0.f, 1.f), Vec2(385, y), Vec2(120, 44));
        Object& plus = kit::button(s, root, ("More " + name).c_str(), Vec2(0.f, 1.f), Vec2(470, y),
                                   Vec2(44, 44), "+", dark);
        // Only the value text is remembered, empty for now; refresh() fills it from settings_. The
        // setting stored beside it tells refresh() which format to use.
        panel.rows_.push_back({which, &kit::text(v, "", 22, eng::TextAlign::MiddleCenter, kit::kAccent)});
        onClick(minus, ref, [which](ControlsSettingsPanel& p) { p.Step(which, -1); });
        onClick(plus, ref, [which](ControlsSettingsPanel& p) { p.Step(which, 1); });
        y -= 62.f;
    }
    Object& invert = kit::button(s, root, "InvertY", Vec2(0.f, 1.f), Vec2(270, y), Vec2(400, 48), "", dark);
    // The caption is taken from the button's first child, so this relies on kit::button putting
    // its text there. The other switches and the binding rows do the same.
    panel.invertText_ = invert.transform().child(0)->object().getComponent<eng::Text>();
    onClick(invert, ref, [](ControlsSettingsPanel& p) { p.ToggleInvertY(); });
    y -= 62.f;
    Object& hand = kit::button(s, root, "LeftHanded", Vec2(0.f, 1.f), Vec2(270, y), Vec2(400, 48), "", dark);
    panel.handText_ = hand.transform().child(0)->object().getComponent<eng::Text>();
    onClick(hand, ref, [](ControlsSettingsPanel& p) { p.ToggleLeftHanded(); });
    y -= 62.f;
    Object& subs = kit::button(s, root, "Subtitles", Vec2(0.f, 1.f), Vec2(270, y), Vec2(400, 48), "", dark);
    panel.subtitleText_ = subs.transform().child(0)->object().getComponent<eng::Text>();
    onClick(subs, ref, [](ControlsSettingsPanel& p) { p.ToggleSubtitles(); });

    // Right column: one button per input name; pressing it waits for the new key.
    y = -110.f;
    // One row for each binding the input system lists, 46 apart. The name is copied into the
    // callback and into bindTexts_, so neither depends on the loop's reference.
    for (const eng::ButtonBinding& b : eng::InputBindings::buttons()) {
        const eng::Name name = b.name;
        Object& row = kit::button(s, root, ("Bind " + name.str()).c_str(), Vec2(1.f, 1.f), Vec2(-230, y),
                                  Vec2(400, 40), "", dark);
        panel.bindTexts_.emplace_back(name, row.transform().child(0)->object().getComponent<eng::Text>());
        onClick(row, ref, [name](ControlsSettingsPanel& p) { p.StartRebind(name); });
        y -= 46.f;
    }

    Object& status = kit::element(s, root, "Status", Vec2(0.5f, 0.f), Vec2(0, 110), Vec2(940, 40));
    panel.statusText_ = &kit::text(status, "", 22, eng::TextAlign::MiddleCenter, kit::kAccent);
    Object& reset =
        kit::button(s, root, "ResetControls", Vec2(0.5f, 0.f), Vec2(-120, 50), Vec2(220, 56), "RESET", dark);
    onClick(reset, ref, [](ControlsSettingsPanel& p) { p.ResetControls(); });
    Object& back =
        kit::button(s, root, "Back", Vec2(0.5f, 0.f), Vec2(120, 50), Vec2(220, 56), "BACK", kit::kAccent);
    onClick(back, ref, [](ControlsSettingsPanel& p) { p.Close(); });
    root.setActive(false);
    return panel;
}

// Reads the stored settings afresh on every showing. No edit is lost by this, because changed()
// saves each one as it is made. A rebind left pending and an old status line are dropped as well.
void ControlsSettingsPanel::onEnable() {
    ++openCount_;
    settings_ = ControlSettings::load();
    // Outside a level (the menu) the switch shows what is stored, once it is.
    if (eng::PreferenceStore::hasKey(game::keys::SubtitlesOn))
        Subtitles::enabled = eng::PreferenceStore::getInt(game::keys::SubtitlesOn) != 0;
    listening_ = false;
    status_.clear();
    refresh();
}

// The guard keeps the count from going below zero; from -1, the next panel to open would only
// bring it to 0 and anyOpen() would deny it.
void ControlsSettingsPanel::onDisable() {
    if (openCount_ > 0) --openCount_;
}

void ControlsSettingsPanel::Open() { object().setActive(true); }

void ControlsSettingsPanel::Close() {
    listening_ = false;
    object().setActive(false);
}

// Only the sign of direction counts, and zero steps down. The result is clamped to the setting's
// range, so a step at the limit changes nothing but still saves and redraws.
void ControlsSettingsPanel::Step(Setting which, int direction) {
    const float d = direction > 0 ? 1.f : -1.f;
    switch (which) {
    case Setting::Look:
        // Steps of a quarter more or less, like a mouse's own sensitivity settings.
        settings_.degreesPerCount = std::clamp(settings_.degreesPerCount * std::pow(1.25f, d), 0.005f, 1.f);
        break;
    case Setting::Zoomed:
        // Works in tenths and rounds, so an uneven stored value falls onto the grid and float
        // error does not build up: 0.73 up gives 7.3 + 1 = 8.3, rounded to 8, so 0.8.
        settings_.zoomedScale = std::clamp(std::round(settings_.zoomedScale * 10.f + d) / 10.f, 0.1f, 3.f);
        break;
    case Setting::PadSpeed:
        settings_.padDegreesPerSecond = std::clamp(settings_.padDegreesPerSecond + 30.f * d, 30.f, 720.f);
        break;
    case Setting::DeadZone:
        // Works in twentieths, which are steps of 5 %: 0.12 up gives 2.4 + 1 = 3.4, rounded to 3,
        // so 0.15.
        settings_.padDeadZone = std::clamp(std::round(settings_.padDeadZone * 20.f + d) / 20.f, 0.f, 0.5f);
        break;
    }
    changed();
}

void ControlsSettingsPanel::ToggleInvertY() {
    settings_.invertY = !settings_.invertY;
    changed();
}

void ControlsSettingsPanel::ToggleLeftHanded() {
    settings_.leftHanded = !settings_.leftHanded;
    status_ = "The touch layout changes when the next level starts";
    changed();
}

// Bypasses changed() because the flag is not part of ControlSettings; it is stored under its own
// key.
void ControlsSettingsPanel::ToggleSubtitles() {
    Subtitles::enabled = !Subtitles::enabled;
    eng::PreferenceStore::setInt(game::keys::SubtitlesOn, Subtitles::enabled ? 1 : 0);
    refresh();
}

// Arms the wait and returns; onFrame() finishes it. A name without a binding is ignored, and a
// second call while waiting simply switches to the new name.
void ControlsSettingsPanel::StartRebind(eng::Name button) {
    if (!eng::InputBindings::button(button)) return;
    listening_ = true;
    rebinding_ = button;
    listenFrom_ = eng::Time::frameCount() + 1; // not the click that asked for it
    status_ = fmt::format("Press a key or mouse button for {} (Escape cancels)", button.str());
    refresh();
}

// Ends a pending rebind first, so that the next key press is not bound over the restored defaults.
// The key bindings are reset in their own store, while the default settings are saved by
// changed(). The subtitle switch keeps its value.
void ControlsSettingsPanel::ResetControls() {
    listening_ = false;
    bindings().reset();
    settings_ = ControlSettings{};
    status_ = "Controls reset to their defaults";
    changed();
}

// While a rebind is pending the back key only cancels it and the panel stays open; the return at
// the end of that branch keeps one press from doing both.
void ControlsSettingsPanel::onFrame() {
    if (!listening_) {
        if (eng::Input::backKeyDown()) Close();
        return;
    }
    if (eng::Time::frameCount() < listenFrom_) return;
    if (eng::Input::getKeyDown(eng::Key::Escape) || eng::Input::getKeyDown(eng::Key::Back)) {
        listening_ = false;
        status_ = "Unchanged";
        refresh();
        return;
    }
    // Takes the first key that went down this frame in enum order, so of two pressed together the
    // lower number wins. Key value 0 is left out.
    for (int k = 1; k < eng::kKeyCount; ++k) {
        const eng::Key key = eng::Key(k);
        if (!eng::Input::getKeyDown(key)) continue;
        listening_ = false;
        // The key is bound even when other inputs use it; the names returned are only reported in
        // the status line, and those inputs keep their keys.
        std::vector<eng::Name> clash = bindings().rebind(rebinding_, key);
        status_ = fmt::format("{} = {}", rebinding_.str(), eng::keyName(key));
        if (!clash.empty()) {
            status_ += "  - also used by";
            for (size_t i = 0; i < clash.size(); ++i)
                status_ += (i ? ", " : " ") + clash[i].str();
        }
        eng::Log::infof("Controls: {}", status_);
        refresh();
        return;
    }
}

void ControlsSettingsPanel::changed() {
    settings_.save();
    // Felt at once by a rig in this scene; every level start applies the stored values anyway.
    if (FPSController* look = scene().findObjectOfType<FPSController>())
        settings_.apply(*look, look->object().getComponentsInChildren<Gun>(true));
    refresh();
}

// Rewrites every text rather than the one that changed, since binding one key can add or remove
// the clash mark on other rows. Texts that no longer exist are skipped.
void ControlsSettingsPanel::refresh() {
    for (Row& r : rows_) {
        eng::Text* t = r.value.get();
        if (!t) continue;
        switch (r.setting) {
        case Setting::Look:
            t->text = fmt::format("{:.3f} deg", settings_.degreesPerCount);
            break;
        case Setting::Zoomed:
            t->text = fmt::format("x{:.1f}", settings_.zoomedScale);
            break;
        case Setting::PadSpeed:
            t->text = fmt::format("{:.0f} deg/s", settings_.padDegreesPerSecond);
            break;
        case Setting::DeadZone:
            t->text = fmt::format("{:.0f} %", settings_.padDeadZone * 100.f);
            break;
        }
    }
    if (eng::Text* t = invertText_.get()) t->text = settings_.invertY ? "Invert Y: ON" : "Invert Y: OFF";
    if (eng::Text* t = handText_.get())
        t->text = settings_.leftHanded ? "Touch layout: LEFT-HANDED" : "Touch layout: RIGHT-HANDED";
    for (auto& [name, text] : bindTexts_) {
        eng::Text* t = text.get();
        if (!t) continue;
        const bool clash = !eng::InputBindings::conflicts(name).empty();
        t->text =
            fmt::format("{}: {}{}", name.str(), eng::InputBindings::keysText(name), clash ? "  (!)" : "");
        // Comes after the normal text so that it replaces it: the row being rebound shows dots
        // until a key arrives or the wait is cancelled.
        if (listening_ && name == rebinding_) t->text = name.str() + ": ...";
    }
    if (eng::Text* t = subtitleText_.get()) t->text = Subtitles::enabled ? "Subtitles: ON" : "Subtitles: OFF";
    if (eng::Text* t = statusText_.get()) t->text = status_;
}
