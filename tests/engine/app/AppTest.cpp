/*
 * Runs whole App instances and checks their exit code, frame count, log and screenshots. The usual
 * order is options, init, buildScene on the app's engine, then run, since the engine and renderer
 * are reached through an app that has been initialised. Most tests run headless; the
 * WindowedAppTest ones take the real window path on SDL's offscreen driver. Screen, Log and the
 * environment belong to the whole process and outlive an App, so the fixtures and EnvGuard reset
 * them between tests. The frame cap is a static function and is tested from a table without an
 * app.
 */
#include "engine/app/App.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

#include "tests/support/PngFile.h"

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Set to 0 or 1 in both branches, because the sanitizer header and its calls exist only in builds
// with AddressSanitizer.
#define LONGSHOT_LEAK_CHECKS 1
#else
#define LONGSHOT_LEAK_CHECKS 0
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace eng;

namespace {

// Puts an environment variable back as it was when the test ends.
class EnvGuard {
  public:
    // The value is copied, since a later setenv or unsetenv may invalidate the pointer from
    // getenv. The name is kept as a pointer only, so it must outlive the guard; string literals
    // do.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) {
            had_ = true;
            value_ = v;
        }
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Tells a variable that was not set from one set to an empty string, so the first is removed
    // again and not left empty.
    bool had_ = false;
    std::string value_;
};

// A camera that fills the view with one colour, and a Draw2D square in the top left quarter.
void buildScene(Engine& e) {
    Scene& s = e.resetScene();
    auto& cam = s.createObject("Camera").addComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Vec4(1, 0, 0, 1);
    struct Square : Behaviour {
        // y counts from the bottom here: the square starts at half height and reaches the top. At
        // 96 by 64 it covers 48 by 32 pixels from (0, 32). The size is read at every draw, so it
        // follows the window.
        void onGui() override {
            Draw2D::rect(
                {0, float(Screen::height()) / 2, float(Screen::width()) / 2, float(Screen::height()) / 2},
                Vec4(0, 0, 1, 1));
        }
    };
    s.createObject("Square").addComponent<Square>();
}

std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("longshot_app_") + name)).string();
}

// A count of -1 runs without end. Width and height differ, so swapping them would show in a
// screenshot.
AppOptions headlessOptions(int frames) {
    AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.storePath = ":memory:";
    o.width = 96;
    o.height = 64;
    return o;
}

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
    // An App leaves its own small size in Screen, which later tests in the same process would
    // otherwise inherit.
    void TearDown() override { Screen::setSize(1280, 720); }
};

} // namespace

TEST_F(AppTest, HeadlessRunAdvancesFixedFramesAndDrawsNothing) {
    App app(headlessOptions(12));
    ASSERT_TRUE(app.init());
    buildScene(app.engine());
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.framesRun(), 12);
    // Time advances by a fixed 1/60 s per frame, whatever the real duration: 12 frames are 0.2 s.
    EXPECT_NEAR(app.engine().time().time, 12.0 / 60.0, 1e-6);
    ASSERT_NE(app.renderer(), nullptr);
    EXPECT_FALSE(app.renderer()->hasContext()); // no screenshot asked: no GPU work at all
    EXPECT_TRUE(Draw2D::quads().empty());       // the frame's quads are still dropped each frame
    // The engine-wide services are all there, sound silent in a headless run.
    EXPECT_NE(app.engine().findSystem<InputSystem>(), nullptr);
    ASSERT_NE(AudioSystem::find(), nullptr);
    EXPECT_TRUE(AudioSystem::find()->silent());
}

TEST_F(AppTest, HeadlessScreenshotIsWrittenAfterTheLastFrameTopRowFirst) {
    const std::string path = tempPath("headless.png");
    // Clears the result of an earlier run, so a failed write cannot pass on an old image.
    std::filesystem::remove(path);
    AppOptions o = headlessOptions(3);
    o.screenshotPath = path;
    App app(o);
    ASSERT_TRUE(app.init());
    buildScene(app.engine());
    EXPECT_EQ(app.run(), 0);
    Png png = loadPng(path);
    ASSERT_EQ(png.w, 96);
    ASSERT_EQ(png.h, 64);
    // (4, 4) lies inside the 48 by 32 square only if the top row comes first; in a flipped image
    // it would be red.
    const uint8_t* topLeft = png.at(4, 4);
    const uint8_t* bottomRight = png.at(90, 60);
    EXPECT_EQ(topLeft[2], 255); // the blue square sits at the top left on screen
    EXPECT_EQ(topLeft[0], 0);
    EXPECT_EQ(bottomRight[0], 255); // the red clear elsewhere
    EXPECT_EQ(bottomRight[2], 0);
    std::filesystem::remove(path);
}

TEST_F(AppTest, ScreenshotToAnUnwritablePathFailsTheRun) {
    AppOptions o = headlessOptions(1);
    o.screenshotPath = "/nonexistent-folder/shot.png";
    App app(o);
    // init still succeeds: the path is only tried when the picture is written, so the failure has
    // to come out of run.
    ASSERT_TRUE(app.init());
    buildScene(app.engine());
    EXPECT_NE(app.run(), 0);
    EXPECT_TRUE(Log::contains("could not be written"));
}

TEST_F(AppTest, NoDisplayFallsBackToHeadlessWithALogLine) {
    // The guards must stand before the unsetenv calls to save the old values. Declared before the
    // app, they also restore them only after it is destroyed.
    EnvGuard d("DISPLAY"), w("WAYLAND_DISPLAY"), v("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    AppOptions o = headlessOptions(2);
    o.headless = false;
    App app(o);
    ASSERT_TRUE(app.init());
    EXPECT_TRUE(app.headless());
    EXPECT_EQ(app.window(), nullptr);
    EXPECT_TRUE(Log::contains("No display found"));
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.framesRun(), 2);
}

