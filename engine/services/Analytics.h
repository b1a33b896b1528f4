#pragma once
#include <future>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

/// What the analytics service's dependency check found.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

std::string_view toString(DependencyStatus s);

/// The analytics application handle, taken once the dependencies are available.
struct AnalyticsApp {
    std::string name;
    std::string folder; // where the events of this run would be kept
};

/// The analytics service the game starts. Absent by default; `LocalAnalytics` keeps everything on the
/// machine. Its dependency check may be slow, so it runs on a worker thread and hands its result back.
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    /// Checks (and where it can, fixes) what the service needs. Runs on a worker thread: touch nothing of
    /// the game from here.
    virtual DependencyStatus checkAndFixDependencies() = 0;
    /// The default application handle; only after the check said Available.
    virtual AnalyticsApp defaultApp() const = 0;

    static AnalyticsService* instance();
    /// Installs a service (null removes it).
    static void install(std::unique_ptr<AnalyticsService> service);
};

/// A running dependency check. The main thread polls `ready()` each frame and then takes the status once.
class DependencyCheck {
  public:
    /// Starts the check of the installed service on a worker thread; with no service the check is over at
    /// once with UnavailableMissing.
    static DependencyCheck start();

    bool valid() const { return result_.valid(); }
    bool ready() const;
    /// The status; only when ready (then the check is spent).
    DependencyStatus take();

  private:
    std::future<DependencyStatus> result_;
};

/// Keeps the run's analytics in a folder of the machine. Its dependency is that folder: it must exist (it
/// is made when missing) and be writable.
class LocalAnalytics : public AnalyticsService {
  public:
    explicit LocalAnalytics(std::string folder) : folder_(std::move(folder)) {}
    DependencyStatus checkAndFixDependencies() override;
    AnalyticsApp defaultApp() const override { return {"longshot-local", folder_}; }

  private:
    std::string folder_;
};

} // namespace eng
