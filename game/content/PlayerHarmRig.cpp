/*
 * Puts together what a hurt player sees and hears: a health bar, a hit sound, a red flash, blood
 * over the view and a roll of the head. healthBar has to run first, because equip needs the fill
 * image it returns. equip then makes SelfDamage the hub on the rig's root and hands it the bar,
 * the sound, the flash texture and the two effect components. The flash and blood textures are
 * painted in code on first use and shared by every rig.
 */
#include "game/content/PlayerHarmRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/Hud.h"
#include "game/content/HudKit.h"
#include "game/content/Sounds.h"
#include "game/wildlife/BloodScreen.h"
#include "game/wildlife/HealthPercent.h"
#include "game/wildlife/PlayerDeath.h"
#include "game/wildlife/SelfDamage.h"

#include <algorithm>
#include <cmath>

namespace game::harm {
namespace {

using eng::Object;
using eng::Vec2;
using eng::Vec4;

// The hit's red flash: clear in the middle, red towards the edges.
std::shared_ptr<eng::Texture> flashTexture() {
    static auto t = eng::ProceduralTextures::texture(
        eng::ProceduralTextures::radialGradient(128, Vec4(0.8f, 0.02f, 0.02f, 0.f),
                                                Vec4(0.75f, 0.0f, 0.0f, 0.7f)),
        "damage_flash");
    return t;
}

// Gives a repeatable value from 0 to 1, both included, so the blood looks the same on each run.
// The salt lets one index yield several unrelated values, here one for each property of a blot.
float hash01(int i, int salt) {
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 2246822519u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return float(h & 0xFFFFu) / 65535.f;
}

// Blood on the lens: blotches and drips gathered at the edges of the view, the middle left clear.
std::shared_ptr<eng::Texture> bloodTexture() {
    // The static runs this painting once: 40 blots tested against 65,536 pixels is too much to
    // repeat for each rig.
    static auto t = [] {
        const int n = 256;
        eng::Image img(n, n, 0u);
        // Position and radius are fractions of the image's side, not pixels.
        struct Blot {
            float x, y, r;
        };
        std::vector<Blot> blots;
        for (int i = 0; i < 40; ++i) {
            // Along the border, biased to the corners.
            const float u = hash01(i, 1), side = hash01(i, 2);
            // Multiplying two values favours small insets: 0.5 and 0.5 give 0.065, and the limit
            // is 0.2. `side` then picks one of the four borders, each for a quarter of its range;
            // above 0.75 the blot stays at y = inset.
            const float inset = 0.02f + 0.18f * hash01(i, 3) * hash01(i, 4);
            float x = u, y = inset;
            if (side < 0.25f)
                std::swap(x, y);
            else if (side < 0.5f)
                y = 1.f - inset;
            else if (side < 0.75f) {
                x = 1.f - inset;
                y = u;
            }
            blots.push_back({x, y, 0.03f + 0.09f * hash01(i, 5)});
        }
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float fx = (float(x) + 0.5f) / n, fy = (float(y) + 0.5f) / n;
                const float r = std::hypot(fx - 0.5f, fy - 0.5f) * 2.f;
                // A faint tint under the blots. r is 0 in the middle, 1 halfway along a border and
                // about 1.41 in a corner, so the alpha there is 0, 0.4 and 0.8.
                float a = std::clamp((r - 0.75f) / 0.5f, 0.f, 1.f) * 0.8f;
                for (const Blot& b : blots) {
                    // Shrinking the vertical distance makes each blot a quarter taller than it is
                    // wide.
                    const float d = std::hypot(fx - b.x, (fy - b.y) * 0.8f) / b.r;
                    // The cube keeps a blot dense until close to its rim: halfway out the alpha is
                    // still 0.83. Taking the maximum instead of a sum keeps overlapping blots at
                    // 0.95 or less, within a byte.
                    if (d < 1.f) a = std::max(a, 0.95f * (1.f - d * d * d));
                }
                // Thicker blood is darker: red is 143 at alpha 0.95 and 204 where the alpha is 0.
                const float dark = 0.55f + 0.25f * (1.f - a);
                img.set(x, y, uint8_t(255.f * dark), uint8_t(12.f * dark), uint8_t(10.f * dark),
                        uint8_t(255.f * a));
            }
        return eng::ProceduralTextures::texture(std::move(img), "blood_overlay");
    }();
    return t;
}

} // namespace

