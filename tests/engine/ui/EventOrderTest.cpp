/*
 * Checks which pointer events reach which UI element, and in what order, for touches, the mouse
 * and several fingers. Recorder components append a line per event to one shared list; a test
 * scripts input, calls step() to have it processed, and compares the list with the expected
 * sequence. Because the list is shared, it also shows the order between different elements. Input
 * changes made before the same step() are handled in one frame, so most gestures need a step()
 * between their stages.
 */
#include "UIFixture.h"

#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"

#include <string>
#include <vector>

using eng::Object;
using eng::PointerEvent;
using eng::ScriptedInput;
using eng::UIFactory;
using eng::Vec2;

namespace {

// One list for all recorders. The fixture clears it on construction and destruction, so nothing
// carries over between tests.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

/// Logs every pointer event it gets as "<label> <event>".
class Recorder : public eng::Behaviour, public eng::PointerHandler {
  public:
    // The mask says which events this element handles, by default all of them. The threshold is
    // how far the pointer must travel from the press before a drag begins.
    explicit Recorder(std::string label, unsigned mask = ~0u, float threshold = 10.f)
        : label_(std::move(label)), mask_(mask), threshold_(threshold) {}
    unsigned pointerEvents() const override { return mask_; }
    float dragThreshold() const override { return threshold_; }
    void onPointerEnter(const PointerEvent&) override { log("enter"); }
    void onPointerExit(const PointerEvent&) override { log("exit"); }
    void onPointerDown(const PointerEvent&) override { log("down"); }
    void onPointerUp(const PointerEvent&) override { log("up"); }
    void onPointerClick(const PointerEvent&) override { log("click"); }
    void onBeginDrag(const PointerEvent&) override { log("begin-drag"); }
    // Records the horizontal movement as a whole number, so a test can tell movement since the
    // last event from movement since the press.
    void onDrag(const PointerEvent& e) override { log("drag " + std::to_string(int(e.delta.x))); }
    void onEndDrag(const PointerEvent&) override { log("end-drag"); }

