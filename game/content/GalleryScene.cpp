/*
 * Builds a show scene that lines up the animals and then the predators in one row, each posed,
 * turned and labelled. Both loops share the running position x and the counter i through the place
 * lambda, so the row and its staggering carry on from one table to the next. The camera is placed
 * last, because it needs the final x to know how long the row is.
 */
#include "game/content/GalleryScene.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/content/AnimalKinds.h"
#include "game/content/AnimalModel.h"
#include "game/content/PredatorKinds.h"
#include "game/content/PredatorModel.h"
#include "game/content/World.h"
#include "game/content/WorldLabel.h"

namespace game {
namespace {

// Every species side by side on the hunting ground, for looking at the art.
void buildGallery(eng::Scene& s) {
    world::buildSky(s);
    world::buildTerrain(s);
    float x = -24.f;
    int i = 0;
    // Each with its name over it; the game animals first, then the predators.
    auto place = [&](eng::Object& a, std::string_view label, float length) {
        a.transform().setPosition(world::onGround(x, 30.f + float(i % 2) * 5.f));
        a.transform().setRotation(eng::math::euler(0, 90.f + 25.f, 0));
        eng::Object& tag = s.createObject("Name", &a);
        tag.transform().setLocalPosition({0, 2.2f + float(i % 3) * 1.2f, 0}); // staggered, so neighbours read
        auto& name = tag.addComponent<WorldLabel>();
        name.text = std::string(label);
        name.pixelSize = 22.f;
        // A length of 1 moves x on by 2.8; a length of 0.5 would give 2.3 and is raised to 2.5.
        x += std::max(2.5f, length + 1.8f);
        ++i;
    };
    for (const auto& sp : species::kAll) {
        eng::Object& a = s.createObject(std::string(sp.templateName));
        eng::Object& model = animals::buildModel(s, a, sp, false);
        // Must run before place, which advances i. Animals 0, 1 and 2 get "aimPose", "Idle" and
        // "Run", then the cycle repeats.
        model.getComponent<eng::Animation>()->play(i % 3 == 0 ? "aimPose" : i % 3 == 1 ? "Idle" : "Run");
        place(a, sp.label, sp.bodyLength);
    }
    for (const auto& sp : predators::kAll) {
        eng::Object& a = s.createObject(std::string(sp.templateName));
        eng::Object& model = predators::buildModel(s, a, sp, false);
        model.getComponent<eng::Animation>()->play(i % 2 == 0 ? "Idle" : "aimPose");
        place(a, sp.label, sp.bodyLength);
    }
    eng::Object& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>().setFieldOfView(62.f);
    // Far enough back for the whole row.
    const float mid = (-24.f + x) * 0.5f, span = x + 24.f;
    // If x ends at 26, mid is 1 and span 50, so the camera stands at z 4.5 and looks towards z 32,
    // between the two staggered lines at 30 and 35.
    cam.transform().setPosition(world::onGround(mid, 32.f - span * 0.55f, 5.f));
    cam.transform().lookAt(world::onGround(mid, 32.f, 0.8f));
}

} // namespace

void registerGalleryScene() { eng::SceneRegistry::add(kGallerySceneIndex, "Gallery", buildGallery); }

} // namespace game
