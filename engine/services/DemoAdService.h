#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/AdService.h"

namespace eng {

class Object;
class Text;

/// A local stand-in for the advert service (`--ads demo`): it shows on screen what each placement would
/// show, clearly labelled as a demonstration, and never leaves the game. A banner strip per placement, an
/// interstitial panel with a close button, and a rewarded video panel that counts down a few real seconds
/// and then reports the video as watched.
class DemoAdService : public AdService {
  public:
    /// Object names, for players' scripts and tests.
    static constexpr const char* kCanvasName = "DemoAds";
    static constexpr const char* kBannerName = "DemoBanner";
    static constexpr const char* kInterstitialName = "DemoInterstitial";
    static constexpr const char* kRewardedName = "DemoRewardedVideo";
    static constexpr const char* kCloseName = "DemoAdClose";

    float rewardedSeconds = 3.f; // real seconds a rewarded video runs

    void initialize(bool userConsent) override;
    void showBanner(int placement) override;
    void hideBanner() override;
    void requestInterstitial(int placement) override;
    void loadRewardedVideo(int placement) override;
    bool isRewardedVideoReady(int placement) const override;
    void showRewardedVideo(int placement) override;

    /// The overlay's countdown is over.
    void rewardedVideoFinished();
    bool rewardedVideoShowing() const;

  private:
    Object& overlay();
    void closeAll(const char* name);

    Ref<Object> canvas_;
};

/// Runs the demo rewarded video's countdown in real time (adverts play while the game is paused).
class DemoAdCountdown : public Behaviour {
  public:
    float secondsLeft = 3.f;
    Ref<Text> label;
    DemoAdService* service = nullptr;

    void onFrame() override;
};

} // namespace eng
