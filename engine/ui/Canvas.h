#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

#include <cstdint>

namespace eng {

/// The root of a UI tree, drawn over the 3D view. Higher sort orders draw later and take pointers first.
/// Its units come from a 1280 x 720 reference screen, scaled to the real one.
class Canvas : public Behaviour {
  public:
    int sortOrder = 0;
    Vec2 referenceResolution{1280.f, 720.f};
    /// 0 scales with the screen's width, 1 with its height, between blends the two.
    float matchWidthOrHeight = 0.5f;

    /// Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    /// The whole screen in pixels.
    Rect screenRect() const;
    /// The screen's size in canvas units.
    Vec2 size() const;
    /// No canvas above this one.
    bool isRoot() const;
    /// Draw order among canvases of equal sort order: the later enabled draws on top.
    uint64_t enableSequence() const { return sequence_; }

    void onEnable() override;
    void onDisable() override;

  private:
    uint64_t sequence_ = 0;
};

} // namespace eng
