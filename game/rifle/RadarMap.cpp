#include "game/rifle/RadarMap.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"
#include "game/level/GameManager.h"
#include "game/wildlife/DeerMovement.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;
using eng::Vec3;

namespace {
// A soft-edged white disc, tinted when drawn.
std::shared_ptr<eng::Texture> makeDisc(int px) {
    eng::Image img(px, px, 0x00000000u);
    const float r = px / 2.f;
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.f, 1.f);
            img.set(x, y, 255, 255, 255, uint8_t(a * 255.f));
        }
    return eng::Texture::create(std::move(img), "RadarDisc");
}
} // namespace

bool RadarMap::blipOffset(const Vec3& centre, float yawDegrees, const Vec3& point, float range, float radiusPx,
                          Vec2& out) {
    if (!(range > 0.f) || !eng::math::isFinite(point) || !eng::math::isFinite(centre) || !std::isfinite(yawDegrees))
        return false;
    const Vec3 d = point - centre;
    // Into the centre's heading: its forward is up on the disc.
    const Vec3 local = eng::math::angleAxis(-yawDegrees, eng::math::up()) * Vec3(d.x, 0.f, d.z);
    const Vec2 flat(local.x, local.z);
    if (glm::length(flat) > range) return false;
    out = flat / range * radiusPx;
    return true;
}

eng::Object* RadarMap::centreObject() const {
    if (eng::Object* t = target.get()) return t;
    if (GameManager* gm = GameManager::Instance) return gm->finalSniper.get();
    return nullptr;
}

void RadarMap::refresh() {
    marked_.clear();
    for (DeerMovement* m : scene().findObjectsOfType<DeerMovement>()) marked_.emplace_back(&m->object());
    nextScan_ = eng::Time::unscaledTime() + refreshSeconds;
}

void RadarMap::onStart() {
    disc_ = makeDisc(64);
    refresh();
}

void RadarMap::onGui() {
    eng::Object* centre = centreObject();
    if (!centre) return;
    if (eng::Time::unscaledTime() >= nextScan_) refresh();

    const float radius = size / 2.f;
    const float x = leftSide ? margin + radius : float(eng::Screen::width()) - margin - radius;
    const Vec2 mid(x, float(eng::Screen::height()) - margin - radius);
    eng::Gui::color = backgroundColor;
    eng::Gui::drawTexture({mid.x - radius, mid.y - radius, size, size}, disc_);

    const Vec3 c = centre->transform().position();
    const float yaw = eng::math::toEuler(centre->transform().rotation()).y;
    eng::Gui::color = animalColor;
    for (const auto& ref : marked_) {
        eng::Object* animal = ref.get();
        if (!animal || !animal->activeInHierarchy()) continue;
        Vec2 p;
        if (!blipOffset(c, yaw, animal->transform().position(), range, radius - blipSize / 2.f, p)) continue;
        eng::Gui::drawTexture({mid.x + p.x - blipSize / 2.f, mid.y + p.y - blipSize / 2.f, blipSize, blipSize}, disc_);
    }
    eng::Gui::color = playerColor;
    const float me = blipSize * 1.25f;
    eng::Gui::drawRect({mid.x - me / 2.f, mid.y - me / 2.f, me, me});
    eng::Gui::color = eng::Vec4(1.f);
}
