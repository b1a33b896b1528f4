/*
 * Registers the recipes from which animals, their fallen bodies and their hit effects are built by
 * name. For each row of the species table there is one live template and three body templates, and
 * all four read that row when they run. The live one puts together a capsule, the jointed model, a
 * startle zone, movement, a cut-scene camera, damage handling and a voice. makeKillable and the
 * body templates meet only through the names that deadBodyTemplate makes, so both sides have to
 * keep using it.
 */
#include "game/content/AnimalTemplates.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/AnimalCalls.h"
#include "game/content/AnimalKinds.h"
#include "game/content/AnimalModel.h"
#include "game/content/SceneDressing.h"
#include "game/content/Sounds.h"
#include "game/content/WorldLabel.h"
#include "game/level/TextLookAt.h"
#include "game/utilities/disableCam.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/DestroyRagdollAfter.h"
#include "game/wildlife/Hit_Body.h"
#include "game/wildlife/Hit_Wound.h"

#include <algorithm>

namespace game::animals {
namespace {

using eng::Object;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

// Made on the first call and shared from then on, so the material effectMaterials hands out is the
// very one both particle effects draw with.
std::shared_ptr<eng::Material> bloodMaterial() {
    static auto m = [] {
        auto mat = eng::Material::create(eng::ShaderKind::Unlit, Vec4(0.55f, 0.03f, 0.03f, 1));
        mat->blend = eng::BlendMode::Alpha;
        return mat;
    }();
    return m;
}

void registerEffects() {
    // A burst of blood where a bullet strikes an animal.
    eng::Templates::add("BloodHit", [](Object& root) {
        auto& p = root.addComponent<eng::ParticleSystem>();
        p.looping = false;
        p.duration = 0.2f;
        // No steady stream: the 24 particles come from the single burst below, which has to be
        // pushed before back() can be used.
        p.rateOverTime = 0.f;
        p.bursts.push_back({});
        p.bursts.back().count = 24;
        p.startLifetime = {0.3f, 0.7f};
        p.startSpeed = {1.f, 3.5f};
        p.startSize = {0.04f, 0.1f};
        p.startColor = Vec4(0.6f, 0.04f, 0.03f, 1);
        p.startColor2 = Vec4(0.35f, 0.02f, 0.02f, 1);
        p.gravityModifier = 1.f;
        p.coneAngle = 40.f;
        p.simulationSpace = eng::ParticleSystem::Space::World;
        p.material = bloodMaterial();
        dressing::addWoundStreak(root);
    });
    // A slow drip left at the wound.
    eng::Templates::add("Wound", [](Object& root) {
        auto& p = root.addComponent<eng::ParticleSystem>();
        p.rateOverTime = 6.f;
        p.startLifetime = {0.5f, 1.f};
        p.startSpeed = {0.1f, 0.3f};
        p.startSize = {0.03f, 0.05f};
        p.startColor = Vec4(0.5f, 0.03f, 0.03f, 1);
        p.gravityModifier = 0.6f;
        // In world space, drops already shed do not follow if the wound moves.
        p.simulationSpace = eng::ParticleSystem::Space::World;
        p.material = bloodMaterial();
    });
    const std::pair<const char*, const char*> labels[] = {{"HeadShotLabel", "HEAD SHOT"},
                                                          {"LungsShotLabel", "LUNGS SHOT"},
                                                          {"HeartShotLabel", "HEART SHOT"},
                                                          {"BodyShotLabel", "BODY SHOT"}};
    for (auto [name, text] : labels) {
        std::string t = text;
        eng::Templates::add(name, [t](Object& root) {
            root.addComponent<WorldLabel>().text = t;
            root.addComponent<TextLookAt>(); // turns to the player and goes after 2 s
        });
    }
}

// The animal's cut-scene camera: a rig at the animal that turns slowly, its camera behind and above.
Object& cameraRig(Object& root, const species::Species& sp) {
    Object& rig = root.scene().createObject("CameraRig", &root);
    Object& cam = root.scene().createObject("Camera", &rig);
    float size = std::max(sp.bodyLength, sp.legLength + sp.bodyDepth);
    // With a body length of 2, legs of 1 and a trunk depth of 0.7, size is 2 and the camera sits
    // at (3.2, 3.4, -8.4). The added 1 and 2 keep it clear of even a tiny animal.
    cam.transform().setLocalPosition(Vec3(size * 1.6f, size * 1.2f + 1.f, -size * 3.2f - 2.f));
    cam.transform().lookAt(root.transform().position() + Vec3(0, sp.legLength, 0));
    auto& c = cam.addComponent<eng::Camera>();
    c.depth = 5.f;
    c.setFieldOfView(45.f);
    cam.addComponent<disableCam>(); // rests while a shot is slowed
    return rig;
}

void registerSpecies(const species::Species& sp) {
    // The template runs after this function has returned, so it keeps the row's address; the row
    // has to outlive the registered template.
    const species::Species* spp = &sp;
    const std::string name(sp.templateName);
    eng::Templates::add(name, [spp, name](Object& root) {
        const species::Species& s = *spp;
        root.setLayer(kBodyLayer);
        auto& cc = root.addComponent<eng::CharacterController>();
        float height = s.legLength + s.bodyDepth + s.neckRise * 0.5f;
        // A trunk 0.5 wide and 0.6 deep on legs of 0.8 with a neck rise of 0.4 gives a height of
        // 1.6 and a radius of 0.3. The second limit takes over for squat animals and holds the
        // diameter to 0.9 of the height.
        float radius = std::min(std::min(s.bodyWidth, s.bodyDepth) * 0.6f, height * 0.45f);
        cc.setRadius(radius);
        // Given that limit, the second value can win only for heights under 0.1; it keeps the
        // capsule taller than its two round ends.
        cc.setHeight(std::max(height, radius * 2.f + 0.01f));
        // Half the height up, so the capsule stands on the root's origin instead of being centred
        // on it.
        cc.setCenter(Vec3(0, std::max(height, radius * 2.f) * 0.5f, 0));
        cc.setStepOffset(std::min(0.35f, height * 0.35f));
        buildModel(root.scene(), root, s);

        Object& startle = root.scene().createObject("Startle", &root);
        startle.setTag("stg");
        startle.setLayer(kStartleLayer);
        auto& zone = startle.addComponent<eng::SphereCollider>();
        zone.setTrigger(true);
        // Grows with the body but never below 4: a length of 1.6 still gets 4, a length of 2 gets
        // 5.
        zone.setRadius(std::max(4.f, s.bodyLength * 2.5f));
        zone.setCenter(Vec3(0, height * 0.5f, 0));

        auto& move = root.addComponent<DeerMovement>();
        move.moveSpeed = s.walkSpeed;
        move.runSpeed = s.runSpeed;
        move.minDist = std::max(1.5f, s.bodyLength);
        move.timethink = 120;
        // Takes the rig, not the camera under it, so turning the rig swings the camera round the
        // animal.
        move.CameraHolderPersonal = &cameraRig(root, s);

        makeKillable(root, name, s.health);

        auto& voice = root.addComponent<eng::AudioSource>();
        voice.setSpatialBlend(1.f);
        voice.setPlayOnAwake(false);
        voice.setMaxDistance(250.f);
        auto& calls = root.addComponent<AnimalCalls>();
        // Looked up as each animal is built, not at registration.
        calls.call = Sounds::bank().get(Sounds::callName(s));
        calls.label = std::string(s.label);
    });

    for (int i = 0; i < 3; ++i)
        eng::Templates::add(deadBodyTemplate(name, i), [spp, i](Object& root) {
            root.setTag("DeerRagdoll");
            Object& model = buildModel(root.scene(), root, *spp, false);
            auto* anim = model.getComponent<eng::Animation>();
            // Relies on buildModel having put the Animation on the model object itself, not on a
            // joint.
            anim->setDefaultClip("Death");
            // Variety in how the body falls; the head-shot body drops its head lower.
            model.transform().setLocalRotation(math::euler(0, i == 1 ? 180.f : 0.f, 0));
            root.addComponent<DestroyRagdollAfter>();
        });
}

} // namespace

// Each call adds another DamageManager and hit handler, so call it once per object. The list is
// filled in index order, which keeps the head-shot body at position 2.
void makeKillable(Object& root, const std::string& name, int health) {
    auto& life = root.addComponent<DamageManager>();
    life.hp = health;
    for (int i = 0; i < 3; ++i)
        life.deadbody.push_back(deadBodyTemplate(name, i));
    // One bullet kills what it can; bigger game takes every hit and is worn down by them.
    auto setUp = [&](auto& hit) {
        hit.Suffix = 0;
        hit.ParticleHit = "BloodHit";
        hit.DecayFX = "Wound";
        hit.headShotCanvas = "HeadShotLabel";
        hit.lungsShotCanvas = "LungsShotLabel";
        hit.heartShotCanvas = "HeartShotLabel";
        hit.dearBodyCanvas = "BodyShotLabel";
        hit.Sounds = Sounds::bank().variants("impact_body");
    };
    // Strictly greater: a health of 100 gets Hit_Body, 101 gets Hit_Wound. setUp is generic, so
    // both types must offer the same fields.
    if (health > kBulletDamage)
        setUp(root.addComponent<Hit_Wound>());
    else
        setUp(root.addComponent<Hit_Body>());
}

// "Dear" with index 2 gives "Dear_Dead2". The index is not checked, and registerSpecies registers
// only 0 to 2.
std::string deadBodyTemplate(const std::string& species, int index) {
    return species + "_Dead" + std::to_string(index);
}

std::vector<std::shared_ptr<const eng::Material>> effectMaterials() { return {bloodMaterial()}; }

void registerTemplates() {
    registerEffects();
    // Bound by reference on purpose: with a copy, the address registerSpecies keeps would dangle
    // after each turn of the loop.
    for (const auto& sp : species::kAll)
        registerSpecies(sp);
}

} // namespace game::animals
