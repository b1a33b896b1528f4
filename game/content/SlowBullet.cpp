#include "game/content/SlowBullet.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/PropMeshes.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletRotation.h"
#include "game/rifle/camerSlowMo.h"

#include <string>

namespace game::slowbullet {
namespace {

using eng::Object;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

// ---- Tuning ----
// The 80 N push on 3.5 g accelerates the round steadily (no drag): it leaves the rifle slowly enough to watch
// the sabot fall away and lands a 50 m shot 0.066 game seconds after firing (3.3 s seen at the rifle's 0.02),
// a 100 m one after 0.094.
constexpr float kMass = 0.0035f;
constexpr float kDrag = 0.f;
constexpr float kColliderRadius = 0.03f;
constexpr float kModelScale = 2.f; // the real round is too small to read on screen
constexpr float kCameraFov = 40.f;
constexpr float kHeightDamping = 2.f, kRotationDamping = 3.f;
constexpr int kViewModelLayer = 8, kAnimalBodyLayer = 11, kStartleLayer = 26, kPlayerLayer = 29;
const char* const kBlood = "BulletSlowBlood";

// The camera's path around the bullet, in the camera object's frame (the bullet's at the shot): behind the
// round, round its side to watch it spin, then back and aside looking down the line of flight, so that when
// it is let go near the animal it sees the strike.
struct CameraKey {
    float time;
    Vec3 position;
    Vec3 lookAt;
};
constexpr CameraKey kPath[] = {
    {0.000f, {0.035f, 0.02f, -0.15f}, {0, 0, 0.03f}}, {0.006f, {0.07f, 0.03f, -0.12f}, {0, 0, 0.02f}},
    {0.020f, {0.14f, 0.025f, -0.02f}, {0, 0, 0}},     {0.035f, {0.13f, 0.01f, 0.10f}, {0, 0, 0}},
    {0.055f, {0.20f, 0.07f, -0.30f}, {0, 0, 3.f}},    {0.125f, {0.28f, 0.12f, -0.55f}, {0, 0, 6.f}},
};

// One colour per rifle's round.
constexpr Vec4 kTint[] = {{1, 1, 1, 1}, {0.95f, 0.85f, 0.75f, 1}, {0.85f, 0.9f, 1, 1}, {1, 0.9f, 0.6f, 1}};

std::shared_ptr<eng::Material> lit(const Vec4& c = Vec4(1)) {
    return eng::Material::create(eng::ShaderKind::Lit, c);
}

std::shared_ptr<eng::Material> soft(const Vec4& c, eng::BlendMode blend) {
    auto m = eng::Material::create(eng::ShaderKind::Unlit, c);
    m->blend = blend;
    return m;
}

std::shared_ptr<eng::Mesh> petalMesh() {
    static auto m = [] {
        eng::MeshBuilder b;
        b.add(eng::Mesh::box(Vec3(0.005f, 0.022f, 0.045f)), Vec3(0), math::identity(), Vec3(1),
              Vec4(0.25f, 0.3f, 0.2f, 1));
        return b.buildShared(true);
    }();
    return m;
}

std::shared_ptr<eng::Mesh> trailMesh() {
    // The streak of disturbed air behind the round, along -Z: three ribbons crossed about the line of flight,
    // each clear at its edges and fading out along its length, so it reads as a soft streak from any side.
    static auto m = [] {
        constexpr float kLength = 0.8f, kNearHalf = 0.010f, kFarHalf = 0.035f;
        constexpr int kSteps = 8;
        eng::Mesh mesh;
        for (int ribbon = 0; ribbon < 3; ++ribbon) {
            const float a = float(ribbon) * math::kPi / 3.f;
            const Vec3 across(std::cos(a), std::sin(a), 0.f);
            const uint32_t first = uint32_t(mesh.vertices.size());
            for (int k = 0; k <= kSteps; ++k) {
                const float t = float(k) / float(kSteps);
                const float half = kNearHalf + (kFarHalf - kNearHalf) * t;
                const float alpha = (1.f - t) * (1.f - t);
                for (int side = -1; side <= 1; ++side) {
                    eng::Vertex v;
                    v.position = across * (half * float(side)) + Vec3(0, 0, -kLength * t);
                    v.normal = Vec3(-across.y, across.x, 0.f);
                    v.color = Vec4(1, 1, 1, side == 0 ? alpha : 0.f);
                    mesh.vertices.push_back(v);
                }
            }
            for (int k = 0; k < kSteps; ++k)
                for (int j = 0; j < 2; ++j) {
                    const uint32_t p = first + uint32_t(k * 3 + j), q = p + 3;
                    mesh.indices.insert(mesh.indices.end(), {p, p + 1, q + 1, p, q + 1, q});
                }
        }
        mesh.markChanged();
        return eng::Mesh::share(std::move(mesh));
    }();
    return m;
}

Object& child(Object& parent, const char* name) { return parent.scene().createObject(name, &parent); }

void muzzleSmoke(Object& o) {
    auto& p = o.addComponent<eng::ParticleSystem>();
    p.looping = false;
    p.duration = 0.3f;
    p.rateOverTime = 0.f;
    p.bursts.push_back({});
    p.bursts.back().count = 30;
    p.startLifetime = {0.6f, 1.4f};
    p.startSpeed = {0.6f, 2.5f};
    p.startSize = {0.06f, 0.18f};
    p.startColor = Vec4(0.8f, 0.8f, 0.78f, 0.55f);
    p.startColor2 = Vec4(0.65f, 0.63f, 0.6f, 0.4f);
    p.coneAngle = 18.f;
    p.shapeRadius = 0.02f;
    p.drag = 1.5f;
    p.sizeOverLifetimeEnd = 3.f;
    p.simulationSpace = eng::ParticleSystem::Space::World; // soft round dots
}

void buildBullet(Object& root, int rifle) {
    root.setLayer(kLayer);
    // The round flies through the animal's body capsule and startle zone to reach its hit zones, and leaves
    // the shooter's capsule and view model alone.
    for (int other : {kViewModelLayer, kAnimalBodyLayer, kStartleLayer, kPlayerLayer})
        eng::Physics::ignoreLayerCollision(kLayer, other);
    auto& body = root.addComponent<eng::Rigidbody>();
    body.setMass(kMass);
    body.setDrag(kDrag);
    body.setUseGravity(false);
    body.setFreezeRotation(true); // the push follows the root's forward axis: keep it on the aim
    body.setContinuousCollision(true);
    root.addComponent<eng::SphereCollider>().setRadius(kColliderRadius);

    Object& model = child(root, "BulletModel"); // child 0: spins
    model.transform().setLocalScale(Vec3(kModelScale));
    model.addComponent<eng::MeshRenderer>(props::bulletMesh(), lit(kTint[(rifle - 1) & 3]));

    Object& sabot = child(root, "Sabot"); // child 1: the two pieces the clip lets go
    Object& petalA = child(sabot, "PetalA");
    petalA.transform().setLocalPosition(Vec3(-0.016f, 0, 0.01f));
    petalA.addComponent<eng::MeshRenderer>(petalMesh(), lit());
    Object& petalB = child(sabot, "PetalB");
    petalB.transform().setLocalPosition(Vec3(0.016f, 0, 0.01f));
    petalB.addComponent<eng::MeshRenderer>(petalMesh(), lit());

    Object& cameraPos = child(root, "CameraPos"); // child 2: the bullet camera
    auto& anim = cameraPos.addComponent<eng::Animation>();
    anim.addClip("FlyBy", flyByClip());
    anim.setDefaultClip("FlyBy");
    anim.setAnimateOffscreen(true);
    cameraPos.addComponent<camerSlowMo>();
    Object& slowCam = child(cameraPos, "SlowCam");
    slowCam.transform().setLocalPosition(kPath[0].position);
    slowCam.transform().setLocalRotation(math::lookRotation(kPath[0].lookAt - kPath[0].position));
    auto& cam = slowCam.addComponent<eng::Camera>();
    cam.depth = kCameraDepth;
    cam.setFieldOfView(kCameraFov);
    cam.setClipPlanes(0.03f, 800.f);
    cam.cullingMask = eng::Physics::allLayersExcept({kViewModelLayer});
    auto& follow = slowCam.addComponent<SmoothFollow>();
    follow.heightDamping = kHeightDamping;
    follow.rotationDamping = kRotationDamping;

    Object& trail = child(root, "Trail"); // the bullet body, shown a moment after the shot
    trail.transform().setLocalPosition(Vec3(0, 0, -0.03f));
    auto streak = soft(Vec4(0.9f, 0.93f, 1.f, 0.35f), eng::BlendMode::Alpha);
    streak->cull = eng::CullMode::Off; // the ribbons are seen from both sides
    trail.addComponent<eng::MeshRenderer>(trailMesh(), streak);

    Object& smoke = child(root, "MuzzleSmoke");
    muzzleSmoke(smoke);

    auto& br = root.addComponent<bulletRotation>();
    br.bulletpart1 = &petalA;
    br.bulletpart2 = &petalB;
    br.blood = kBlood;
    br.goMuzzleVfx = &smoke;
    br.goBulletBody = &trail;
}

void buildBlood(Object& root) {
    // A spray all round the wound, and a finer mist; both slow to a crawl in slow motion.
    auto& spray = root.addComponent<eng::ParticleSystem>();
    spray.looping = false;
    spray.duration = 0.2f;
    spray.rateOverTime = 0.f;
    spray.bursts.push_back({});
    spray.bursts.back().count = 70;
    spray.shape = eng::ParticleSystem::Shape::Sphere;
    spray.shapeRadius = 0.05f;
    spray.startLifetime = {0.5f, 1.1f};
    spray.startSpeed = {1.5f, 5.f};
    spray.startSize = {0.03f, 0.09f};
    spray.startColor = Vec4(0.62f, 0.03f, 0.03f, 1);
    spray.startColor2 = Vec4(0.38f, 0.01f, 0.02f, 1);
    spray.gravityModifier = 1.f;
    spray.simulationSpace = eng::ParticleSystem::Space::World;
    Object& mist = child(root, "Mist");
    auto& m = mist.addComponent<eng::ParticleSystem>();
    m.looping = false;
    m.duration = 0.2f;
    m.rateOverTime = 0.f;
    m.bursts.push_back({});
    m.bursts.back().count = 25;
    m.shape = eng::ParticleSystem::Shape::Sphere;
    m.shapeRadius = 0.08f;
    m.startLifetime = {0.8f, 1.6f};
    m.startSpeed = {0.3f, 1.2f};
    m.startSize = {0.12f, 0.3f};
    m.startColor = Vec4(0.5f, 0.05f, 0.05f, 0.45f);
    m.drag = 1.f;
    m.sizeOverLifetimeEnd = 2.5f;
    m.simulationSpace = eng::ParticleSystem::Space::World;
}

} // namespace

std::shared_ptr<eng::AnimationClip> flyByClip() {
    auto clip = std::make_shared<eng::AnimationClip>("FlyBy", eng::WrapMode::ClampForever);
    for (const CameraKey& k : kPath) {
        clip->addPositionKey("SlowCam", k.time, k.position);
        clip->addRotationKey("SlowCam", k.time, math::lookRotation(k.lookAt - k.position));
    }
    clip->addEvent(kUnparent1At, camerSlowMo::Calls::unparent1);
    clip->addEvent(kUnparentAt, camerSlowMo::Calls::unparent);
    clip->addEvent(kStopAt, camerSlowMo::Calls::stop);
    return clip;
}

void registerTemplates() {
    for (int k = 1; k <= 4; ++k)
        eng::Templates::add("BulletSlow" + std::to_string(k), [k](Object& root) { buildBullet(root, k); });
    eng::Templates::add(kBlood, buildBlood);
}

} // namespace game::slowbullet
