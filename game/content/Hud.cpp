#include "game/content/Hud.h"

#include "game/content/HudKit.h"
#include "game/content/PanelClips.h"
#include "game/content/RifleKinds.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/GroupAlphaFollower.h"
#include "game/level/HudUntilPlay.h"
#include "game/level/SceneFadeInOut.h"
#include "game/level/Subtitles.h"
#include "game/level/Timer.h"
#include "game/level/ZoomSliderFollower.h"
#include "game/rifle/ScopeViewClip.h"

#include <algorithm>

namespace game::hud {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using namespace kit;

namespace {
// White lines with a dark rim `rim` pixels wide, so the mark reads on pale sky and on grass alike.
eng::Image outlined(const eng::Image& lines, int rim) {
    eng::Image out(lines.width, lines.height, 0x00000000u);
    for (int y = 0; y < lines.height; ++y)
        for (int x = 0; x < lines.width; ++x) {
            int near = 0;
            for (int dy = -rim; dy <= rim; ++dy)
                for (int dx = -rim; dx <= rim; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < lines.width && ny < lines.height)
                        near = std::max(near, int(lines.at(nx, ny)[3]));
                }
            const int own = lines.at(x, y)[3];
            // Lines over the rim: white where the line is, dark elsewhere within reach of it.
            const uint8_t grey = uint8_t(20 + (235 * own) / 255);
            out.set(x, y, grey, grey, grey, uint8_t(std::max(own, near * 3 / 4)));
        }
    return out;
}
} // namespace

