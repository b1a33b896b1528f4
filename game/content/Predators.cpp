/*
 * Registers the predators as spawnable templates and sets out spawners for them in the levels.
 * registerTemplates goes through kAll and gives each species one live template and three dead-body
 * ones; the live builder puts together collision, model, attack point, voice and an Enemy or
 * EnemyOrg chosen by Kind. addToLevels turns the placement table into spawners that hold just the
 * species name, so the templates have to be registered before a spawner creates its animal.
 */
#include "game/content/Predators.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/AnimalModel.h"
#include "game/content/AnimalTemplates.h"
#include "game/content/PredatorGrowl.h"
#include "game/content/PredatorKinds.h"
#include "game/content/PredatorModel.h"
#include "game/content/Sounds.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/DeerSpawning.h"
#include "game/wildlife/DestroyRagdollAfter.h"
#include "game/wildlife/Enemy.h"
#include "game/wildlife/EnemyOrg.h"
#include "game/wildlife/Hit_Body.h"

#include <algorithm>
#include <cmath>

namespace game::predators {
namespace {

using eng::Object;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

// Which predators live where. The jungle (9) hides a tiger beside the rifle and sends a leopard; the open
// plains (10) have a lion; the woods (11, 12) a bear and wolves. Chargers stand inside their chaseDistance,
// so they come as soon as the rifle is up.
const std::vector<Placement> kPlacements = {
    {9, "Leopard", 55.f, 12.f}, {9, "Tiger", 22.f, -75.f},    {10, "Lion", 62.f, -8.f},
    {10, "Wolf", 34.f, 40.f},   {11, "Bear", 52.f, 6.f},      {11, "Wolf", 30.f, -35.f},
    {11, "Wolf", 33.f, 30.f},   {12, "Leopard", 66.f, -15.f}, {12, "Wolf", 36.f, 25.f},
    {12, "Wolf", 38.f, -28.f},
};

std::shared_ptr<eng::Mesh> flashMesh() {
    // Three claw streaks fanned across the attack point.
    static auto m = [] {
        eng::MeshBuilder b;
        // The streaks sit 9 cm apart and lean 22, 28 and 34 degrees, which makes the fan.
        for (int i = -1; i <= 1; ++i)
            b.add(eng::Mesh::box(Vec3(0.025f, 0.55f, 0.025f)), Vec3(float(i) * 0.09f, 0, 0),
                  math::euler(0, 0, 28.f + float(i) * 6.f), Vec3(1), Vec4(1.f, 0.92f, 0.85f, 1));
        return b.buildShared(true);
    }();
    return m;
}

std::shared_ptr<eng::Material> flashMaterial() {
    static auto m = [] {
        auto mat = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1.f, 0.75f, 0.6f, 1));
        // Additive and without fog, the streaks only brighten what is behind them; with culling
        // off they show from either side.
        mat->blend = eng::BlendMode::Additive;
        mat->fog = false;
        mat->cull = eng::CullMode::Off;
        return mat;
    }();
    return m;
}

// The predator's own cut-scene camera, as the animals have, in case the briefing opens on it.
Object& cameraRig(Object& root, const Species& sp) {
    Object& rig = root.scene().createObject("CameraRig", &root);
    Object& cam = root.scene().createObject("Camera", &rig);
    // The view backs off with the larger of length and height, and the fixed metres added below
    // keep it clear of a small animal. The leopard's 1.35 puts the camera at (2.16, 2.62, 6.32).
    const float size = std::max(sp.bodyLength, sp.legLength + sp.bodyDepth);
    cam.transform().setLocalPosition(Vec3(size * 1.6f, size * 1.2f + 1.f, size * 3.2f + 2.f));
    // Aims from where the camera already stands, so the position has to be set first.
    cam.transform().lookAt(root.transform().position() + Vec3(0, sp.legLength, 0));
    auto& c = cam.addComponent<eng::Camera>();
    c.depth = 5.f;
    c.setFieldOfView(45.f);
    return rig;
}

// Serves the lurker as well. Only MoveAndShoot is chosen by kind; the other differences come from
// the numbers in kAll, such as the tiger's chaseDistance of 0 and shootOnSightDist of 14.
void configureCharger(Enemy& e, const Species& s) {
    e.MoveAndShoot = s.kind == Kind::Charger;
    e.chaseDistance = s.chaseDistance;
    e.shootDistance = s.shootDistance;
    e.shootOnSightDist = s.shootOnSightDist;
    e.bulletRange = s.bulletRange;
    e.shootTime = s.shootTime;
    e.playerDamage = s.playerDamage;
    // These strings have to match the clip names added in buildModel. RunPose takes the walking
    // clip, and chasePose the running one.
    e.RunPose = "Walk";
    e.IdlePose = "Idle";
    e.chasePose = "Run";
    e.aimPose = "aimPose";
    e.shootPose = "Attack";
    e.timethink = 0;
}

