#include "game/content/GalleryScene.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/content/AnimalModel.h"
#include "game/content/AnimalKinds.h"
#include "game/content/World.h"

namespace game {
namespace {

// Every species side by side on the hunting ground, for looking at the art.
void buildGallery(eng::Scene& s) {
    world::buildSky(s);
    world::buildTerrain(s);
    float x = -24.f;
    int i = 0;
    for (const auto& sp : species::kAll) {
        eng::Object& a = s.createObject(std::string(sp.templateName));
        a.transform().setPosition(world::onGround(x, 30.f + float(i % 2) * 5.f));
        a.transform().setRotation(eng::math::euler(0, 90.f + 25.f, 0));
        eng::Object& model = animals::buildModel(s, a, sp, false);
        model.getComponent<eng::Animation>()->play(i % 3 == 0 ? "aimPose" : i % 3 == 1 ? "Idle" : "Run");
        x += std::max(2.5f, sp.bodyLength + 1.8f);
        ++i;
    }
    eng::Object& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>().setFieldOfView(62.f);
    cam.transform().setPosition(world::onGround(-1.5f, 8.f, 4.f));
    cam.transform().lookAt(world::onGround(-1.5f, 32.f, 0.8f));
}

} // namespace

void registerGalleryScene() { eng::SceneRegistry::add(kGallerySceneIndex, "Gallery", buildGallery); }

} // namespace game
