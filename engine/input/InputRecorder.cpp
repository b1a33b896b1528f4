/*
 * Files each event under the frame whose input it becomes, with nextFrame_ as the current label.
 * The input state drives it through add, frameStarting and frameRolled; the destructor detaches,
 * so no pointer to a dead recorder stays behind.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/InputState.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace eng {

InputRecorder::~InputRecorder() { detach(); }

void InputRecorder::attach() {
    InputState::get().setRecorder(this);
    screenW_ = Screen::width();
    screenH_ = Screen::height();
}

void InputRecorder::detach() {
    // Another recorder may have taken over since attach; that one must stay.
    if (InputState::get().recorder() == this) InputState::get().setRecorder(nullptr);
}

void InputRecorder::frameStarting(long frame) {
    // Events that came in between frames were filed under the frame expected next; a jump in the count moves
    // them.
    for (auto it = replay_.events.rbegin(); it != replay_.events.rend() && it->frame == nextFrame_; ++it)
        it->frame = frame;
    nextFrame_ = frame;
    if (Screen::width() != screenW_ || Screen::height() != screenH_) {
        screenW_ = Screen::width();
        screenH_ = Screen::height();
        InputEvent e;
        e.type = InputEvent::Type::ScreenSize;
        e.id = screenW_;
        e.code = screenH_;
        add(e);
    }
}

void InputRecorder::frameLength(long frame, float seconds) {
    // Stored only on change: lengths 0.016, 0.016, 0.033 leave two entries.
    if (replay_.lengths.empty() || replay_.lengths.back().seconds != seconds)
        replay_.lengths.push_back({frame, seconds});
}

void InputRecorder::finish(long frames) {
    detach();
    replay_.frames = frames;
    auto& ev = replay_.events;
    ev.erase(std::remove_if(ev.begin(), ev.end(),
                            [frames](const TimedInputEvent& t) { return t.frame > frames || t.frame < 1; }),
             ev.end());
    auto& ls = replay_.lengths;
    ls.erase(std::remove_if(ls.begin(), ls.end(),
                            [frames](const FrameLength& l) { return l.frame > frames || l.frame < 1; }),
             ls.end());
}

} // namespace eng
