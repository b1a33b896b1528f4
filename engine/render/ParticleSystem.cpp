/*
 * Emits, moves, bounces and retires particles on the CPU. The engine's clock enters through
 * engineStep and manual driving through simulate; both reach advance, which cuts the time into
 * short calls of step. Each step emits through spawn, integrates the particles, optionally runs
 * collide, then erases the dead, and that order matters because collide matches particles to their
 * earlier positions by index. Three flags carry the playback state: a stopped system stays
 * playing_ until its last particle is gone, and paused_ holds back engineStep but not simulate.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/ParticleCollisions.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace eng {

namespace {

// How many of a burst the graphics setting draws; a burst keeps at least one.
int densityCount(int count) {
    // Zero and negative counts pass through unchanged, and spawn then ignores them. At density
    // 0.25 a burst of 10 shows lround(2.5) = 3, and a burst of 1 rounds to 0 but still shows 1.
    if (count <= 0) return count;
    return std::max(1, int(std::lround(float(count) * RenderSettings::quality().particleDensity)));
}
constexpr float kMaxStep = 1.f / 30.f; // long advances are cut into steps so bursts and gravity stay right
const Vec3 kGravity(0, -9.81f, 0);
constexpr float kCastBackoff = 0.05f; // metres
} // namespace

void ParticleSystem::onEnable() {
    scene().system<RenderWorld>().add(this);
    // A paused system doesn't count as playing, so enabling it again resumes it. Only this system
    // is started, because each child makes the same choice in its own onEnable.
    if (playOnAwake && !isPlaying()) play(false);
}

void ParticleSystem::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

std::vector<ParticleSystem*> ParticleSystem::family(bool withChildren) {
    if (!withChildren) return {this};
    auto all = object().getComponentsInChildren<ParticleSystem>(true);
    // Callers rely on this system being in the list, so it is put first when the search didn't
    // return it.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* s : family(withChildren)) {
        // Resuming keeps the clock, carries and burst counts; only a fresh start resets them.
        if (s->playing_ && s->paused_) {
            s->paused_ = false;
            continue;
        }
        // A system that is stopped but still has live particles falls through and restarts its
        // clock, keeping those particles.
        if (s->playing_ && !s->stopped_) continue;
        s->playing_ = true;
        s->paused_ = false;
        s->stopped_ = false;
        s->time_ = 0.f;
        s->elapsed_ = 0.f;
        s->emitCarry_ = 0.f;
        s->drawCarry_ = 0.f;
        s->burstFired_.assign(s->bursts.size(), 0);
        // Reseeding on each fresh start makes a seeded system replay the same random sequence.
        if (s->randomSeed) s->rng_ = s->randomSeed;
    }
}

void ParticleSystem::stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* s : family(withChildren)) {
        s->stopped_ = true;
        s->paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s->particles_.clear();
        // With particles left, playing_ stays set so they can live out their time; step clears it
        // when the last one goes.
        if (s->particles_.empty()) s->playing_ = false;
    }
}

void ParticleSystem::pause(bool withChildren) {
    // A system that isn't playing is skipped, so particles from a bare emit() keep moving.
    for (ParticleSystem* s : family(withChildren))
        if (s->playing_) s->paused_ = true;
}

void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* s : family(withChildren))
        s->particles_.clear();
}

void ParticleSystem::simulate(float seconds, bool withChildren, bool restart) {
    if (!std::isfinite(seconds) || seconds < 0.f) {
        Log::errorf("Particle system '{}' can't simulate {} s", object().name(), seconds);
        return;
    }
    for (ParticleSystem* s : family(withChildren)) {
        if (restart) {
            s->particles_.clear();
            s->playing_ = false;
        }
        if (!s->playing_ || s->stopped_) {
            // Must be cleared before play, which would otherwise take its resume branch and leave
            // a stopped system stopped.
            s->paused_ = false;
            s->play(false);
        }
        s->paused_ = false;
        s->advance(seconds);
        // A system that ran out during the advance is not marked paused, since it has nothing left
        // to resume.
        s->paused_ = s->playing_;
    }
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    // Explicit emission bypasses the density setting: all of these are drawn. It also works on a
    // system that was never played, as engineStep runs while any particles exist.
    spawn(count, count);
}

int ParticleSystem::drawnCount() const {
    return int(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.drawn; }));
}

void ParticleSystem::engineStep(float gameSeconds, float realSeconds) {
    if (paused_ || (!playing_ && particles_.empty())) return;
    advance(useUnscaledTime ? realSeconds : gameSeconds);
}

void ParticleSystem::advance(float dt) {
    if (!std::isfinite(dt) || dt <= 0.f) return;
    while (dt > 0.f) {
        float h = std::min(dt, kMaxStep);
        step(h);
        dt -= h;
    }
}

void ParticleSystem::step(float dt) {
    // The floor keeps the cycle walk below moving forward even when duration is zero or negative.
    const float cycle = std::max(duration, 0.01f);
    if (playing_ && !stopped_) {
        elapsed_ += dt;
        if (elapsed_ >= startDelay) {
            // The fraction carries over between steps: at 10 a second and steps of 1/30 s, each
            // adds 0.333, so one particle appears every third step.
            emitCarry_ += std::max(rateOverTime, 0.f) * dt;
            // A hair of slack so a rate summed over many small steps doesn't lose its last particle.
            int n = int(emitCarry_ + 1e-4f);
            emitCarry_ = std::max(emitCarry_ - float(n), 0.f);
            // The drawn share has its own carry. At density 0.25, single particles add 0.25 each,
            // so one in four is drawn.
            drawCarry_ += float(n) * RenderSettings::quality().particleDensity;
            const int shown = std::min(int(drawCarry_ + 1e-4f), n);
            drawCarry_ = std::max(drawCarry_ - float(shown), 0.f);
            spawn(n, shown);
            // The burst list can change size during play. The counts then restart, and firings
            // already behind the clock are counted below without spawning.
            if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), 0);
            // Walk the step cycle by cycle so a burst at the start of the next cycle isn't skipped.
            float left = dt;
            while (left > 0.f && !stopped_) {
                // With a 5 s cycle at 4.99 s, a step of 0.033 covers 4.99 to 5 first, then wraps
                // and spends the remaining 0.023 from zero. If duration was shortened below the
                // current time, the segment is empty and the cycle ends at once.
                const float t0 = time_, seg = std::max(0.f, std::min(left, cycle - time_)), t1 = t0 + seg;
                for (size_t i = 0; i < bursts.size(); ++i) {
                    const Burst& b = bursts[i];
                    while (burstFired_[i] < std::max(b.cycles, 1)) {
                        float ft = b.time + float(burstFired_[i]) * std::max(b.interval, 0.f);
                        // Each segment includes its start and excludes its end, so a burst exactly
                        // at t1 waits for the next segment and fires once.
                        if (ft >= t1 || ft >= cycle) break;
                        // The test for zero lets a burst with a negative time fire at the start of
                        // the cycle.
                        if (ft >= t0 || t0 == 0.f) spawn(b.count, densityCount(b.count));
                        ++burstFired_[i];
                    }
                }
                time_ = t1;
                left -= seg;
                if (time_ >= cycle - 1e-5f) {
                    if (looping) {
                        time_ = 0.f;
                        std::fill(burstFired_.begin(), burstFired_.end(), 0);
                    } else {
                        time_ = cycle;
                        stopped_ = true;
                    }
                }
            }
        }
    }

    // Taken after spawning and before moving, so entry i is where particle i began this step,
    // newborns included.
    std::vector<Vec3> previous;
    if (collisions) {
        previous.reserve(particles_.size());
        for (const Particle& p : particles_)
            previous.push_back(worldPosition(p));
    }
    Vec3 g = kGravity * gravityModifier;
    // Local particles keep their velocity in the object's axes, so world gravity is turned into
    // them.
    if (simulationSpace == Space::Local) g = glm::inverse(transform().rotation()) * g;
    // Drag 3 over 1/30 s keeps 0.9 of the velocity. The clamp makes very strong drag stop a
    // particle instead of reversing it.
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        float t = p.lifetime > 0.f ? math::clamp01(p.age / p.lifetime) : 1.f;
        // Colour and size are recomputed from the birth values each step, so the curves never
        // compound.
        p.color = p.startColor * lifetimeColor(t);
        p.size = p.startSize * math::lerp(1.f, sizeOverLifetimeEnd, t);
    }
    if (collisions) collide(previous);
    // Removal comes after collide, which needs the indices intact and may age a particle to death.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (stopped_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::rand01() {
    if (!randomSeed) return Random::value();
    // The unsigned state wraps by design. Its top 24 bits fit a float exactly, and dividing by
    // 2^24 - 1 makes both 0 and 1 possible.
    rng_ = rng_ * 1664525u + 1013904223u;
    return float(rng_ >> 8) / float((1u << 24) - 1);
}

// Draws a number even when min equals max, so narrowing a range doesn't shift the rest of a seeded
// sequence.
float ParticleSystem::pick(const Range& r) { return r.min + (r.max - r.min) * rand01(); }

// Keys must be in ascending t, as nothing here sorts them. Between keys at 0 and 1, t = 0.25 gives
// a quarter of the second colour; outside the keys the end colours hold.
Vec4 ParticleSystem::lifetimeColor(float t) const {
    const auto& k = colorOverLifetime;
    if (k.empty()) return Vec4(1);
    if (t <= k.front().t) return k.front().color;
    for (size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].t) {
            float span = k[i].t - k[i - 1].t;
            return glm::mix(k[i - 1].color, k[i].color, span > 0.f ? (t - k[i - 1].t) / span : 1.f);
        }
    return k.back().color;
}

void ParticleSystem::spawn(int count, int shown) {
    // Lowering maxParticles below the live count makes this negative, which blocks new particles
    // without removing old ones.
    const int room = std::max(maxParticles, 0) - int(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = transform();
    for (int i = 0; i < count; ++i) {
        Vec3 pos(0), dir(0, 0, 1);
        switch (shape) {
        case Shape::Point: {
            // A uniform height plus a uniform angle spreads directions evenly over the sphere,
            // without crowding at the poles.
            float z = rand01() * 2.f - 1.f, a = rand01() * 2.f * math::kPi, r = std::sqrt(1.f - z * z);
            dir = Vec3(r * std::cos(a), r * std::sin(a), z);
            break;
        }
        case Shape::Sphere: {
            float z = rand01() * 2.f - 1.f, a = rand01() * 2.f * math::kPi, r = std::sqrt(1.f - z * z);
            dir = Vec3(r * std::cos(a), r * std::sin(a), z);
            // The cube root fills the volume evenly; a plain random radius would crowd the centre.
            pos = dir * shapeRadius * std::cbrt(rand01());
            break;
        }
        case Shape::Cone: {
            // The square root does the same for the area of the disc.
            float a = rand01() * 2.f * math::kPi, rr = std::sqrt(rand01());
            Vec2 disc(std::cos(a) * rr, std::sin(a) * rr);
            pos = Vec3(disc * shapeRadius, 0.f);
            // The spread grows with the distance from the axis, like a cone's walls.
            float spread = std::tan(math::clamp(coneAngle, 0.f, 89.f) * math::kDeg2Rad);
            dir = glm::normalize(Vec3(disc * spread, 1.f));
            break;
        }
        }
        Particle p;
        p.lifetime = std::max(pick(startLifetime), 0.001f);
        p.velocity = dir * pick(startSpeed);
        p.position = pos;
        // World particles take the object's pose once, at birth, and no longer follow it. Speed
        // takes the rotation but not the scale.
        if (simulationSpace == Space::World) {
            p.position = t.transformPoint(pos);
            p.velocity = t.rotation() * p.velocity;
        }
        p.startColor = glm::mix(startColor, startColor2, rand01());
        p.color = p.startColor * lifetimeColor(0.f);
        p.startSize = p.size = std::max(pick(startSize), 0.f);
        p.rotation = pick(startRotation);
        p.age = 0.f;
        p.drawn = i < shown;
        particles_.push_back(p);
    }
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return simulationSpace == Space::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::collide(std::vector<Vec3>& previous) {
    // Hit hooks run inside particleSegmentCast and may stop, clear or emit: index, and re-check the size.
    Ref<ParticleSystem> self(this);
    for (size_t i = 0; i < previous.size() && i < particles_.size(); ++i) {
        const Vec3 to = worldPosition(particles_[i]);
        // Start a little behind the particle: a ray that begins a hair above a surface (where the last
        // bounce left it) slips through the shape's margin. A start inside a shape never hits it.
        const Vec3 from = previous[i] - math::normalized(to - previous[i]) * kCastBackoff;
        std::optional<ParticleHit> hit = particleSegmentCast(object(), from, to, collidesWith);
        if (!self) return;
        if (!hit || i >= particles_.size()) continue;
        Particle& p = particles_[i];
        const bool local = simulationSpace == Space::Local;
        const Quat rot = transform().rotation();
        Vec3 v = local ? rot * p.velocity : p.velocity;
        const Vec3 n = math::normalized(hit->normal);
        // Splits the velocity into its parts along the normal and along the surface. With bounce
        // 0.5 and no dampen, (3, -4, 0) on a floor facing +Y leaves as (3, 2, 0).
        const Vec3 vn = n * glm::dot(v, n), vt = v - vn;
        v = vt * (1.f - math::clamp01(dampen)) - vn * std::max(bounce, 0.f);
        const Vec3 at = hit->point + n * std::max(particleRadius, 0.001f);
        p.velocity = local ? glm::inverse(rot) * v : v;
        // The travel left after the hit is dropped; the particle goes on from just off the surface
        // in the next step.
        p.position = local ? transform().inverseTransformPoint(at) : at;
        // Loss is a share of the full lifetime, so 0.25 allows at most four hits, and 1 removes
        // the particle at the end of this step.
        p.age += math::clamp01(lifetimeLoss) * p.lifetime;
    }
}

} // namespace eng
