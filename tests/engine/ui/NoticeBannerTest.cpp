// The notice strip: shown on whatever scene runs while a notice stands, gone when it is cleared, and never in
// the way of the scene's own buttons.
#include "engine/ui/NoticeBanner.h"
#include "UIFixture.h"
#include "engine/core/Notices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

class NoticeBannerTest : public UIFixture {
  protected:
    NoticeBannerTest() { engine.addSystem(std::make_unique<eng::NoticeBanner>()); }
    ~NoticeBannerTest() override {
        eng::Notices::clear("test");
        eng::Notices::clear("other");
    }
    // The strip's text as the player would read it, or null when no strip shows.
    const eng::Text* shown() {
        eng::Object* o = engine.scene().find(eng::NoticeBanner::kObjectName);
        return o ? o->getComponentInChildren<eng::Text>() : nullptr;
    }
};

TEST_F(NoticeBannerTest, ShowsEveryNoticeUntilItsSourceClearsIt) {
    step();
    EXPECT_EQ(shown(), nullptr) << "nothing to say, nothing built";
    eng::Notices::post("test", "Progress can't be saved: the disk is full");
    step();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->text, "Progress can't be saved: the disk is full");
    eng::Notices::post("other", "Second line");
    step();
    EXPECT_EQ(shown()->text, "Progress can't be saved: the disk is full\nSecond line");
    eng::Notices::clear("test");
    eng::Notices::clear("other");
    step();
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(NoticeBannerTest, FollowsTheRunningSceneAndLetsTapsThrough) {
    eng::Notices::post("test", "Progress can't be saved: the progress file is read-only");
    step();
    eng::Scene& next = engine.resetScene("Next");
    // A button right under the strip, at the top of the screen.
    eng::Object& canvas = eng::UIFactory::canvas(next, "Menu");
    eng::Button& b = eng::UIFactory::button(canvas, "Under", "Under", eng::Vec2(0.5f, 1.f),
                                            eng::Vec2(0.f, -104.f), eng::Vec2(300.f, 50.f));
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    step();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->text, "Progress can't be saved: the progress file is read-only");
    tap(centre(b));
    EXPECT_EQ(clicks, 1);
}

} // namespace
