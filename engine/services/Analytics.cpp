/*
 * Holds one process-wide analytics service and checks on a separate thread whether it can work.
 * start() launches the check, ready() polls it without blocking and take() hands over the status.
 * The local service's check makes its folder and tries to write a small file there.
 */
#include "engine/services/Analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {
std::unique_ptr<AnalyticsService>& slot() {
    static std::unique_ptr<AnalyticsService> s;
    return s;
}
} // namespace

std::string_view toString(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
        return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsService* AnalyticsService::instance() { return slot().get(); }
void AnalyticsService::install(std::unique_ptr<AnalyticsService> service) { slot() = std::move(service); }

DependencyCheck DependencyCheck::start() {
    DependencyCheck c;
    AnalyticsService* service = AnalyticsService::instance();
    if (!service) {
        // With no service the result is set beforehand, so ready() is true at once and callers
        // need no special case.
        std::promise<DependencyStatus> none;
        none.set_value(DependencyStatus::UnavailableMissing);
        c.result_ = none.get_future();
        return c;
    }
    // The task holds a plain pointer, so the service must stay installed until the check ends. A
    // deferred launch would never report ready.
    c.result_ = std::async(std::launch::async, [service] { return service->checkAndFixDependencies(); });
    return c;
}

bool DependencyCheck::ready() const {
    return result_.valid() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until the check ends when called before ready() is true.
DependencyStatus DependencyCheck::take() { return result_.get(); }

DependencyStatus LocalAnalytics::checkAndFixDependencies() {
    namespace fs = std::filesystem;
    if (folder_.empty()) return DependencyStatus::UnavailableInvalid;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!fs::is_directory(folder_, ec)) return DependencyStatus::UnavailableMissing;
    const fs::path probe = fs::path(folder_) / ".analytics-probe";
    {
        // The inner block closes the file before it is removed.
        std::ofstream out(probe);
        if (!(out << "ok")) return DependencyStatus::UnavailableDisabled;
    }
    fs::remove(probe, ec);
    return DependencyStatus::Available;
}

} // namespace eng
