// The menu's advert glue and the loading screen's timed bar: pacing counters, the rewarded video paid once,
// the 60 % request and the gameplay scene asked for at 95 %.
#include "MenuFixture.h"

#include "engine/anim/Animator.h"
#include "engine/services/DemoAdService.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/Loadiing.h"

#include <memory>

namespace {

using eng::PreferenceStore;

// Puts a recording service in place of real adverts, so each request becomes a line of text that
// can be compared in order.
class MenuAds : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        auto rec = std::make_unique<eng::RecordingAdService>();
        // The plain pointer is taken before ownership moves to AdService, as the unique_ptr is
        // empty afterwards. The service is in place before a test opens the menu, so the menu's
        // first calls are recorded too.
        ads = rec.get();
        eng::AdService::install(std::move(rec));
    }
    std::vector<std::string> interstitials() const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        // The other calls are dropped and the order is kept.
        for (auto& c : ads->calls)
            if (c.rfind("requestInterstitial", 0) == 0) out.push_back(c);
        return out;
    }
    // Opens the loading panel the way the level map's start button does and runs until the scene is asked
    // for.
    int framesToLoad(MenuManager& m) {
        m.PlayLevel(1);
        m.loadscenlevel();
        int frames = 0;
        // Gives up after 600 frames, ten seconds of game time, so a loading that never finishes
        // fails instead of hanging. Callers check that the result is below that.
        while (engine.scene().buildIndex() != game::kGameplaySceneIndex && frames < 60 * 10) {
            engine.frame(kFrame);
            ++frames;
        }
        return frames;
    }
    // Owned by AdService and valid while this service stays installed.
    eng::RecordingAdService* ads = nullptr;
};

TEST_F(MenuAds, TheMenuStartsTheServiceAndHidesTheBanner) {
    openMenu();
    // Stops the test if there are fewer than two calls, since the next lines index them.
    ASSERT_GE(ads->calls.size(), 2u);
    EXPECT_EQ(ads->calls[0], "initialize true");
    EXPECT_EQ(ads->calls[1], "hideBanner");
}

TEST_F(MenuAds, EveryThirdMenuInterstitialGoesToPlacementNine) {
    MenuManager& m = openMenu();
    // Forgets what opening the menu recorded, leaving just the requests made by the loop.
    ads->calls.clear();
    for (int i = 0; i < 6; ++i)
        m.AD_SettingClose();
    EXPECT_EQ(interstitials(), (std::vector<std::string>{"requestInterstitial 0", "requestInterstitial 0",
                                                         "requestInterstitial 9", "requestInterstitial 0",
                                                         "requestInterstitial 0", "requestInterstitial 9"}));
    ads->calls.clear();
    // The six requests above are two full rounds of three, so the expected order here is the same
    // whether this button shares their counter or has its own.
    for (int i = 0; i < 3; ++i)
        m.AD_SelectionScene();
    EXPECT_EQ(interstitials(), (std::vector<std::string>{"requestInterstitial 1", "requestInterstitial 1",
                                                         "requestInterstitial 9"}));
}

TEST_F(MenuAds, ThreePressesSubscribeOnceAndOneVideoPaysOnce) {
    ads->rewardedReady = true;
    MenuManager& m = openMenu();
    for (int i = 0; i < 3; ++i)
        m.show_Rewarded_Video_AD(3);
    EXPECT_EQ(ads->rewardedVideoSubscribers(), 1);
    // Each press asks for the video to be shown, but the handler is added once. Three handlers
    // would pay 1500 for one video.
    EXPECT_EQ(ads->count("showRewardedVideo 3"), 3);
    ads->finishRewardedVideo();
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 500);
    EXPECT_EQ(m.coins->text, "500");
    EXPECT_EQ(eng::Log::count("Rewarded Video Ad Call Back Event"), 1);

    // A new visit of the menu subscribes again under the same key: the next video still pays once.
    MenuManager& again = openMenu();
    // The first menu is gone by now, so its reference must not be used again. If its handler had
    // stayed beside the new one, this video would pay 1000 instead of 500.
    again.show_Rewarded_Video_AD(3);
    EXPECT_EQ(ads->rewardedVideoSubscribers(), 1);
    ads->finishRewardedVideo();
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 1000);
}

TEST_F(MenuAds, NoVideoReadyAsksForOneAndPaysNothing) {
    ads->rewardedReady = false;
    MenuManager& m = openMenu();
    m.show_Rewarded_Video_AD(3);
    EXPECT_EQ(ads->count("loadRewardedVideo 3"), 1);
    EXPECT_EQ(ads->count("showRewardedVideo 3"), 0);
    EXPECT_EQ(ads->rewardedVideoSubscribers(), 0);
    // With no handler subscribed, even a finished video must leave the coins alone.
    ads->finishRewardedVideo();
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 0);
    EXPECT_TRUE(eng::Log::contains("Rewarded Video Ad Function"));
}

TEST(LoadingText, RoundsHalvesToEven) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary, so they give true ties at 12.5 and 37.5. The even
    // neighbours are 12 and 38; rounding halves up would show 13% for the first.
    for (const Case c : {Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.f, "0%"}, Case{0.5f, "50%"},
                         Case{0.955f, "96%"}, Case{1.f, "100%"}})
        EXPECT_EQ(Loadiing::percentText(c.value), c.text) << c.value;
}

