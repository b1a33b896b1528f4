// Recording the input state's events and playing them back: the replayed frames read exactly what the
// recorded ones read, and while a replay plays, the live devices and scripts are not heard.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace eng;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kFrames = 14;

// What the game reads in one frame.
struct Seen {
    bool shift, shiftDown, fire;
    Vec2 mouse, mouseDelta;
    float wheel, lookX;
    int touches, screenWidth;
    friend bool operator==(const Seen&, const Seen&) = default;
};

Seen observe() {
    return {Input::getKey(Key::LeftShift),
            Input::getKeyDown(Key::LeftShift),
            Input::getButton("Fire1"),
            Input::mousePosition(),
            Input::mouseDelta(),
            Input::mouseScrollDelta().y,
            Input::getAxisRaw("Mouse X"),
            Input::touchCount(),
            Screen::width()};
}

SDL_Event sdl(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The same devices and scripts every time: SDL events between frames, scripted changes, a resize.
void feed(int i) {
    if (i == 1) {
        SDL_Event k = sdl(SDL_KEYDOWN);
        k.key.keysym.sym = SDLK_LSHIFT;
        InputSystem::handleEvent(k);
    }
    if (i == 2) {
        SDL_Event m = sdl(SDL_MOUSEMOTION);
        m.motion.x = 100;
        m.motion.y = 200;
        m.motion.xrel = 7;
        m.motion.yrel = -3;
        InputSystem::handleEvent(m);
        SDL_Event w = sdl(SDL_MOUSEWHEEL);
        w.wheel.preciseY = 2.f;
        InputSystem::handleEvent(w);
    }
    if (i == 3) ScriptedInput::setAxis("Mouse X", 0.5f);
    if (i == 4) ScriptedInput::pressButton("Fire1");
    if (i == 5) ScriptedInput::touchDown(2, Vec2(10, 20));
    if (i == 6) Screen::setSize(800, 600);
    if (i == 7) {
        SDL_Event k = sdl(SDL_KEYUP);
        k.key.keysym.sym = SDLK_LSHIFT;
        InputSystem::handleEvent(k);
        ScriptedInput::touchLift(2);
    }
    if (i == 9) ScriptedInput::clearAxis("Mouse X");
    if (i == 10) {
        SDL_Event f = sdl(SDL_WINDOWEVENT);
        f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        InputSystem::handleEvent(f);
    }
}

std::vector<Seen> run(Engine& e) {
    std::vector<Seen> seen;
    for (int i = 0; i < kFrames; ++i) {
        feed(i);
        e.frame(kDt);
        seen.push_back(observe());
    }
    return seen;
}

class RecordReplay : public ::testing::Test {
  protected:
    RecordReplay() {
        Log::setEcho(false);
        InputBindings::restoreDefaults();
        ScriptedInput::clear();
        Screen::setSize(1280, 720);
    }
    ~RecordReplay() override {
        ScriptedInput::clear();
        Screen::setSize(1280, 720);
    }

    // A recorded run of the fed input.
    Replay record(std::vector<Seen>& seen) {
        Engine e;
        e.resetScene();
        InputSystem::install();
        InputRecorder r;
        r.attach();
        seen = run(e);
        r.finish(e.time().frameCount);
        EXPECT_EQ(InputState::get().recorder(), nullptr);
        return r.replay();
    }
};

TEST_F(RecordReplay, AReplayReadsWhatTheRecordingReadAndIgnoresTheLiveInput) {
    std::vector<Seen> live;
    Replay rec = record(live);
    ASSERT_EQ(rec.frames, kFrames);
    EXPECT_GT(rec.events.size(), 8u);
    EXPECT_TRUE(live[1].shiftDown);
    EXPECT_EQ(live[6].screenWidth, 800);

    // Through the file, as a replay would come.
    std::string why;
    auto back = ReplayReader::decode(ReplayWriter::encode(rec), "", why);
    ASSERT_TRUE(back) << why;

    Screen::setSize(1280, 720);
    Engine e;
    e.resetScene();
    InputSystem::install();
    InputReplay player(std::move(*back));
    player.attach();
    // The same devices and scripts act again; were they heard, movement and wheel would count twice.
    const std::vector<Seen> played = run(e);
    EXPECT_EQ(player.pending(), 0u);
    for (int i = 0; i < kFrames; ++i)
        EXPECT_EQ(played[size_t(i)], live[size_t(i)]) << "frame " << i + 1;
    player.detach();
    EXPECT_FALSE(InputState::get().replaying());
}

TEST_F(RecordReplay, EventsBetweenFramesBelongToTheNextFrameAndFrameLengthsOnlyTheirChanges) {
    Engine e;
    e.resetScene();
    InputSystem::install();
    InputRecorder r;
    r.attach();
    e.frame(kDt); // frame 1: nothing
    InputState::get().keyEvent(Key::A, true);
    r.frameLength(2, kDt);
    e.frame(kDt); // frame 2 reads the key
    r.frameLength(3, kDt);
    e.frame(kDt);
    r.frameLength(4, 0.05f);
    e.frame(0.05f);
    InputState::get().keyEvent(Key::A, false); // after the last frame: never read, not kept
    r.finish(e.time().frameCount);
    const Replay& rep = r.replay();
    ASSERT_EQ(rep.events.size(), 1u);
    EXPECT_EQ(rep.events[0].frame, 2);
    EXPECT_EQ(rep.events[0].event.type, InputEvent::Type::Key);
    EXPECT_EQ(rep.lengths, (std::vector<FrameLength>{{2, kDt}, {4, 0.05f}}));
}

} // namespace
