#pragma once
#include <string_view>

namespace eng {
class Object;
class Scene;
} // namespace eng

/// Presses on-screen UI the way a finger does: a touch goes down on the middle of an element in one frame and
/// lifts in the next, so the press runs through the UI event system.
class ScreenTapper {
  public:
    explicit ScreenTapper(int finger) : finger_(finger) {}

    /// Lifts a finger put down last frame; true while a tap is under way (nothing else should be done).
    bool busy();
    /// Puts the finger down on the element's middle. False when it has no rectangle.
    bool tap(const eng::Object& o);
    /// The first object of that name active in the scene, or null.
    static eng::Object* findActive(const eng::Scene& s, std::string_view name);

  private:
    int finger_;
    bool down_ = false;
};
