#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The advert service the game talks to: banners and interstitials by placement number, rewarded videos.
/// Absent by default (instance() is null), so every advert call is skipped; tests install a recorder.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(bool userConsent) {}
    virtual void showBanner(int placement) = 0;
    virtual void hideBanner() = 0;
    virtual void requestInterstitial(int placement) = 0;
    virtual void loadRewardedVideo() = 0;
    virtual bool isRewardedVideoReady() const = 0;
    virtual void showRewardedVideo() = 0;

    /// Called when a rewarded video has been watched to the end.
    std::function<void()> onRewardedVideoCompleted;

    static AdService* instance();
    /// Installs a service (null removes it).
    static void install(std::unique_ptr<AdService> service);
};

/// Keeps every call as a line ("showBanner 6", "hideBanner", "requestInterstitial 4", …) for tests to read.
class RecordingAdService : public AdService {
public:
    void showBanner(int placement) override { calls.push_back("showBanner " + std::to_string(placement)); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void requestInterstitial(int placement) override {
        calls.push_back("requestInterstitial " + std::to_string(placement));
    }
    void loadRewardedVideo() override { calls.push_back("loadRewardedVideo"); }
    bool isRewardedVideoReady() const override { return rewardedReady; }
    void showRewardedVideo() override {
        calls.push_back("showRewardedVideo");
        if (rewardedReady && onRewardedVideoCompleted) onRewardedVideoCompleted();
    }
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    bool rewardedReady = false;
};

} // namespace eng
