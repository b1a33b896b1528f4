#pragma once
#include "engine/core/System.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Scene;
class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class LineRenderer;
class RenderSettings;
class Material;

/// A scene's drawable things: the live cameras, renderers, lights, particle systems, lines and settings.
/// Components join while enabled on an active object. It also runs the particles each frame.
class RenderWorld : public System {
  public:
    explicit RenderWorld(Scene& scene) : scene_(&scene), id_(++lastId_) {}

    /// Tells this world from an earlier one that lived at the same address.
    uint64_t id() const { return id_; }

    void add(Camera* c) { addTo(cameras_, c); }
    void remove(Camera* c) { removeFrom(cameras_, c); }
    void add(MeshRenderer* r) { addTo(renderers_, r); }
    void remove(MeshRenderer* r) { removeFrom(renderers_, r); }
    void add(Light* l) { addTo(lights_, l); }
    void remove(Light* l) { removeFrom(lights_, l); }
    void add(ParticleSystem* p) { addTo(particles_, p); }
    void remove(ParticleSystem* p) { removeFrom(particles_, p); }
    void add(LineRenderer* l) { addTo(lines_, l); }
    void remove(LineRenderer* l) { removeFrom(lines_, l); }
    void add(RenderSettings* s) { addTo(settings_, s); }
    void remove(RenderSettings* s) { removeFrom(settings_, s); }

    /// Live cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// Live cameras by rising depth; equal depths keep their enabling order.
    std::vector<Camera*> camerasByDepth() const;
    const std::vector<MeshRenderer*>& meshRenderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    /// The settings in force, or null for the defaults.
    const RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }
    /// The settings in force, the defaults when the scene has none.
    const RenderSettings& activeSettings() const;
    /// The first live camera on an object tagged "MainCamera", or null.
    Camera* mainCamera() const;

    /// A material that things spawned later in play draw with (an effect's particles, a tracer): the
    /// renderer builds its program with the world's first frame, not when the first of them shows.
    void expect(std::shared_ptr<const Material> m) {
        if (m) expected_.push_back(std::move(m));
    }
    const std::vector<std::shared_ptr<const Material>>& expected() const { return expected_; }

    /// Steps every live particle system: game seconds, or real ones for those on unscaled time.
    void stepParticles(float gameSeconds, float realSeconds);
    void particles(float dt) override;

  private:
    template <class T> static void addTo(std::vector<T*>& v, T* p) {
        for (T* q : v)
            if (q == p) return;
        v.push_back(p);
    }
    template <class T> static void removeFrom(std::vector<T*>& v, T* p) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == p) {
                v.erase(v.begin() + long(i));
                return;
            }
    }

    Scene* scene_;
    uint64_t id_;
    std::vector<std::shared_ptr<const Material>> expected_;
    static inline uint64_t lastId_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<RenderSettings*> settings_;
};

} // namespace eng
