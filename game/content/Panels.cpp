/*
 * Lays out the in-game panels and the scoring pop-ups and hands back references to the parts that
 * other code fills in, shows or wires up. No click handler is set here; the buttons are only
 * created and returned. All panels share one canvas and one centred rectangle, so the order in
 * which they are built decides which one covers another. Each panel and pop-up is switched off as
 * soon as its frame is ready, and showing it is up to whoever holds the reference.
 */
#include "game/content/Panels.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/HudKit.h"
#include "game/frontend/ControlsSettingsPanel.h"
#include "game/level/NewWeaponUnlocked.h"

namespace game::hud {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using namespace kit;

namespace {

// Makes the frame that all the panels here share: a centred 620 by 420 box with its title hung
// from the top edge. It is returned already inactive, so whatever the caller adds afterwards stays
// hidden with it until the panel is activated.
Object& panel(Scene& s, Object& canvas, const char* name, const char* title, const Vec4& titleColor) {
    Object& p = element(s, canvas, name, Vec2(0.5f), Vec2(0), Vec2(620, 420));
    image(p, kPanel, true);
    Object& t = element(s, p, "Title", Vec2(0.5f, 1.f), Vec2(0, -50), Vec2(580, 60));
    text(t, title, 40, eng::TextAlign::MiddleCenter, titleColor);
    p.setActive(false);
    return p;
}

// Adds an empty line of text just above the panel's middle. The caller keeps the reference,
// because the words are only known during play.
eng::Text& line(Scene& s, Object& p, const char* name) {
    Object& o = element(s, p, name, Vec2(0.5f), Vec2(0, 40), Vec2(580, 50));
    return text(o, "", 28, eng::TextAlign::MiddleCenter);
}

// Places a button along the panel's bottom edge, with x counted from the middle. At a width of
// 170, three buttons at -190, 0 and 190 leave gaps of 20 and stay inside the 620 wide panel; two
// at -100 and 100 leave a gap of 30.
eng::Button& buttonAt(Scene& s, Object& p, const char* name, float x, const char* label, const Vec4& fill) {
    return *button(s, p, name, Vec2(0.5f, 0.f), Vec2(x, 70), Vec2(170, 64), label, fill)
                .getComponent<eng::Button>();
}

} // namespace

Panels buildPanels(Scene& s) {
    Panels out;
    Object& c = canvas(s, "Panels", 250); // above the fade: the end panels show over the darkened screen
    out.canvas = &c;
    const Vec4 dark(0.2f, 0.22f, 0.2f, 1);

    Object& pause = panel(s, c, "PauseMenuPanel", "PAUSED", kInk);
    out.pause = &pause;
    out.pauseText = &line(s, pause, "Info");
    out.resume = &buttonAt(s, pause, "Resume", -190, "RESUME", kAccent);
    out.pauseReplay = &buttonAt(s, pause, "Replay", 0, "REPLAY", dark);
    out.pauseHome = &buttonAt(s, pause, "Home", 190, "HOME", dark);
    // The outcome screen flags the panel's state on its animator; the panel shows while time stands still,
    // so it doesn't slide: a clip on game time would never move.
    pause.addComponent<eng::Animator>().addBool("PauseMenuOff", true);
    // The controls settings open from their own corner of the pause panel and sit over it.
    Object& pauseExtras = element(s, pause, "PauseControls", Vec2(1.f, 1.f), Vec2(-115, -45), Vec2(190, 52));
    out.pauseControls =
        button(s, pauseExtras, "Controls", Vec2(0.5f), Vec2(0), Vec2(190, 52), "CONTROLS", dark)
            .getComponent<eng::Button>();
    // Built on the shared canvas, not inside the pause panel, and after it, so that it is drawn on
    // top.
    out.controls = &ControlsSettingsPanel::build(s, c);

    Object& over = panel(s, c, "GameOverPanel", "GAME OVER", Vec4(0.95f, 0.35f, 0.3f, 1));
    out.gameOver = &over;
    out.gameOverText = &line(s, over, "Info");
    Object& reason = element(s, over, "Reason", Vec2(0.5f), Vec2(0, -15), Vec2(580, 40));
    out.gameOverReason = &text(reason, "", 28, eng::TextAlign::MiddleCenter, Vec4(0.95f, 0.35f, 0.3f, 1));
    out.overReplay = &buttonAt(s, over, "Replay", -100, "REPLAY", kAccent);
    out.overHome = &buttonAt(s, over, "Home", 100, "HOME", dark);

    Object& done = panel(s, c, "LevelCompletePanel", "LEVEL COMPLETE", kAccent);
    out.levelComplete = &done;
    out.completeText = &line(s, done, "Info");
    Object& reward = element(s, done, "Reward", Vec2(0.5f), Vec2(0, -15), Vec2(580, 40));
    out.completeReward = &text(reward, "", 26, eng::TextAlign::MiddleCenter, kAccent); // filled at the win
    // The three lines are stacked by hand: the info line spans 15 to 65 above the middle, the
    // reward -35 to 5, the hits -73 to -37. A taller line would run into its neighbour.
    Object& hits = element(s, done, "Hits", Vec2(0.5f), Vec2(0, -55), Vec2(580, 36));
    out.completeHits = &text(hits, "", 22, eng::TextAlign::MiddleCenter);
    out.completeNext = &buttonAt(s, done, "NextLevel", -190, "NEXT", kAccent);
    out.completeReplay = &buttonAt(s, done, "Replay", 0, "REPLAY", dark);
    out.completeHome = &buttonAt(s, done, "Home", 190, "HOME", dark);

    Object& help = panel(s, c, "InstructionsPanel", "HOW TO HUNT", kInk);
    out.instructions = &help;
    Object& helpText = element(s, help, "Text", Vec2(0.5f), Vec2(0, 10), Vec2(560, 220));
    text(helpText,
         "Look with the mouse, walk with W A S D. Right click zooms, the wheel changes the zoom step. "
         "Hold Left Shift to steady your breath. Left click fires, R reloads.",
         22, eng::TextAlign::MiddleCenter);
    out.instructionsClose = &buttonAt(s, help, "Close", 0, "CLOSE", kAccent);

    Object& notice = panel(s, c, "NewWeaponUnlocked", "NEW RIFLE UNLOCKED", kAccent);
    // Drawn after the level-complete panel and over the same rectangle: opaque, so it covers that panel's
    // text.
    notice.getComponent<eng::UIImage>()->color.w = 1.f;
    Object& noticeText = element(s, notice, "Text", Vec2(0.5f), Vec2(0, 20), Vec2(560, 120));
    text(noticeText, "The Ranger semi-automatic is yours. It is now your chosen rifle.", 26,
         eng::TextAlign::MiddleCenter);
    out.noticeOk = &buttonAt(s, notice, "Ok", 0, "GREAT", kAccent);
    out.notice = &notice.addComponent<NewWeaponUnlocked>();
    return out;
}

// Makes one pop-up per zone, all at the same spot near the bottom of the given canvas. Their
// children are told apart by index, so a new element has to be added after the points, or the
// picture, name and points move to other numbers.
Popups buildPopups(Scene& s, Object& canvas) {
    Popups out;
    const char* names[3] = {"HeadShoot", "BodyShoot", "LegShoot"};
    const char* labels[3] = {"HEAD", "BODY", "LEG"};
    Object* made[3];
    for (int i = 0; i < 3; ++i) {
        Object& p = element(s, canvas, names[i], Vec2(0.5f, 0.f), Vec2(0, 170), Vec2(300, 96));
        image(p, kPanel);
        Object& pic = element(s, p, "Picture", Vec2(0.f, 0.5f), Vec2(52, 0), Vec2(84, 84)); // child 0
        image(pic, Vec4(1));
        Object& name = element(s, p, "Zone", Vec2(0.5f), Vec2(40, 18), Vec2(180, 36)); // child 1
        text(name, labels[i], 26, eng::TextAlign::MiddleCenter, kAccent);
        Object& pts = element(s, p, "Points", Vec2(0.5f), Vec2(40, -20), Vec2(180, 40)); // child 2
        text(pts, "0", 32, eng::TextAlign::MiddleCenter);
        // The head pop-up, i = 0, gets no animator, so code that plays "PointsAnim" has to allow
        // for that. The other two swell from 0.6 to 1.1 of their size in 0.15 s and settle at 1 by
        // 0.3 s. The empty path aims the keys at the pop-up itself.
        if (i > 0) {
            auto& pop = p.addComponent<eng::Animator>();
            auto clip = std::make_shared<eng::AnimationClip>("PointsAnim");
            clip->addScaleKey("", 0.f, Vec3(0.6f));
            clip->addScaleKey("", 0.15f, Vec3(1.1f));
            clip->addScaleKey("", 0.3f, Vec3(1.f));
            pop.addState("PointsAnim", clip, false);
            pop.setDefaultState("PointsAnim");
        }
        p.setActive(false);
        made[i] = &p;
    }
    out.head = made[0];
    out.body = made[1];
    out.leg = made[2];
    return out;
}

} // namespace game::hud
