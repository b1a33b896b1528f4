// The menu's store links come from the one table; the start-up scene starts analytics and reports a failed
// dependency check in one log line.
#include "MenuFixture.h"

#include "engine/services/Analytics.h"
#include "engine/services/LinkOpener.h"
#include "game/frontend/InitializeAnalytics.h"
#include "game/frontend/StoreLinks.h"

#include <thread>

namespace {

// Expects the addresses in the order of the presses: rate, developer page, then games 1 to 5.
TEST_F(MenuFixture, StoreButtonsOpenTheirTableAddresses) {
    std::vector<std::string> opened;
    // The handler keeps a reference to the local list, so it has to be removed before the test
    // returns.
    eng::LinkOpener::setHandler([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    openMenu();
    MenuManager& m = *MenuManager::Instance;
    m.RateUs();
    m.MoreGamesPanal();
    // One frame lets the opened panel settle before its buttons are looked up and tapped.
    engine.frame(kFrame);
    tap(*named("DeveloperPage"));
    for (int i = 1; i <= 5; ++i)
        tap(*named("Game" + std::to_string(i)));
    tap(*named("CloseMore"));
    eng::LinkOpener::setHandler(nullptr);
    std::vector<std::string> want{std::string(game::links::kRateUs),
                                  std::string(game::links::kDeveloperPage)};
    for (auto l : game::links::kCrossPromotion)
        want.emplace_back(l);
    EXPECT_EQ(opened, want);
    // Index 0 is the rate link and 1 the developer page, so games 1 to 5 sit at 2 to 6, and 5 and
    // 6 are games 4 and 5.
    EXPECT_EQ(opened[5], opened[6]); // two of the games share a page
    EXPECT_FALSE(shown(m.MorePanal));
}

TEST_F(MenuFixture, QuitEndsTheRun) {
    openMenu();
    tap(*named("QuitButton"));
    EXPECT_TRUE(engine.quitRequested());
}

// Answers the dependency check at once with success and hands out a fixed app, whose name the test
// looks for afterwards.
class ReadyAnalytics : public eng::AnalyticsService {
  public:
    eng::DependencyStatus checkAndFixDependencies() override { return eng::DependencyStatus::Available; }
    eng::AnalyticsApp defaultApp() const override { return {"test-app", "/tmp"}; }
};

TEST_F(MenuFixture, AnalyticsStartInTheStartUpSceneAndAFailureIsOneLine) {
    struct Case {
        bool service;
        bool ready;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Clearing the log for each case keeps the message count below from including the case
        // before.
        eng::Log::clear();
        eng::AnalyticsService::install(c.service ? std::make_unique<ReadyAnalytics>() : nullptr);
        ASSERT_TRUE(engine.loadSceneNow(game::kStartupSceneIndex));
        InitializeAnalytics* init = nullptr;
        // Waits until the component has disabled itself, which marks the end of its work, and
        // gives up after 200 frames. It is looked up anew after each frame, and the sleep lets
        // real time pass along with frame time.
        for (int i = 0; i < 200 && !(init && !init->enabled()); ++i) {
            engine.frame(kFrame);
            init = engine.scene().findObjectOfType<InitializeAnalytics>(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init->app.has_value(), c.ready);
        // Without a service the message must appear exactly once, so a check that repeated its
        // report every frame would fail here.
        EXPECT_EQ(eng::Log::count("Could not resolve all analytics dependencies: UnavailableMissing"),
                  c.service ? 0 : 1);
        if (c.ready) EXPECT_EQ(init->app->name, "test-app");
    }
    eng::AnalyticsService::install(nullptr);
}

} // namespace

namespace {

TEST_F(MenuFixture, TheWeaponRangeButtonShowsOnlyWithARangeSceneAndOpensIt) {
    // The hidden half can only be checked while no range scene is registered; a build that already
    // has one goes straight to the second half.
    if (eng::SceneRegistry::indexOf(MenuManager::kRangeSceneName) < 0) {
        MenuManager& without = openMenu();
        EXPECT_FALSE(shown(without.rangeButton));
        // A stand-in range, as the weapon kit's scene registers itself by name.
        eng::SceneRegistry::add(90, std::string(MenuManager::kRangeSceneName),
                                [](eng::Scene& s) { s.createObject("RangeStandIn"); });
    }
    // The menu is opened again because the scene was registered after the first one had started.
    MenuManager& m = openMenu();
    ASSERT_TRUE(shown(m.rangeButton));
    tap(*m.rangeButton);
    EXPECT_EQ(engine.scene().buildIndex(), eng::SceneRegistry::indexOf(MenuManager::kRangeSceneName));
}

} // namespace
