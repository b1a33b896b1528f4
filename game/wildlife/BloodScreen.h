#pragma once
#include "engine/render/MaterialEffect.h"

/// A full-screen blood overlay on a first-person camera. Its strength `blendamount` is raised by whoever
/// hurts the player and fades by `fadespeed` per second; the camera draws the image through `material`, whose
/// float
/// "_fade" receives the strength clamped to [minfade, maxfade].
class BloodScreen : public eng::MaterialEffect {
  public:
    float fadespeed = 0.f; // strength lost per second
    float blendamount = 0.f;
    float minfade = 0.f;
    float maxfade = 1.f;
    // `material` (inherited): the overlay picture with a float "_fade".

    /// The strength handed to the material.
    float fadeAmount() const;
    /// Hands the strength to the material; called before the camera's image is post-processed.
    void OnRenderImage();

    void onFrame() override;
    void onLateFrame() override;

  private:
    bool warnedMaterial_ = false;
};
