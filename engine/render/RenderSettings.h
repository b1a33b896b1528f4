#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

namespace eng {

class Light;

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

/// A scene's sky, sun, fog and ambient light. The first enabled one in the scene applies; a scene
/// without one gets the defaults below.
class RenderSettings : public Behaviour {
  public:
    // Sky: a gradient from the ground through the horizon to the zenith, with a sun disc and glow.
    Vec3 skyZenith{0.24f, 0.45f, 0.78f};
    Vec3 skyHorizon{0.72f, 0.80f, 0.86f};
    Vec3 skyGround{0.42f, 0.44f, 0.40f};
    /// Direction towards the sun, used when `sun` is not set.
    Vec3 sunDirection{-0.35f, 0.55f, 0.75f};
    Ref<Light> sun; // a directional light whose backward axis points at the sun
    Vec3 sunColor{1.f, 0.95f, 0.80f};
    float sunSize = 2.5f; // angular diameter of the disc in degrees

    FogMode fogMode = FogMode::Linear;
    Vec3 fogColor{0.72f, 0.80f, 0.86f};
    float fogDensity = 0.01f;              // exponential modes
    float fogStart = 60.f, fogEnd = 600.f; // linear mode, metres

    // Hemisphere ambient: faces turned up get the sky colour, faces turned down the ground colour.
    Vec3 ambientSky{0.50f, 0.56f, 0.64f};
    Vec3 ambientGround{0.30f, 0.28f, 0.24f};
    float ambientIntensity = 1.f;

    /// Unit direction towards the sun, from `sun` when it is set and enabled.
    Vec3 sunDirectionNow() const;

    /// The settings that apply in a scene (the defaults when it has none).
    static const RenderSettings& current(const Scene& scene);
    /// Settings with every value at its default, never in a scene.
    static const RenderSettings& defaults();

    /// How much the renderer draws, process-wide: the player's graphics setting. Cameras see no farther than
    /// `drawDistance`, particle systems emit `particleDensity` of their particles, the 3D view is
    /// multisampled `msaaSamples` times (or, without, has its edges smoothed by a filter when
    /// `edgeSmoothing`), and renderers' draw and detail distances are `detailScale` of theirs.
    struct Quality {
        int msaaSamples = 4;
        bool edgeSmoothing = false;
        float drawDistance = 1000.f; // metres
        float particleDensity = 1.f; // 0..1
        float detailScale = 1.f;     // scales the renderers' own draw and detail distances
        float renderScale = 1.f;     // share of the screen's resolution the 3D view is drawn at, 0.5..1
        bool lensDistortion = true;  // cameras' barrel distortion; without it a scope's view is drawn flat
    };
    static const Quality& quality();
    /// Takes effect at once (the running renderer's anti-aliasing included).
    static void setQuality(const Quality& q);

    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
