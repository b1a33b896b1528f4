#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <vector>

namespace eng {
class Object;
class Texture;
} // namespace eng

/// The HUD minimap: a disc with the rifle at its centre, facing up, and a dot for every animal within
/// `range` metres. On an element of a canvas it fills that element's rectangle (canvas units, drawn in the
/// canvas's order, under what sorts above it); on a plain object it hangs in a screen corner.
class RadarMap : public eng::Graphic {
  public:
    RadarMap() { raycastTarget = false; }

    eng::Ref<eng::Object> target; // the centre; without it GameManager::Instance's finalSniper
    float range = 120.f;          // metres shown from the centre to the rim
    float size = 170.f;           // disc diameter in pixels (plain object)
    float margin = 16.f;          // pixels from the screen's top edge and its right (or left) edge
    bool leftSide = false;        // hang the disc in the top-left corner instead
    float blipSize = 8.f;
    float refreshSeconds = 0.5f; // real seconds between scans for animals
    eng::Vec4 backgroundColor{0.05f, 0.12f, 0.06f, 0.6f};
    eng::Vec4 playerColor{0.9f, 0.95f, 1.f, 1.f};
    eng::Vec4 animalColor{1.f, 0.25f, 0.15f, 1.f};

    /// Where `point` shows on a radar centred on `centre` facing `yawDegrees`: pixels from the disc's centre
    /// (x right, y up) for a disc of radius `radiusPx`. False when the point lies beyond `range`.
    static bool blipOffset(const eng::Vec3& centre, float yawDegrees, const eng::Vec3& point, float range,
                           float radiusPx, eng::Vec2& out);

    /// The object the radar centres on, or null.
    eng::Object* centreObject() const;
    /// The animals found by the last scan.
    const std::vector<eng::Ref<eng::Object>>& marked() const { return marked_; }
    /// Scans the scene for animals now.
    void refresh();

    void onStart() override;
    void onGui() override;
    void draw(const eng::GraphicDraw& d) override;

  private:
    /// The disc, the blips and the rifle's mark around `mid`; sizes in pixels, colours times `alpha`.
    void drawAt(const eng::Vec2& mid, float radius, float blip, float alpha, const eng::Rect& clip);

    std::vector<eng::Ref<eng::Object>> marked_;
    double nextScan_ = 0;
    std::shared_ptr<eng::Texture> disc_;
};
