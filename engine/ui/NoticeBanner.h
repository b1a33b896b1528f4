#pragma once
#include "engine/core/Handle.h"
#include "engine/core/System.h"

namespace eng {

class Object;
class Text;

/// Shows the engine's notices (Notices) in a strip across the top of whatever scene is running, above every
/// other canvas and without taking pointers. It is built in a scene only while there is something to say.
class NoticeBanner : public System {
  public:
    static constexpr const char* kObjectName = "NoticeBanner";

    void beginFrame() override;

  private:
    Ref<Object> banner_;
    Ref<Text> text_;
};

} // namespace eng
