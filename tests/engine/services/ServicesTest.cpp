// The platform services behind the menu: the analytics dependency check off the main thread, the demo
// advert service's on-screen placements, and the store-link opener.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/DemoAdService.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace eng;
// Frame length for the fixture's engine: a duration in seconds times 60 is its number of frames,
// which is how the rewarded video test works out when the video ends.
constexpr float kFrame = 1.f / 60.f;

// Records the thread its check ran on.
class ProbeAnalytics : public AnalyticsService {
  public:
    explicit ProbeAnalytics(DependencyStatus s) : status(s) {}
    DependencyStatus checkAndFixDependencies() override {
        // Written by whichever thread runs the check and without a lock, so a test reads it after
        // waitFor has returned the result, not before.
        ranOn = std::this_thread::get_id();
        return status;
    }
    AnalyticsApp defaultApp() const override { return {"probe", ""}; }
    DependencyStatus status;
    std::thread::id ranOn;
};

// Polls instead of blocking, so a check that never finishes fails the test rather than hanging it:
// 500 rounds of 2 ms give it about one second. The failed expectation doesn't return, so take() is
// still called afterwards.
DependencyStatus waitFor(DependencyCheck& c) {
    for (int i = 0; i < 500 && !c.ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(c.ready());
    return c.take();
}

TEST(Analytics, TheCheckRunsOnAWorkerThread) {
    auto probe = std::make_unique<ProbeAnalytics>(DependencyStatus::UnavailableDisabled);
    // The raw pointer has to be taken before the move, which empties probe. It is used only while
    // the service is still installed.
    ProbeAnalytics* p = probe.get();
    AnalyticsService::install(std::move(probe));
    DependencyCheck c = DependencyCheck::start();
    EXPECT_EQ(waitFor(c), DependencyStatus::UnavailableDisabled);
    EXPECT_NE(p->ranOn, std::this_thread::get_id());
    // The installed service is shared by the whole process; taking it out here keeps the probe
    // from reaching later tests.
    AnalyticsService::install(nullptr);
}

TEST(Analytics, WithoutAServiceTheCheckEndsAtOnceAsMissing) {
    AnalyticsService::install(nullptr);
    DependencyCheck c = DependencyCheck::start();
    // There is no waitFor here on purpose: the result has to be there as soon as start() returns.
    ASSERT_TRUE(c.ready());
    EXPECT_EQ(c.take(), DependencyStatus::UnavailableMissing);
}

TEST(Analytics, TheLocalServiceNeedsAWritableFolder) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two test runs on one machine out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("longshot-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Neither the folder nor its parent exists at this point, since the line above removed them,
    // so the check has to create both levels to report Available.
    EXPECT_EQ(LocalAnalytics((dir / "events").string()).checkAndFixDependencies(),
              DependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(dir / "events"));
    // An empty path is told apart from a folder that can't be made: this gives UnavailableInvalid,
    // the blocked folder below gives UnavailableMissing.
    EXPECT_EQ(LocalAnalytics("").checkAndFixDependencies(), DependencyStatus::UnavailableInvalid);
    // A file where the folder should be.
    std::ofstream(dir / "blocked") << "x";
    EXPECT_EQ(LocalAnalytics((dir / "blocked").string()).checkAndFixDependencies(),
              DependencyStatus::UnavailableMissing);
    fs::remove_all(dir);
}

class DemoAds : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        ScriptedInput::clear();
        InputSystem::install();
        engine.resetScene();
        auto d = std::make_unique<DemoAdService>();
        // The service is owned by AdService after the move below; demo only borrows it and must
        // not be used once TearDown has installed null.
        demo = d.get();
        AdService::install(std::move(d));
    }
    void TearDown() override {
        // This runs before the fixture's members are destroyed, so the service is uninstalled
        // while the engine still exists.
        AdService::install(nullptr);
        ScriptedInput::clear();
    }
    // Objects that are inactive, or sit under an inactive parent, are passed over. A null result
    // therefore means that nothing of that name is showing, not that no such object exists.
    Object* named(const char* name) {
        for (auto& o : engine.scene().objects())
            if (o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    std::string textUnder(Object& o) {
        std::string all;
        for (auto* t : o.getComponentsInChildren<Text>())
            all += t->text + " ";
        return all;
    }
    Engine engine;
    DemoAdService* demo = nullptr;
};

TEST_F(DemoAds, ABannerStripNamesItsPlacementAndGoesWhenHidden) {
    demo->showBanner(7);
    engine.frame(kFrame);
    ASSERT_NE(named(DemoAdService::kBannerName), nullptr);
    EXPECT_NE(textUnder(*named(DemoAdService::kBannerName)).find("DEMO BANNER  ·  placement 7"),
              std::string::npos);
    demo->showBanner(6); // a new placement replaces the strip
    engine.frame(kFrame);
    EXPECT_NE(textUnder(*named(DemoAdService::kBannerName)).find("placement 6"), std::string::npos);
    demo->hideBanner();
    engine.frame(kFrame);
    EXPECT_EQ(named(DemoAdService::kBannerName), nullptr);
}

TEST_F(DemoAds, AnInterstitialCoversTheScreenUntilItsCloseButtonIsPressed) {
    demo->requestInterstitial(9);
    engine.frame(kFrame);
    Object* close = named(DemoAdService::kCloseName);
    ASSERT_NE(close, nullptr);
    Rect r = close->getComponent<RectTransform>()->screenRect();
    // The touch goes down at the middle of the button's current rectangle, so the test doesn't
    // depend on the layout. It is lifted one frame later, which lets the input code see press and
    // release in separate frames.
    ScriptedInput::touchDown(1, Vec2(r.x + r.w / 2, r.y + r.h / 2));
    engine.frame(kFrame);
    ScriptedInput::touchLift(1);
    engine.runFrames(2, kFrame);
    EXPECT_EQ(named(DemoAdService::kInterstitialName), nullptr);
    EXPECT_TRUE(Log::contains("Demo adverts: interstitial closed"));
}

TEST_F(DemoAds, ARewardedVideoCountsDownInRealTimeThenPaysItsHandlersOnce) {
    int paid = 0;
    demo->subscribeRewardedVideoCompleted("a", [&] { ++paid; });
    demo->subscribeRewardedVideoCompleted("a", [&] { ++paid; }); // the same key again replaces it
    ASSERT_TRUE(demo->isRewardedVideoReady(3));
    demo->showRewardedVideo(3);
    EXPECT_FALSE(demo->isRewardedVideoReady(3));
    Time::setTimeScale(0.f); // adverts run while the game stands still
    // Stops 10 frames short of the end: a video of 5 seconds would be 300 frames, so 290 run here
    // and the 20 below carry it to 310, past the end. The margin absorbs rounding in the summed
    // frame times.
    engine.runFrames(int(demo->rewardedSeconds * 60) - 10, kFrame);
    EXPECT_EQ(paid, 0);
    EXPECT_NE(named(DemoAdService::kRewardedName), nullptr);
    engine.runFrames(20, kFrame);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(named(DemoAdService::kRewardedName), nullptr);
    // Far more frames than the end needs, to show that the payment isn't repeated while the engine
    // keeps running.
    engine.runFrames(200, kFrame);
    EXPECT_EQ(paid, 1);
    // The time scale is set through a static call, so it is put back for the tests that follow.
    Time::setTimeScale(1.f);
}

TEST(Links, AnEmptyAddressLogsAndOpensNothing) {
    Log::setEcho(false);
    Log::clear();
    std::vector<std::string> opened;
    LinkOpener::setHandler([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    EXPECT_FALSE(LinkOpener::open(""));
    EXPECT_TRUE(LinkOpener::open("https://longshot.example/store/x"));
    // One entry proves that the empty address was turned away before the handler, which would have
    // accepted it by returning true.
    EXPECT_EQ(opened, std::vector<std::string>{"https://longshot.example/store/x"});
    EXPECT_TRUE(Log::contains("Store link: no address"));
    LinkOpener::setHandler(nullptr);
    // With the handler gone, log-only mode is what stops the next call from opening a real
    // address; open() then reports false. It has to be set before that call and is switched off
    // again at the end.
    LinkOpener::setLogOnly(true);
    EXPECT_FALSE(LinkOpener::open("https://longshot.example/store/y"));
    EXPECT_TRUE(Log::contains("not opened"));
    LinkOpener::setLogOnly(false);
}

} // namespace
