/*
 * Starts the check once and polls it each frame without waiting; when the result is in, it is
 * logged, app is filled on success, and the component disables itself so that the result is taken
 * only once.
 */
#include "game/frontend/InitializeAnalytics.h"

#include "engine/core/Log.h"

void InitializeAnalytics::onStart() { check_ = eng::DependencyCheck::start(); }

void InitializeAnalytics::onFrame() {
    if (!check_.ready()) return;
    const eng::DependencyStatus status = check_.take();
    if (status == eng::DependencyStatus::Available) {
        if (auto* service = eng::AnalyticsService::instance()) app = service->defaultApp();
        eng::Log::infof("Analytics: ready ({})", app ? app->name : std::string("no application"));
    } else {
        eng::Log::errorf("Could not resolve all analytics dependencies: {}", eng::toString(status));
    }
    setEnabled(false);
}
