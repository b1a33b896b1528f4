/*
 * Builds one model per rifle kind on a stand far below the world origin and films it with a camera
 * of its own, layered over the menu backdrop. The models share one spot and start inactive, so
 * they are meant to be shown one at a time. Each is entered at index k - 1 in the menu's and the
 * shop component's lists, which therefore have to be filled in step. Layer 8 keeps the two views
 * apart: existing cameras lose it, and the rifle camera draws nothing else.
 */
#include "game/content/RifleShowroom.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/RifleKinds.h"
#include "game/content/RifleModel.h"
#include "game/frontend/MenuManager.h"
#include "game/rifle/flowObject.h"

#include <string>

namespace game::menu {
namespace {

using eng::Object;
using eng::Vec3;

constexpr int kRifleLayer = 8; // only the rifle camera draws it
const Vec3 kStand(0, -300, 0); // out of the backdrop's sight
constexpr float kModelScale = 0.8f;

void setLayerTree(Object& o, int layer) {
    o.setLayer(layer);
    for (auto* c : o.transform().children())
        setLayerTree(c->object(), layer);
}

Object& pose(eng::Scene& s, Object& parent, const char* name, const Vec3& offset) {
    Object& o = s.createObject(name, &parent);
    o.transform().setPosition(kStand + offset);
    return o;
}

} // namespace

// The mask loop reaches the cameras that exist at this moment, so the backdrop's camera has to be
// built before this call.
void buildShowroom(eng::Scene& s, MenuManager& m) {
    // The backdrop's camera leaves the rifles to their own camera.
    for (eng::Camera* c : eng::Camera::allCameras(s))
        c->cullingMask &= ~(1u << kRifleLayer);

    Object& stand = s.createObject("GunsParents");
    stand.transform().setPosition(kStand);
    m.GunsParents = &stand;
    auto& shop = s.createObject("flowObject").addComponent<flowObject>();
    m.flowobj = &shop;
    for (int k = 1; k <= int(rifles::kCount); ++k) {
        const rifles::Look& l = rifles::kAll[size_t(k - 1)].look;
        Object& model = s.createObject("Gun" + std::to_string(k), &stand);
        // Side on, muzzle to the right, the middle of the rifle on the stand.
        const float middle = 0.5f * (-0.47f + 0.15f + l.barrel + 0.12f);
        // With a barrel of 0.6, middle is 0.5 * 0.4 = 0.2, and the model shifts left by 0.2 * 0.8
        // = 0.16.
        model.transform().setLocalPosition(Vec3(-middle * kModelScale, 0, 0));
        model.transform().setLocalRotation(eng::math::euler(4, 90, 0));
        model.transform().setLocalScale(Vec3(kModelScale));
        const rifles::ModelParts p = rifles::buildModel(s, model, k);
        // Has to follow buildModel, because parts added later would keep their own layer and be
        // missed by the rifle camera.
        setLayerTree(model, kRifleLayer);
        model.setActive(false);
        m.guns.emplace_back(&model);
        shop.gun.emplace_back(p.scopes);
        shop.gunmuzzle.emplace_back(p.muzzles);
        shop.meshrenderer.emplace_back(p.body);
        // Finishes go to a separate list per rifle; any k above 3 lands in gunsmat3.
        auto& mats = k == 1 ? shop.gunsmat : k == 2 ? shop.gunsmat1 : k == 3 ? shop.gunsmat2 : shop.gunsmat3;
        for (int f = 0; f < rifles::kVariants; ++f)
            mats.push_back(rifles::finish(k, f));
    }
    Object& poses = s.createObject("CameraPoses");
    m.campos1 = &pose(s, poses, "campos1", Vec3(0.22f, 0.05f, -2.6f));
    m.campos2 = &pose(s, poses, "campos2", Vec3(-0.15f, 0.f, -1.6f));
    m.campos3 = &pose(s, poses, "campos3", Vec3(0.45f, 0.02f, -1.2f));
    m.campos4 = &pose(s, poses, "campos4", Vec3(-0.2f, 0.03f, -1.3f));

    Object& camObj = s.createObject("weaponsCamera");
    camObj.transform().setPosition(m.campos1->transform().position());
    auto& cam = camObj.addComponent<eng::Camera>();
    cam.setFieldOfView(30.f);
    cam.depth = 1.f;
    // Keeps the colours already drawn by the lower-depth backdrop camera, so the rifle appears
    // over them.
    cam.clearFlags = eng::CameraClear::DepthOnly;
    cam.cullingMask = 1u << kRifleLayer;
    camObj.setActive(false);
    m.weaponsCamera = &camObj;
}

} // namespace game::menu
