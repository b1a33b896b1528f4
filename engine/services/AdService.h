#pragma once
#include <cstdint>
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
    virtual void loadRewardedVideo(int placement) = 0;
    virtual bool isRewardedVideoReady(int placement) const = 0;
    virtual void showRewardedVideo(int placement) = 0;

    /// The rewarded-video-completed event. A handler is kept under a key; subscribing a key again
    /// replaces its handler, so a caller that re-subscribes is never called twice for one video.
    void subscribeRewardedVideoCompleted(const std::string& key, std::function<void()> handler);
    void unsubscribeRewardedVideoCompleted(const std::string& key);
    int rewardedVideoSubscribers() const { return int(handlers_.size()); }

    static AdService* instance();
    /// Installs a service (null removes it).
    static void install(std::unique_ptr<AdService> service);

  protected:
    /// A rewarded video was watched to the end: every handler runs once.
    void reportRewardedVideoCompleted();

  private:
    struct Handler {
        std::string key;
        std::function<void()> call;
    };
    std::vector<Handler> handlers_;
};

/// Keeps every call as a line ("showBanner 6", "hideBanner", "requestInterstitial 4", …) for tests to read.
class RecordingAdService : public AdService {
  public:
    void initialize(bool userConsent) override {
        calls.push_back(std::string("initialize ") + (userConsent ? "true" : "false"));
    }
    void showBanner(int placement) override { calls.push_back("showBanner " + std::to_string(placement)); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void requestInterstitial(int placement) override {
        calls.push_back("requestInterstitial " + std::to_string(placement));
    }
    void loadRewardedVideo(int placement) override {
        calls.push_back("loadRewardedVideo " + std::to_string(placement));
    }
    bool isRewardedVideoReady(int) const override { return rewardedReady; }
    void showRewardedVideo(int placement) override {
        calls.push_back("showRewardedVideo " + std::to_string(placement));
    }
    /// The player watched the shown video to the end.
    void finishRewardedVideo() { reportRewardedVideoCompleted(); }
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    bool rewardedReady = false;
};

} // namespace eng
