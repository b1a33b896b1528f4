#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Material;

/// A CPU particle emitter. It runs in game time (or real time), emits over time and in bursts, and
/// draws camera-facing quads. With collisions on, particles bounce off solid physics colliders; each hit
/// calls onParticleHit(object hit) on this object's behaviours (and onParticleHit(this object) on the
/// object hit). The graphics setting's particle density only thins what is drawn: every particle is
/// simulated (and draws its random numbers) at every setting, so hits and the game's random sequence
/// stay the same.
class ParticleSystem : public Behaviour {
  public:
    struct Range {
        float min = 1.f, max = 1.f;
    };
    struct Burst {
        float time = 0.f; // seconds into each cycle
        int count = 10;
        int cycles = 1;         // how many times it fires in one cycle
        float interval = 0.01f; // between those firings
    };
    struct ColorKey {
        float t; // 0 at birth, 1 at death
        Vec4 color;
    };
    struct Particle {
        Vec3 position; // world or local, as the simulation space says
        Vec3 velocity;
        Vec4 startColor;
        Vec4 color;
        float startSize;
        float size;
        float rotation; // degrees about the view axis
        float age;
        float lifetime;
        // False: simulated like the rest, but left out of the picture by the graphics setting.
        bool drawn = true;
    };
    enum class Space { Local, World };
    enum class Shape { Point, Sphere, Cone };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Main
    float duration = 5.f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.f;
    Range startLifetime{5.f, 5.f};
    Range startSpeed{5.f, 5.f};
    Range startSize{1.f, 1.f};
    Range startRotation{0.f, 0.f};
    Vec4 startColor{1};
    Vec4 startColor2{1}; // each particle picks between the two colours
    float gravityModifier = 0.f;
    Space simulationSpace = Space::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    uint32_t randomSeed = 0; // 0 draws from the game's random source

    // Emission
    float rateOverTime = 10.f;
    std::vector<Burst> bursts;

    // Shape: where particles start and which way they fly (the object's +Z for a cone).
    Shape shape = Shape::Cone;
    float shapeRadius = 1.f;
    float coneAngle = 25.f;

    // Over life
    std::vector<ColorKey> colorOverLifetime; // multiplies the start colour; empty leaves it
    float sizeOverLifetimeEnd = 1.f;         // size multiplier reached at death, linear from 1
    float drag = 0.f;                        // fraction of speed lost per second

    // Collisions with physics colliders
    bool collisions = false;
    uint32_t collidesWith = 0xFFFFFFFFu;
    float bounce = 0.5f;          // speed kept along the normal
    float dampen = 0.f;           // speed lost along the surface, 0..1
    float lifetimeLoss = 0.f;     // fraction of lifetime lost per hit, 0..1
    float particleRadius = 0.01f; // kept off the surface by this much after a bounce

    // Drawing
    std::shared_ptr<Material> material; // null: soft round dots, alpha blended
    bool renderEnabled = true;

    /// Starts (or resumes) emitting, this one and its child systems.
    void play(bool withChildren = true);
    /// Stops emitting; existing particles live on unless told to clear.
    void stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    /// Freezes the simulation where it is.
    void pause(bool withChildren = true);
    /// Removes every particle.
    void clear(bool withChildren = true);
    /// Advances by `seconds` now (restarting first if asked), then stays paused, like a scrubbed timeline;
    /// call it every frame to drive the system by hand (for instance in real time during slow motion).
    void simulate(float seconds, bool withChildren = true, bool restart = false);
    /// Emits `count` particles at once.
    void emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && !stopped_; }
    /// Playing, or particles still alive.
    bool isAlive() const { return isEmitting() || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    /// How many of the live particles the graphics setting draws.
    int drawnCount() const;
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// The particle's position in world space.
    Vec3 worldPosition(const Particle& p) const;

    /// One step of the engine's own clock (called by the scene's render world).
    void engineStep(float gameSeconds, float realSeconds);

    void onEnable() override;
    void onDisable() override;

  private:
    void advance(float dt);
    void step(float dt);
    /// Spawns `count` particles, the first `shown` of them drawn.
    void spawn(int count, int shown);
    float rand01();
    float pick(const Range& r);
    Vec4 lifetimeColor(float t) const;
    std::vector<ParticleSystem*> family(bool withChildren);
    void collide(std::vector<Vec3>& previous);

    std::vector<Particle> particles_;
    float time_ = 0.f;      // within the cycle
    float elapsed_ = 0.f;   // since play, start delay included
    float emitCarry_ = 0.f; // fractional particles owed by the rate
    float drawCarry_ = 0.f; // fractional drawn particles owed by the rate at the graphics setting's density
    std::vector<int> burstFired_;
    bool playing_ = false;
    bool paused_ = false;
    bool stopped_ = false;
    uint32_t rng_ = 0;
};

} // namespace eng