  private:
    void log(const std::string& what) { events().push_back(label_ + " " + what); }
    std::string label_;
    unsigned mask_;
    float threshold_;
};

using Events = std::vector<std::string>;

class EventOrderTest : public UIFixture {
  protected:
    EventOrderTest() : canvas(UIFactory::canvas(scene, "Canvas")) {
        events().clear();
        step(); // the canvas settles in
    }
    ~EventOrderTest() override { events().clear(); }
    // Makes an image centred on pos, measured from its parent's corner: {100, 100} with size {100,
    // 100} covers 50..150 both ways. Without a parent it goes on the canvas.
    Object& box(const char* name, Vec2 pos, Vec2 size, Object* parent = nullptr) {
        return UIFactory::image(parent ? *parent : canvas, name, Vec2(0, 0), pos, size).object();
    }
    // Hands over the events so far and empties the list, so each check sees only what happened
    // since the one before.
    Events take() {
        Events e = events();
        events().clear();
        return e;
    }
    Object& canvas;
};

TEST_F(EventOrderTest, ATouchTapEntersPressesReleasesClicksAndLeaves) {
    // With a threshold of 0 the drag begins in the frame of the press. The finger never moves, so
    // the release still clicks, and the click comes before the end of the drag.
    box("A", {100, 100}, {100, 100}).addComponent<Recorder>("A", ~0u, 0.f); // drags from the press
    ScriptedInput::touchDown(0, {100, 100});
    step();
    EXPECT_EQ(take(), (Events{"A enter", "A down", "A begin-drag"}));
    ScriptedInput::touchLift(0);
    step();
    EXPECT_EQ(take(), (Events{"A up", "A click", "A end-drag", "A exit"}));
}

TEST_F(EventOrderTest, ATapWithoutMovementClicks) {
    box("A", {100, 100}, {100, 100})
        .addComponent<Recorder>("A", eng::PointerHandler::kEnter | eng::PointerHandler::kExit |
                                         eng::PointerHandler::kPress);
    ScriptedInput::touchDown(0, {100, 100});
    step();
    EXPECT_EQ(take(), (Events{"A enter", "A down"}));
    ScriptedInput::touchLift(0);
    step();
    EXPECT_EQ(take(), (Events{"A up", "A click", "A exit"}));
    // An idle frame after the lift must not repeat the release or the exit.
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(EventOrderTest, TheMouseHoversBeforeItPresses) {
    box("A", {100, 100}, {100, 100}).addComponent<Recorder>("A", ~0u, 10.f);
    ScriptedInput::setMousePosition({100, 100});
    step();
    EXPECT_EQ(take(), (Events{"A enter"}));
    ScriptedInput::pressKey(eng::Key::MouseLeft);
    step();
    EXPECT_EQ(take(), (Events{"A down"}));
    // pressKey holds the button for one frame, so this step is the release. No exit follows, since
    // the mouse, unlike a lifted finger, is still over the box.
    step();
    EXPECT_EQ(take(), (Events{"A up", "A click"}));
    ScriptedInput::setMousePosition({400, 400});
    step();
    EXPECT_EQ(take(), (Events{"A exit"}));
}

TEST_F(EventOrderTest, ADragPastTheThresholdDragsAndDoesNotClick) {
    box("A", {200, 200}, {300, 300}).addComponent<Recorder>("A", ~0u, 10.f);
    ScriptedInput::touchDown(0, {200, 200});
    step();
    // Five pixels stay under the threshold of 10 and log nothing. At 230 the pointer is 30 from
    // the press, so the drag begins, but its first delta is 25, counted from the last position and
    // not from the press.
    ScriptedInput::touchMove(0, {205, 200}); // under the threshold
    step();
    ScriptedInput::touchMove(0, {230, 200});
    step();
    ScriptedInput::touchMove(0, {240, 200});
    step();
    ScriptedInput::touchLift(0);
    step();
    EXPECT_EQ(take(), (Events{"A enter", "A down", "A begin-drag", "A drag 25", "A drag 10", "A up",
                              "A end-drag", "A exit"}));
}

TEST_F(EventOrderTest, ReleasingOverSomethingElseClicksNothing) {
    unsigned press = eng::PointerHandler::kPress;
    box("A", {100, 100}, {100, 100}).addComponent<Recorder>("A", press);
    box("B", {400, 100}, {100, 100}).addComponent<Recorder>("B", press);
    ScriptedInput::touchDown(0, {100, 100});
    step();
    ScriptedInput::touchMove(0, {400, 100});
    step();
    ScriptedInput::touchLift(0);
    step();
    // The release goes to A, where the press began, even though the finger is over B. B hears
    // nothing, and A gets no click because the finger has left it.
    EXPECT_EQ(take(), (Events{"A down", "A up"}));
}

TEST_F(EventOrderTest, TheTopmostTargetTakesThePressAndItsParentsHandleWhatItDoesNot) {
    Object& parent = box("Parent", {300, 300}, {400, 400});
    parent.addComponent<Recorder>("Parent", eng::PointerHandler::kDragging, 10.f);
    Object& child = box("Child", {0, 0}, {100, 100}, &parent);
    // box() anchors to the parent's corner, which would put the child's centre there. Anchoring to
    // the middle brings it to {300, 300}, under the finger.
    child.getComponent<eng::RectTransform>()->anchorMin =
        child.getComponent<eng::RectTransform>()->anchorMax = Vec2(0.5f);
    child.addComponent<Recorder>("Child", eng::PointerHandler::kPress);
    ScriptedInput::touchDown(0, {300, 300});
    step();
    ScriptedInput::touchMove(0, {340, 300});
    step();
    ScriptedInput::touchLift(0);
    step();
    // Dragging hands the gesture to the parent: the child's press ends without a click.
    EXPECT_EQ(take(),
              (Events{"Child down", "Parent begin-drag", "Child up", "Parent drag 40", "Parent end-drag"}));
}

TEST_F(EventOrderTest, HidingTheCanvasMidPressCancelsIt) {
    box("A", {100, 100}, {100, 100}).addComponent<Recorder>("A", eng::PointerHandler::kPress);
    ScriptedInput::touchDown(0, {100, 100});
    step();
    // Disabling the canvas ends the press with an up and no click. The later lift finds no press
    // to finish and adds nothing.
    canvas.getComponent<eng::Canvas>()->setEnabled(false);
    step();
    ScriptedInput::touchLift(0);
    step();
    EXPECT_EQ(take(), (Events{"A down", "A up"}));
}

TEST_F(EventOrderTest, ALockedCursorKeepsTheMouseOutOfTheUI) {
    box("A", {100, 100}, {100, 100}).addComponent<Recorder>("A", eng::PointerHandler::kPress);
    ScriptedInput::setMousePosition({100, 100});
    eng::Cursor::setLocked(true);
    ScriptedInput::pressKey(eng::Key::MouseLeft);
    step(2);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(ui().events().isPointerOverUI());
    eng::Cursor::setLocked(false);
    // The mouse has not moved since it was placed, so the lock alone kept it from counting as over
    // the UI.
    step();
    EXPECT_TRUE(ui().events().isPointerOverUI());
}

TEST_F(EventOrderTest, UntilAMouseShowsUpNothingIsHoveredAtTheOrigin) {
    // This box covers -50..50 both ways, so a mouse position that merely defaulted to the origin
    // would hit it. Nothing may be logged until the mouse really moves.
    box("Corner", {0, 0}, {100, 100}).addComponent<Recorder>("Corner");
    step(2);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(ui().events().isPointerOverUI(-1));
    ScriptedInput::moveMouse({1, 1});
    step();
    EXPECT_EQ(take(), (Events{"Corner enter"}));
}

TEST_F(EventOrderTest, TwoFingersPressTwoTargetsAtOnce) {
    unsigned press = eng::PointerHandler::kPress;
    box("A", {100, 100}, {100, 100}).addComponent<Recorder>("A", press);
    box("B", {400, 100}, {100, 100}).addComponent<Recorder>("B", press);
    ScriptedInput::touchDown(0, {100, 100});
    ScriptedInput::touchDown(1, {400, 100});
    step();
    // Each finger keeps its own press: lifting the second one clicks B while A stays pressed until
    // the first is lifted.
    ScriptedInput::touchLift(1);
    step();
    ScriptedInput::touchLift(0);
    step();
    EXPECT_EQ(take(), (Events{"A down", "B down", "B up", "B click", "A up", "A click"}));
}

TEST_F(EventOrderTest, AButtonInAScrollViewClicksOnATapAndScrollsOnADrag) {
    eng::ScrollRect& view = UIFactory::scrollView(canvas, "View", Vec2(0.5f), Vec2(0), Vec2(400, 200), 1200);
    eng::Button& b =
        UIFactory::button(view.content->object(), "Item", "Go", Vec2(0, 0.5f), Vec2(100, 0), Vec2(150, 150));
    // Without inertia the content stays where the drag leaves it, so its position can be checked
    // as exactly the 100 pixels moved.
    view.inertia = false;
    int clicks = 0, drags = 0;
    b.onClick.add([&] { ++clicks; });
    view.onDragEnd.add([&](const PointerEvent&) { ++drags; });
    step();
    const Vec2 at = centre(b);
    tap(at);
    EXPECT_EQ(clicks, 1);
    ScriptedInput::touchDown(0, at);
    step();
    ScriptedInput::touchMove(0, at - Vec2(100, 0));
    step();
    ScriptedInput::touchLift(0);
    step();
    // The drag starts on the button but goes to the scroll view around it, so the count stays at
    // 1. The single drag end also shows that the earlier tap never became a drag.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drags, 1);
    EXPECT_NEAR(view.content->anchoredPosition().x, -100.f, 1e-3f);
}

} // namespace
