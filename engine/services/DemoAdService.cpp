/*
 * Each demo advert is built as a named child of one overlay canvas and found again by that name,
 * so the scene itself records what is showing. Banner and interstitial requests first remove a
 * panel of the same name, while a rewarded video request is ignored as long as one is up. The
 * rewarded panel carries a countdown component that lowers its time each frame and, once it runs
 * out, calls back into the service, which removes the panel before it reports completion.
 */
#include "engine/services/DemoAdService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"

#include <cmath>
#include <fmt/format.h>

namespace eng {
namespace {

constexpr int kSortOrder = 1000; // above every game canvas
const Vec4 kStripe{0.16f, 0.42f, 0.75f, 0.95f};
const Vec4 kShade{0.02f, 0.03f, 0.05f, 0.92f};
const Vec4 kInk{0.96f, 0.95f, 0.90f, 1.f};

Text& label(Text& t) {
    t.color = kInk;
    return t;
}

// Closed panels are switched off at once and destroyed at the end of the frame, so a panel may close
// itself from its own frame hook.
Object* childNamed(Object& parent, const char* name) {
    // Switched-off children are skipped because a panel closed earlier in the frame is still
    // attached to the canvas until the frame ends.
    for (Transform* t : parent.transform().children())
        if (t->object().name() == name && t->object().activeSelf()) return &t->object();
    return nullptr;
}

} // namespace

Object& DemoAdService::overlay() {
    // An empty handle, as before the first advert, leads to a new canvas; otherwise the existing
    // one is shared by all three kinds of advert.
    if (Object* c = canvas_.get()) return *c;
    Object& c = UIFactory::canvas(Engine::get().scene(), kCanvasName, kSortOrder);
    canvas_ = &c;
    return c;
}

void DemoAdService::closeAll(const char* name) {
    // Reads canvas_ directly instead of calling overlay(), so closing when nothing was shown
    // creates no canvas.
    if (Object* c = canvas_.get())
        while (Object* o = childNamed(*c, name)) {
            // Must come before the next search: childNamed passes over inactive objects, and that
            // is what lets this loop end.
            o->setActive(false);
            Engine::get().scene().destroy(*o);
        }
}

void DemoAdService::initialize(bool userConsent) {
    Log::infof("Demo adverts: ready (consent {})", userConsent ? "given" : "refused");
}

void DemoAdService::showBanner(int placement) {
    closeAll(kBannerName);
    Object& strip = UIFactory::element(overlay(), kBannerName, Vec2(0.5f, 0.f), Vec2(0, 34), Vec2(900, 60));
    // The background takes no raycasts, so it doesn't catch clicks meant for the game below it.
    UIFactory::panel(strip, "Back", kStripe).raycastTarget = false;
    label(UIFactory::text(strip, "Label",
                          fmt::format("DEMO BANNER  ·  placement {}  ·  no real advert", placement), 24,
                          Vec2(0.5f), Vec2(0), Vec2(880, 50)));
    Log::infof("Demo adverts: banner at placement {}", placement);
}

void DemoAdService::hideBanner() {
    closeAll(kBannerName);
    Log::info("Demo adverts: banner hidden");
}

void DemoAdService::requestInterstitial(int placement) {
    closeAll(kInterstitialName);
    Object& p = UIFactory::stretched(overlay(), kInterstitialName);
    UIFactory::panel(p, "Back", kShade).raycastTarget = true; // the advert covers the game until closed
    label(UIFactory::text(p, "Title", "DEMO INTERSTITIAL", 64, Vec2(0.5f), Vec2(0, 120), Vec2(1000, 90)));
    label(UIFactory::text(p, "Placement",
                          fmt::format("placement {}  ·  a real advert would fill the screen here", placement),
                          28, Vec2(0.5f), Vec2(0, 30), Vec2(1000, 50)));
    Button& close = UIFactory::button(p, kCloseName, "CLOSE", Vec2(0.5f), Vec2(0, -120), Vec2(260, 80));
    // The click handler holds a handle, not a reference, and checks it before closing the panel it
    // was made for.
    Ref<Object> panel(&p);
    close.onClick.add([panel] {
        if (Object* o = panel.get()) {
            o->setActive(false);
            Engine::get().scene().destroy(*o);
        }
        Log::info("Demo adverts: interstitial closed");
    });
    Log::infof("Demo adverts: interstitial at placement {}", placement);
}

void DemoAdService::loadRewardedVideo(int placement) {
    Log::infof("Demo adverts: rewarded video loaded at placement {}", placement);
}

// Neither the placement nor an earlier loadRewardedVideo matters here, since loading only logs.
bool DemoAdService::isRewardedVideoReady(int) const { return !rewardedVideoShowing(); }

bool DemoAdService::rewardedVideoShowing() const {
    Object* c = canvas_.get();
    return c && childNamed(*c, kRewardedName);
}

void DemoAdService::showRewardedVideo(int placement) {
    // A second request is dropped, so it neither restarts the countdown nor stacks another panel.
    if (rewardedVideoShowing()) return;
    Object& p = UIFactory::stretched(overlay(), kRewardedName);
    UIFactory::panel(p, "Back", kShade).raycastTarget = true;
    label(UIFactory::text(p, "Title", "DEMO REWARDED VIDEO", 60, Vec2(0.5f), Vec2(0, 120), Vec2(1000, 90)));
    label(UIFactory::text(p, "Placement",
                          fmt::format("placement {}  ·  watch to the end for the reward", placement), 28,
                          Vec2(0.5f), Vec2(0, 40), Vec2(1000, 50)));
    Text& left = label(UIFactory::text(p, "Countdown", "", 40, Vec2(0.5f), Vec2(0, -60), Vec2(800, 60)));
    auto& countdown = p.addComponent<DemoAdCountdown>();
    // The duration is copied, so changing rewardedSeconds affects the next video and not the one
    // running.
    countdown.secondsLeft = rewardedSeconds;
    countdown.label = &left;
    countdown.service = this;
    Log::infof("Demo adverts: rewarded video at placement {}", placement);
}

void DemoAdService::rewardedVideoFinished() {
    // The panel goes first, so code run by the report already sees the rewarded video as ready
    // again.
    closeAll(kRewardedName);
    Log::info("Demo adverts: rewarded video watched to the end");
    reportRewardedVideoCompleted();
}

void DemoAdCountdown::onFrame() {
    secondsLeft -= Time::unscaledDeltaTime();
    // Rounding up shows 2.1 s as 3 and 0.4 s as 1, so 0 appears only when the time is up; the max
    // keeps a long last frame from showing a negative number.
    if (Text* t = label.get())
        t->text = fmt::format("reward in {} s", int(std::ceil(std::max(0.f, secondsLeft))));
    if (secondsLeft > 0.f) return;
    // Switched off before reporting, so one countdown can't report completion again on a later
    // frame.
    setEnabled(false);
    // Only the installed service may report: a countdown left over from a replaced service does nothing.
    if (service && service == AdService::instance()) service->rewardedVideoFinished();
}

} // namespace eng
