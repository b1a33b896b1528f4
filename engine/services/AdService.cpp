/*
 * Holds one process-wide advert service and runs keyed handlers, in subscription order, when a
 * rewarded video is finished. Installing a service destroys the previous one, so pointers from
 * instance() must not be kept across it.
 */
#include "engine/services/AdService.h"

#include <algorithm>

namespace eng {
namespace {
std::unique_ptr<AdService>& slot() {
    static std::unique_ptr<AdService> s;
    return s;
}
} // namespace

AdService* AdService::instance() { return slot().get(); }
void AdService::install(std::unique_ptr<AdService> service) { slot() = std::move(service); }

void AdService::subscribeRewardedVideoCompleted(const std::string& key, std::function<void()> handler) {
    unsubscribeRewardedVideoCompleted(key);
    handlers_.push_back({key, std::move(handler)});
}

void AdService::unsubscribeRewardedVideoCompleted(const std::string& key) {
    handlers_.erase(
        std::remove_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.key == key; }),
        handlers_.end());
}

void AdService::reportRewardedVideoCompleted() {
    // A handler may subscribe or unsubscribe while it runs: call a copy.
    const std::vector<Handler> now = handlers_;
    // A handler removed during this round still runs; one added waits for the next report.
    for (const Handler& h : now)
        if (h.call) h.call();
}

} // namespace eng