eng::UIImage& healthBar(eng::Scene& s, const hud::Hud& h) {
    using namespace hud::kit;
    // Prefers the in-play overlay, then the canvas around it. The last resort keeps the returned
    // reference valid, though that canvas doesn't show and hide with the overlay.
    Object* overlay = h.dimg.get();
    if (!overlay) overlay = h.gameplayCanvas.get();
    if (!overlay) {
        eng::Log::error(
            "Player harm: the HUD has no in-play overlay; the health bar gets a canvas of its own");
        overlay = &canvas(s, "HealthCanvas", 5);
    }
    Object& panel = element(s, *overlay, "Health", Vec2(0.f, 1.f), Vec2(170, -94), Vec2(310, 34));
    image(panel, kPanel);
    Object& label = element(s, panel, "Label", Vec2(0.f, 0.5f), Vec2(42, 0), Vec2(74, 28));
    text(label, "Health", 18, eng::TextAlign::MiddleLeft, kAccent);
    Object& track = element(s, panel, "Track", Vec2(1.f, 0.5f), Vec2(-142, 0), Vec2(150, 14));
    image(track, Vec4(0.02f, 0.02f, 0.02f, 0.7f));
    Object& fill = element(s, track, "Fill", Vec2(0.5f), Vec2(0), Vec2(150, 14));
    auto& bar = image(fill, Vec4(0.86f, 0.16f, 0.12f, 1.f));
    bar.type = eng::UIImage::Type::Filled;
    bar.fillMethod = eng::UIImage::FillMethod::Horizontal;
    bar.setFillAmount(1.f);
    // The share as a number beside the bar, so the health doesn't rest on the red alone.
    Object& share = element(s, panel, "Percent", Vec2(1.f, 0.5f), Vec2(-33, 0), Vec2(58, 28));
    text(share, HealthPercent::format(1.f), 18, eng::TextAlign::MiddleRight);
    // The number reads its share from the same fill image, so the bar and the text can't disagree
    // about the source. Both start at full.
    share.addComponent<HealthPercent>().fill = &bar;
    return bar;
}

SelfDamage& equip(Object& rig, eng::UIImage& healthFill) {
    auto& bank = Sounds::bank();
    auto& voice = rig.addComponent<eng::AudioSource>();
    voice.setSpatialBlend(0.f);
    voice.setPlayOnAwake(false);

    auto& health = rig.addComponent<SelfDamage>();
    health.healthFill = &healthFill;
    health.playerHit = bank.get("player_hurt");
    health.TextureDamage = flashTexture();

    // The rig's children must already be in place, in this order: child 2 is the head and its
    // first child the view. If either is missing, an error is logged and that effect is left out,
    // but the rig still gets its SelfDamage.
    eng::Transform* head = rig.transform().child(2);
    eng::Transform* view = head ? head->child(0) : nullptr;
    if (view) {
        auto& blood = view->object().addComponent<BloodScreen>();
        // Each rig gets a material of its own, so fading one rig's blood leaves the others alone;
        // only the texture is shared. A fade of 0 is set before the first hit.
        blood.material = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
        blood.material->setMainTexture(bloodTexture());
        blood.material->setFloat("_fade", 0.f);
        blood.fadespeed = 0.6f;
        blood.minfade = 0.f;
        blood.maxfade = 0.9f;
        health.bloodScreen = &blood;
    } else {
        eng::Log::errorf("Player harm: rig '{}' has no view camera at child 2/0; no blood overlay",
                         rig.name());
    }

    // The head (the object the look turns) rolls over; rolling the whole rig would swing its first child,
    // which predators face, down to the ground and out of their reach.
    if (head) {
        auto& roll = head->object().addComponent<PlayerDeath>();
        roll.setEnabled(false);
        health.deathRoll = &roll;
    } else {
        eng::Log::errorf("Player harm: rig '{}' has no head at child 2; no death roll", rig.name());
    }
    return health;
}

} // namespace game::harm