TEST(AppFrameCap, AForcedCapHoldsOverTheGamesRequestAndVsync) {
    AppOptions o;
    o.maxFps = 144;
    struct Case {
        bool forced;
        int forcedFps, gameTarget;
        bool vsyncOff;
        int cap;
    };
    // Unforced, the game's 60 wins; with no request (-1), maxFps applies only while vsync is off,
    // and otherwise 0 means no cap. Forced, maxFps stands as it is: 30 beats the game's 60, and 0
    // lifts the cap even with vsync off.
    for (const Case& c :
         {Case{false, 144, 60, false, 60}, Case{false, 144, -1, true, 144}, Case{false, 144, -1, false, 0},
          Case{true, 0, 60, true, 0}, Case{true, 30, 60, false, 30}, Case{true, 0, -1, false, 0}}) {
        o.maxFpsForced = c.forced;
        o.maxFps = c.forcedFps;
        EXPECT_EQ(App::frameCap(o, c.gameTarget, c.vsyncOff), c.cap)
            << "forced " << c.forced << " fps " << c.forcedFps << " game " << c.gameTarget;
    }
}

// SDL's offscreen video driver runs the real window and context path without a display. The GL driver
// keeps a few allocations of its own when a window closes; under the leak checker those are not ours, so
// leak tracking pauses while a window lives (address checks stay on).
class WindowedAppTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // SDL reads this when its video starts, so it has to be set before the test calls init.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if LONGSHOT_LEAK_CHECKS
        __lsan_disable();
#endif
    }
    void TearDown() override {
#if LONGSHOT_LEAK_CHECKS
        // Must pair with the disable in SetUp. A failed ASSERT in a test body still leads here,
        // and the app, local to that body, is gone by then, so its window closes while tracking is
        // paused.
        __lsan_enable();
#endif
        AppTest::TearDown();
    }
    // Built with the fixture, before SetUp changes the variable, so it saves the outside value and
    // restores it after TearDown.
    EnvGuard driver_{"SDL_VIDEODRIVER"};
};

TEST_F(WindowedAppTest, WindowedRunDrawsAndWritesTheScreenshot) {
    const std::string path = tempPath("windowed.png");
    std::filesystem::remove(path);
    AppOptions o = headlessOptions(4);
    o.headless = false;
    o.screenshotPath = path;
    App app(o);
    ASSERT_TRUE(app.init());
    ASSERT_NE(app.window(), nullptr) << "SDL's offscreen driver gave no window";
    EXPECT_FALSE(app.headless());
    EXPECT_TRUE(app.renderer()->hasContext());
    buildScene(app.engine());
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.framesRun(), 4);
    Png png = loadPng(path);
    // Compared with Screen and not with 96, as the window decides the real size. The check for
    // more than 0 keeps the pixel positions below inside the image.
    ASSERT_EQ(png.w, Screen::width());
    ASSERT_GT(png.w, 0);
    EXPECT_EQ(png.at(png.w - 2, png.h - 2)[0], 255);
    EXPECT_EQ(png.at(1, 1)[2], 255);
    std::filesystem::remove(path);
}

TEST_F(WindowedAppTest, QuitEventEndsAnEndlessRun) {
    AppOptions o = headlessOptions(-1);
    o.headless = false;
    App app(o);
    ASSERT_TRUE(app.init());
    ASSERT_NE(app.window(), nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Pushed after init, when SDL's event queue is running, and before run. Events are handled
    // ahead of the first frame, so the run ends cleanly with no frame counted.
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.framesRun(), 0);
}

TEST_F(WindowedAppTest, WindowHandlesFullscreenKeysAndResize) {
    AppOptions o = headlessOptions(1);
    o.headless = false;
    App app(o);
    ASSERT_TRUE(app.init());
    Window* w = app.window();
    ASSERT_NE(w, nullptr);
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        bool toggles;
    };
    // F11 alone and Alt with Return toggle; Return without Alt or Alt with another key must be
    // left for the game.
    const Case cases[] = {{SDLK_F11, KMOD_NONE, true},
                          {SDLK_RETURN, KMOD_LALT, true},
                          {SDLK_RETURN, KMOD_NONE, false},
                          {SDLK_a, KMOD_LALT, false}};
    for (const Case& c : cases) {
        // Read anew for each case, because the window keeps its mode: F11 switches it and Alt with
        // Return switches it back.
        const bool before = w->fullscreen();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.mod;
        EXPECT_EQ(w->handleEvent(e), c.toggles) << SDL_GetKeyName(c.key);
        EXPECT_EQ(w->fullscreen(), c.toggles ? !before : before) << SDL_GetKeyName(c.key);
    }
    // A size set during fullscreen would not show until the window leaves it.
    if (w->fullscreen()) w->toggleFullscreen();
    SDL_SetWindowSize(w->sdlWindow(), 200, 150);
    // The event carries no size, its data fields stay zero, so 200 by 150 can only come from
    // asking the window itself.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.windowID = SDL_GetWindowID(w->sdlWindow());
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    EXPECT_TRUE(w->handleEvent(resize));
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 150);
    // The copy keeps the event type and window ID, so only the kind of window event changes.
    SDL_Event close = resize;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    w->handleEvent(close);
    EXPECT_TRUE(w->closeRequested());
}