void registerSpecies(const Species& sp) {
    // The builders keep this pointer and use it later, so sp has to outlive them, as the entries
    // of kAll do.
    const Species* spp = &sp;
    const std::string name(sp.templateName);
    eng::Templates::add(name, [spp, name](Object& root) {
        const Species& s = *spp;
        root.setLayer(animals::kBodyLayer);
        auto& cc = root.addComponent<eng::CharacterController>();
        const float height = s.legLength + s.bodyDepth;
        // Capped at 0.45 of the height so that both rounded ends fit within it. The leopard's 0.34
        // width gives 0.204, well under its cap of about 0.44.
        const float radius = std::min(std::min(s.bodyWidth, s.bodyDepth) * 0.6f, height * 0.45f);
        cc.setRadius(radius);
        cc.setHeight(std::max(height, radius * 2.f + 0.01f));
        // Half the height up, so the bottom of the capsule rests at the root's origin.
        cc.setCenter(Vec3(0, std::max(height, radius * 2.f) * 0.5f, 0));
        cc.setStepOffset(std::min(0.35f, height * 0.35f));
        Object& model = buildModel(root.scene(), root, s);

        const AttackPoint ap = attackPoint(s);
        // A child of the root and not of the model's head, so the lunge clip does not carry it
        // along.
        Object& muzzle = root.scene().createObject("AttackPoint", &root);
        muzzle.transform().setLocalPosition(Vec3(0, ap.height, ap.reach));
        Object& flash = root.scene().createObject("AttackFlash", &muzzle);
        auto& flashRenderer = flash.addComponent<eng::MeshRenderer>(flashMesh(), flashMaterial());
        flashRenderer.setEnabled(false);

        // Counted like any animal: the level counts DeerMovement, and a kill counts it off. Its walking is
        // the predator behaviour's job, so this one stays off.
        auto& counted = root.addComponent<DeerMovement>();
        counted.CameraHolderPersonal = &cameraRig(root, s);
        counted.setEnabled(false);

        animals::makeKillable(root, name, s.health);
        auto& bank = Sounds::bank();

        // PredatorGrowl looks for the AudioSource on its own object, so both belong on the root.
        // It starts the clips itself, hence no play on awake.
        auto& voice = root.addComponent<eng::AudioSource>();
        voice.setSpatialBlend(1.f);
        voice.setPlayOnAwake(false);
        voice.setMaxDistance(200.f);
        auto& growl = root.addComponent<PredatorGrowl>();
        growl.growl = bank.get("growl1");
        growl.snarl = bank.get("growl2");
        growl.species = std::string(s.label);

        if (s.kind == Kind::Chaser) {
            auto& e = root.addComponent<EnemyOrg>();
            e.Myself = &model;
            e.chaseDistance = s.chaseDistance;
            e.shootDistance = s.shootDistance;
            e.RunPose = "Walk";
            e.chasePose = "Run";
            e.shootPose = "aimPose"; // close by, it crouches and snarls
            e.timethink = 0;
            // EnemyOrg is not handed the flash, so the whole object is switched off.
            flash.setActive(false);
        } else {
            auto& e = root.addComponent<Enemy>();
            e.Myself = &model;
            e.muzzlePoint = &muzzle;
            e.muzzleFlash = &flashRenderer;
            configureCharger(e, s);
        }
    });

    // Variant 1 lies turned by 180 degrees; 0 and 2 are alike.
    for (int i = 0; i < 3; ++i)
        eng::Templates::add(animals::deadBodyTemplate(name, i), [spp, i](Object& root) {
            root.setTag("DeerRagdoll");
            Object& model = buildModel(root.scene(), root, *spp, false);
            model.getComponent<eng::Animation>()->setDefaultClip("Death");
            model.transform().setLocalRotation(math::euler(0, i == 1 ? 180.f : 0.f, 0));
            root.addComponent<DestroyRagdollAfter>();
        });
}

} // namespace

void registerTemplates() {
    for (const auto& sp : kAll)
        registerSpecies(sp);
}

const std::vector<Placement>& placements() { return kPlacements; }

Vec3 placementPosition(const Placement& p) {
    // Clamping to 1..12 keeps the index within 0..11 even for a bad level number.
    const auto& l = tuning::kLevels[size_t(std::clamp(p.level, 1, 12) - 1)];
    // The bearing is in degrees from the level's spawn yaw, with 0 along +z and positive towards
    // +x. At a yaw of 0, the leopard's 55 m at 12 degrees is about 11.4 in x and 53.8 in z.
    const float a = (l.spawnYaw + p.bearing) * math::kDeg2Rad;
    const eng::Vec2 xz = l.spawnXZ + eng::Vec2(std::sin(a), std::cos(a)) * p.distance;
    return world::onGround(xz.x, xz.y, 0.05f);
}

void addToLevels(eng::Scene& s, const std::vector<eng::Ref<Object>>& levels) {
    int k = 0;
    for (const Placement& p : kPlacements) {
        // Counted before the check, so a spawner's number is its place in the table even when an
        // earlier entry was skipped.
        ++k;
        Object* level =
            p.level >= 1 && p.level <= int(levels.size()) ? levels[size_t(p.level - 1)].get() : nullptr;
        if (!level) {
            eng::Log::errorf("Predators: there is no level {} for the {}", p.level, p.species);
            continue;
        }
        const Vec3 at = placementPosition(p);
        const auto& l = tuning::kLevels[size_t(p.level - 1)];
        const Vec3 rifle = world::onGround(l.spawnXZ.x, l.spawnXZ.y);
        const Vec3 toRifle = rifle - at;
        Object& sp = s.createObject("PredatorSpawner" + std::to_string(k), level);
        // A world position, set after parenting, so the level's own transform does not shift it.
        sp.transform().setPosition(at);
        // Only the yaw is taken from the direction, so the spawner faces the spawn point without
        // tilting when the two differ in height.
        sp.transform().setRotation(math::euler(0, std::atan2(toRifle.x, toRifle.z) * math::kRad2Deg, 0));
        auto& spawner = sp.addComponent<DeerSpawning>();
        spawner.deerInstance = std::string(p.species);
        spawner.animalSpawner = level;
    }
}

} // namespace game::predators
