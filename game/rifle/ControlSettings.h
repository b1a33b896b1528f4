#pragma once
#include <span>

class FPSController;
class Gun;

/// The player's controls settings as the progress store keeps them, and how they reach the input and the
/// rifle rig. Mouse look is in degrees per mouse count; the scope scales it by each zoom step's share of
/// the unzoomed view, times `zoomedScale`.
struct ControlSettings {
    static constexpr float kDefaultDegreesPerCount = 0.1f;

    float degreesPerCount = kDefaultDegreesPerCount; // unzoomed mouse look
    float zoomedScale = 1.f;                         // scope look relative to the unzoomed share of the view
    bool invertY = false;
    float padDegreesPerSecond = 180.f; // full stick deflection, unzoomed
    float padDeadZone = 0.2f;          // share of stick travel
    bool leftHanded = false;           // touch layout: look pad and buttons on the left

    /// From the store; a missing row gives the default, an out-of-range one is clamped by the store's rules.
    static ControlSettings load();
    void save() const;

    /// Mouse and stick scales for the look controller's degrees per unit, invert Y and the dead zone into
    /// the input; stored rebindings into the bindings; the zoomed look into the rifles.
    void apply(const FPSController& look, std::span<Gun* const> guns) const;
};