Hud build(Scene& s) {
    Hud h;

    // Briefing: a panel that slides down from above the screen, the typed objective and its button.
    Object& note = canvas(s, "Notification", 120);
    h.notificationCanvas = &note;
    h.briefingRaycaster = note.getComponent<eng::GraphicRaycaster>();
    const Vec3 shown(0, 40, 0), hidden(0, 560, 0);
    Object& panel = element(s, note, "Instructions", Vec2(0.5f), Vec2(hidden), Vec2(760, 300));
    image(panel, kPanel, true);
    h.instructions = &panel;
    auto& slide = panel.addComponent<eng::Animator>();
    slide.addBool("panelDown");
    slide.addBool("panelUp");
    slide.addState("Hidden", PanelClips::slide("Hidden", hidden, hidden, 0.01f), false);
    slide.addState("Down", PanelClips::slide("Down", hidden, shown, 0.45f), false);
    slide.addState("Up", PanelClips::slide("Up", shown, hidden, 0.45f), false);
    slide.setDefaultState("Hidden");
    slide.addTransition("Hidden", "Down", {eng::Animator::Condition::isTrue("panelDown")}, 0.f);
    slide.addTransition("Down", "Up", {eng::Animator::Condition::isTrue("panelUp")}, 0.f);
    slide.addTransition("Up", "Down", {eng::Animator::Condition::isTrue("panelDown")}, 0.f);
    Object& title = element(s, panel, "Title", Vec2(0.5f, 1.f), Vec2(0, -36), Vec2(700, 44));
    text(title, "MISSION", 30, eng::TextAlign::MiddleCenter, kAccent);
    Object& body = element(s, panel, "Objective", Vec2(0.5f), Vec2(0, 10), Vec2(680, 140));
    h.briefingText = &text(body, "", 28, eng::TextAlign::MiddleCenter);
    Object& go =
        button(s, panel, "StartButton", Vec2(0.5f, 0.f), Vec2(0, 48), Vec2(220, 56), "START HUNT", kAccent);
    go.setActive(false);
    h.briefingButton = &go;

    // In play: counters, countdown, zoom slider, pause and infrared buttons, crosshair.
    Object& play = canvas(s, "GamePlay", 110);
    h.gameplayCanvas = &play;
    h.gameplayGroup = &play.addComponent<eng::CanvasGroup>();
    play.addComponent<HudUntilPlay>(); // nothing of it behind the briefing
    Object& dimg = element(s, play, "Dimg", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    dimg.getComponent<eng::RectTransform>()->stretch();
    auto& vignette = image(dimg, Vec4(1));
    vignette.setSprite(eng::ProceduralTextures::texture(
        eng::ProceduralTextures::radialGradient(128, Vec4(0, 0, 0, 0), Vec4(0, 0, 0, 0.45f)), "vignette"));
    dimg.setActive(false);
    h.dimg = &dimg;

    Object& counterBg = element(s, play, "AnimalsLeft", Vec2(0.f, 1.f), Vec2(110, -40), Vec2(190, 54));
    image(counterBg, kPanel);
    Object& counterLabel = element(s, counterBg, "Label", Vec2(0.f, 0.5f), Vec2(60, 0), Vec2(110, 40));
    text(counterLabel, "Animals", 20, eng::TextAlign::MiddleLeft, kAccent);
    Object& counter = element(s, counterBg, "Count", Vec2(1.f, 0.5f), Vec2(-30, 0), Vec2(50, 44));
    auto& deersText = text(counter, "0", 32, eng::TextAlign::MiddleCenter);
    deersText.setEnabled(false);
    h.remainingDeers = &deersText;

    Object& clock = element(s, play, "Timer", Vec2(0.5f, 1.f), Vec2(0, -40), Vec2(170, 56));
    image(clock, kPanel);
    Object& clockFace = element(s, clock, "Time", Vec2(0.5f), Vec2(0), Vec2(160, 50));
    // The countdown writes the text on its own object, so Timer sits on the face.
    text(clockFace, "00:00", 36, eng::TextAlign::MiddleCenter);
    auto& timer = clockFace.addComponent<Timer>();
    // The last ten seconds blink a "!" either side of the digits.
    Object& warning = element(s, clock, "Warning", Vec2(0.5f), Vec2(0), Vec2(170, 56));
    for (float side : {-1.f, 1.f}) {
        Object& mark = element(s, warning, side < 0.f ? "Left" : "Right", Vec2(0.5f), Vec2(side * 72.f, 0),
                               Vec2(20, 50));
        text(mark, "!", 36, eng::TextAlign::MiddleCenter, timer.warningColour);
    }
    warning.setActive(false);
    timer.warning = &warning;
    // Under ten seconds the clock pulses.
    auto& pulse = clock.addComponent<eng::Animator>();
    auto beat = std::make_shared<eng::AnimationClip>("Pulse");
    beat->setWrapMode(eng::WrapMode::Loop);
    beat->addScaleKey("Time", 0.f, Vec3(1));
    beat->addScaleKey("Time", 0.25f, Vec3(1.18f));
    beat->addScaleKey("Time", 0.5f, Vec3(1));
    pulse.addState("Pulse", beat, true);
    pulse.setDefaultState("Pulse");
    pulse.setEnabled(false);
    h.clockAnim = &pulse;
    clock.setActive(false);
    h.countdown = &clock;

    Object& slider = element(s, play, "ZoomSlider", Vec2(1.f, 0.5f), Vec2(-50, 0), Vec2(36, 300));
    image(slider, kPanel, true);
    auto& sl = slider.addComponent<eng::Slider>();
    sl.direction = eng::Slider::Direction::BottomToTop;
    Object& fill = element(s, slider, "Fill", Vec2(0.5f), Vec2(0), Vec2(20, 280));
    fill.getComponent<eng::RectTransform>()->stretch(6.f); // the slider moves the anchors along its axis
    image(fill, kAccent);
    sl.fillRect = fill.getComponent<eng::RectTransform>();
    sl.setWholeNumbers(true);
    h.zoomSlider = &sl;
    // Named above, its step beside its foot; it follows the zoom however the zoom changes.
    Object& zoomLabel = element(s, slider, "Label", Vec2(0.5f, 1.f), Vec2(0, 22), Vec2(90, 30));
    text(zoomLabel, "ZOOM", 20, eng::TextAlign::MiddleCenter);
    Object& zoomStep = element(s, slider, "Step", Vec2(0.f, 0.f), Vec2(-32, 15), Vec2(50, 30));
    auto& follower = slider.addComponent<ZoomSliderFollower>();
    follower.stepText = &text(zoomStep, "", 20, eng::TextAlign::MiddleCenter, kAccent);

    Object& pause =
        button(s, play, "PauseButton", Vec2(1.f, 1.f), Vec2(-240, -40), Vec2(64, 56), "II", kPanel);
    h.pauseButton = &pause;
    Object& ir =
        button(s, play, "InfraredButton", Vec2(1.f, 1.f), Vec2(-320, -40), Vec2(80, 56), "IR", kPanel);
    h.infraredButton = ir.getComponent<eng::Button>();

    // The subtitle line for the cues a player must hear, low in the middle, clear of the pop-ups.
    Object& subtitle = element(s, play, "Subtitle", Vec2(0.5f, 0.f), Vec2(0, 290), Vec2(900, 40));
    text(subtitle, "", 26, eng::TextAlign::MiddleCenter);
    subtitle.addComponent<Subtitles>();

    Object& cross = element(s, play, "Crosshair", Vec2(0.5f), Vec2(0), Vec2(48, 48));
    auto& crossImg = image(cross, Vec4(1, 1, 1, 0.95f));
    crossImg.setSprite(eng::ProceduralTextures::texture(
        outlined(
            eng::ProceduralTextures::reticle(64, Vec4(1), eng::ProceduralTextures::Reticle::Crosshair, 2.f),
            2),
        "crosshair"));
    h.crosshair = &crossImg;

    // The fade covers everything and starts black; it never takes pointers.
    Object& fadeCanvas = canvas(s, "Fade", 200);
    fadeCanvas.getComponent<eng::GraphicRaycaster>()->setEnabled(false);
    Object& fade = element(s, fadeCanvas, "FadeImage", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    fade.getComponent<eng::RectTransform>()->stretch();
    image(fade, Vec4(0, 0, 0, 1));
    fade.addComponent<SceneFadeInOut>();
    h.fade = &fade;
    return h;
}

Object& buildScopeOverlay(Scene& s, int rifle, Object& playCanvas) {
    // Its own canvas under the touch controls and the HUD, fading with the in-play group (the final shot
    // fades that group out for the cinematic).
    Object& c = canvas(s, "Scopecanvas", 4);
    c.getComponent<eng::GraphicRaycaster>()->setEnabled(false);
    c.addComponent<eng::CanvasGroup>();
    c.addComponent<GroupAlphaFollower>().source = playCanvas.getComponent<eng::CanvasGroup>();
    // Scaled with the screen's height, so the lens is the full height and round at every aspect.
    c.getComponent<eng::Canvas>()->matchWidthOrHeight = 1.f;
    // A round view in the middle, black beyond it: a square ring texture plus bars from its sides outwards.
    Object& lens = element(s, c, "Lens", Vec2(0.5f), Vec2(0), Vec2(720, 720));
    auto& ring = image(lens, Vec4(1));
    eng::Image ringImg(256, 256, 0x000000FFu);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float dx = (x + 0.5f) / 128.f - 1.f, dy = (y + 0.5f) / 128.f - 1.f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Clear inside, a soft dark rim, black outside.
            float a = eng::math::clamp01((r - 0.86f) / 0.1f);
            ringImg.set(x, y, 0, 0, 0, uint8_t(a * 255.f));
        }
    ring.setSprite(eng::ProceduralTextures::texture(std::move(ringImg), "scope_ring"));
    // Children of the lens, from its edges out far past any screen edge, so no aspect shows the world
    // beside the lens and none cuts into it.
    constexpr float kFar = 8000.f;
    for (float side : {-1.f, 1.f}) {
        Object& bar = element(s, lens, "Bar", Vec2(side < 0 ? 0.f : 1.f, 0.5f), Vec2(side * kFar * 0.5f, 0),
                              Vec2(kFar, 3.f * kFar));
        image(bar, Vec4(0, 0, 0, 1));
        Object& cap = element(s, lens, "Bar", Vec2(0.5f, side < 0 ? 0.f : 1.f), Vec2(0, side * kFar * 0.5f),
                              Vec2(720, kFar));
        image(cap, Vec4(0, 0, 0, 1));
    }
    Object& ret = element(s, lens, "Reticle", Vec2(0.5f), Vec2(0), Vec2(700, 700));
    auto& reticle = image(ret, Vec4(1));
    const auto style = rifles::kAll[size_t(rifle - 1) % rifles::kAll.size()].reticle;
    reticle.setSprite(eng::ProceduralTextures::texture(
        eng::ProceduralTextures::reticle(512, Vec4(0.02f, 0.02f, 0.02f, 1), style, 3.f), "reticle"));
    c.addComponent<ScopeViewClip>().lens = &lens;
    c.setActive(false);
    return c;
}

} // namespace game::hud
