#pragma once
#include "engine/core/Component.h"
#include "engine/services/Analytics.h"

#include <optional>

/// Starts the analytics service in the start-up scene: its dependency check runs off the main thread and
/// its result is taken here, on the main thread, in a later frame.
class InitializeAnalytics : public eng::Behaviour {
  public:
    std::optional<eng::AnalyticsApp> app; // set when the service reports its dependencies available

    void onStart() override;
    void onFrame() override;

  private:
    eng::DependencyCheck check_;
};
