#include "game/content/ActionCameraRig.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/content/Tuning.h"
#include "game/rifle/AP_BulletFollowPreset.h"
#include "game/rifle/AP_FastHit.h"
#include "game/rifle/AP_HitSlowPreset.h"
#include "game/rifle/AP_SlowHitPreset.h"
#include "game/rifle/AP_Slowmotion.h"
#include "game/rifle/Ovik_ActionCamera.h"

namespace game::actioncam {

using eng::Object;
using eng::Vec3;

namespace {

constexpr int kViewModelLayer = 8; // the rifle in the player's hands: never seen from outside
constexpr int kAnimalBodyLayer = 11;
constexpr float kDepth = 5.f; // over the player's cameras while it films

// One preset per child, in list order. Entry 0 is handed out only when chosen by index: the slow-motion
// preset leaves the view with the rifle, which suits a fixed choice better than a random one.
template <class P> P& preset(eng::Scene& s, Object& parent, const char* name, float zoom) {
    Object& o = s.createObject(name, &parent);
    P& p = o.addComponent<P>();
    p.ZoomMulti = zoom;
    return p;
}

} // namespace

Object& build(eng::Scene& s) {
    Object& root = s.createObject("ActionCamera");
    auto& cam = root.addComponent<eng::Camera>();
    cam.depth = kDepth;
    cam.setFieldOfView(tuning::kCameraFov);
    cam.setClipPlanes(0.1f, 900.f);
    cam.cullingMask = ~(1u << kViewModelLayer);
    cam.setEnabled(false);
    root.addComponent<eng::AudioListener>().setEnabled(false);

    Object& spotObj = s.createObject("SpotLight", &root);
    auto& spot = spotObj.addComponent<eng::Light>();
    spot.type = eng::LightType::Spot;
    spot.setSpotAngle(40.f);
    spot.setRange(40.f);
    spot.setIntensity(1.2f);
    spot.setEnabled(false);

    auto& action = root.addComponent<Ovik_ActionCamera>();
    action.SpotLight = &spot;
    action.IgnoreCameraLayer = kAnimalBodyLayer;
    action.Length = 6.f; // close enough to see the animal's reaction
    action.RandomIndex = true;

    Object& presets = s.createObject("Presets", &root);
    action.ActionPresets = {
        eng::Ref<Ovik_ActionPreset>(&preset<AP_Slowmotion>(s, presets, "Slowmotion", 1.f)),
        eng::Ref<Ovik_ActionPreset>(&preset<AP_BulletFollowPreset>(s, presets, "BulletFollow", 1.5f)),
        eng::Ref<Ovik_ActionPreset>(&preset<AP_FastHit>(s, presets, "FastHit", 1.f)),
        eng::Ref<Ovik_ActionPreset>(&preset<AP_HitSlowPreset>(s, presets, "HitSlow", 1.f)),
        eng::Ref<Ovik_ActionPreset>(&preset<AP_SlowHitPreset>(s, presets, "SlowHit", 1.f)),
    };
    return root;
}

} // namespace game::actioncam