TEST_F(MenuAds, TheBarShowsItsShareAdvertisesAtSixtyAndLoadsAtNinetyFive) {
    MenuManager& m = openMenu();
    auto* loading = m.LoadingPanel->getComponent<Loadiing>();
    ASSERT_NE(loading, nullptr);
    // The bar gains this share each second, so it shows 50 % at 1.0 s, reaches 60 % at 1.2 s and
    // 95 % at 1.9 s, which are the times checked below.
    loading->loadTime = 0.5f;
    m.PlayLevel(1);
    // Cleared after the level is chosen and before the loading panel opens, so the first entry is
    // the panel's own.
    ads->calls.clear();
    m.loadscenlevel();
    EXPECT_TRUE(shown(m.LoadingPanel));
    EXPECT_FALSE(shown(m.levelSelectionPanel));
    int frame = 0, advertAt = -1, loadAt = -1, fiftyAt = -1;
    while (loadAt < 0 && frame < 60 * 5) {
        engine.frame(kFrame);
        ++frame;
        // Each event keeps the first frame at which it was seen, and -1 means it never was, which
        // fails the time checks. Once 50% is noted the label isn't read again, so the frame that
        // replaces the menu scene doesn't touch the panel.
        if (fiftyAt < 0 && loading->loadTxt->text == "50%") fiftyAt = frame;
        if (advertAt < 0 && !interstitials().empty()) advertAt = frame;
        if (engine.scene().buildIndex() == game::kGameplaySceneIndex) loadAt = frame;
    }
    EXPECT_EQ(ads->calls.front(), "initialize true");
    EXPECT_EQ(ads->calls[1], "showBanner 4");
    // The margin of 0.05 s is three frames either way.
    EXPECT_NEAR(fiftyAt * kFrame, 1.0, 0.05);
    EXPECT_NEAR(advertAt * kFrame, 1.2, 0.05);
    EXPECT_NEAR(loadAt * kFrame, 1.9, 0.05);
    EXPECT_EQ(interstitials(), std::vector<std::string>{"requestInterstitial 4"});
    // The banner shown for the loading screen has to be hidden again by the time the level is up.
    EXPECT_EQ(ads->calls.back(), "hideBanner");
    EXPECT_EQ(eng::SceneRegistry::indexOf("_Gameplay"), game::kGameplaySceneIndex);
}

// The count must outlive the scene, as each visit opens a new menu and then leaves it for the
// level. Four visits show both the switch on the third and the return to the usual placement after
// it.
TEST_F(MenuAds, TheThirdLoadingOfARunAsksForPlacementNine) {
    std::vector<std::string> seen;
    for (int visit = 0; visit < 4; ++visit) {
        MenuManager& m = openMenu();
        ads->calls.clear();
        EXPECT_LT(framesToLoad(m), 60 * 10);
        auto got = interstitials();
        // The size is asserted because got[0] is read next.
        ASSERT_EQ(got.size(), 1u) << "one request per loading screen";
        seen.push_back(got[0]);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"requestInterstitial 4", "requestInterstitial 4",
                                              "requestInterstitial 9", "requestInterstitial 4"}));
    EXPECT_EQ(Loadiing::ldng, 4);
}

// Uses the plain fixture, which installs no recorder here, to show that loading doesn't wait for
// an advert. The loading is still counted, so the pacing goes on regardless.
TEST_F(MenuFixture, WithoutAnAdvertServiceTheLoadingStillLoads) {
    MenuManager& m = openMenu();
    m.PlayLevel(1);
    m.loadscenlevel();
    engine.runFrames(60 * 2, kFrame);
    EXPECT_EQ(engine.scene().buildIndex(), game::kGameplaySceneIndex);
    EXPECT_EQ(Loadiing::ldng, 1);
}

} // namespace

namespace {

// The demonstration service through the real buttons: the bonus panel's video runs its countdown and pays.
TEST_F(MenuFixture, TheDemoRewardedVideoFromTheBonusPanelPaysFiveHundred) {
    // Installed before the menu opens, so the menu meets this service from the start.
    eng::AdService::install(std::make_unique<eng::DemoAdService>());
    MenuManager& m = openMenu();
    tap(*named("BonusButton"));
    engine.runFrames(30, kFrame); // the panel slides in
    ASSERT_NE(named("WatchVideo"), nullptr);
    tap(*named("WatchVideo"));
    ASSERT_NE(named(eng::DemoAdService::kRewardedName), nullptr);
    tap(*named("WatchVideo")); // covered by the video: the press doesn't reach the button
    // Four seconds are enough for the countdown to finish and the video to remove itself.
    engine.runFrames(60 * 4, kFrame);
    EXPECT_EQ(named(eng::DemoAdService::kRewardedName), nullptr);
    // One payment, although the button's place was tapped twice.
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 500);
    EXPECT_EQ(m.coins->text, "500");
    tap(*named("CloseBonus"));
    engine.runFrames(30, kFrame);
    // Closing is seen through the animator's flag: the panel is told to slide away instead of
    // being switched off at once.
    EXPECT_TRUE(m.BonusPanel->getComponent<eng::Animator>()->getBool(MenuManager::kPanelOffBool));
}

} // namespace
