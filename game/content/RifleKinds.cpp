#include "game/content/RifleKinds.h"

#include "game/level/GameManager.h"
#include "game/level/StoreKeys.h"

namespace game::rifles {

using Reticle = eng::ProceduralTextures::Reticle;

static_assert(kCount == size_t(keys::kRifleCount),
              "the store keeps ownership and attachments for every rifle");

// Each rifle has its own crack, weight and echo; the recoil grows by a centimetre a rifle. The looks follow
// the handling: the walnut Hunter is a slim sporter with an internal magazine and a small scope; the
// semi-automatic Ranger is short, with a pistol grip, a compact scope and a long box magazine for its ten
// rounds; the long-range Longbow has the longest barrel, a thumbhole stock and a big three-step scope; the
// heavy Thunder sits in a black chassis with a thick barrel, the largest scope and a short four-round
// magazine.
// clang-format off
const std::array<Rifle, kCount> kAll = {{
    {"Hunter", {20.f, 10.f}, 3, 5, false, 0.2f, 0.8f, 10.f, 1.0f, 0.04f + 0.01f * 1,
     {{0.45f, 0.28f, 0.14f, 1}, {0.18f, 0.18f, 0.2f, 1}, Stock::Sporter, 0.55f, 0.012f, 0.28f, 0.026f, 0.f},
     "shot_rifle1", {1.3f, 2500, 0.8f, 6000, 350, 0.07f, 1.6f, 70, 0.08f, 0.9f, 0.45f, 0.18f, 0.14f, 0.31f, 1.6f},
     Reticle::Duplex, &GameManager::Sniper1},
    {"Ranger", {18.f}, 5, 10, true, 0.35f, 0.8f, 6.f, 1.15f, 0.04f + 0.01f * 2,
     {{0.22f, 0.24f, 0.20f, 1}, {0.12f, 0.12f, 0.13f, 1}, Stock::PistolGrip, 0.42f, 0.011f, 0.22f, 0.024f, 0.13f},
     "shot_rifle2", {1.2f, 3000, 0.9f, 7000, 420, 0.06f, 1.5f, 85, 0.07f, 0.8f, 0.4f, 0.16f, 0.12f, 0.27f, 1.8f},
     Reticle::MilDot, &GameManager::Sniper2},
    {"Longbow", {20.f, 12.f, 6.f}, 2, 5, false, 0.2f, 0.9f, 12.f, 0.9f, 0.04f + 0.01f * 3,
     {{0.60f, 0.52f, 0.38f, 1}, {0.30f, 0.30f, 0.33f, 1}, Stock::Thumbhole, 0.75f, 0.013f, 0.38f, 0.036f, 0.05f},
     "shot_rifle3", {1.4f, 2200, 0.7f, 5000, 300, 0.09f, 1.8f, 58, 0.1f, 1.0f, 0.55f, 0.2f, 0.16f, 0.35f, 1.5f},
     Reticle::Duplex, &GameManager::Sniper3},
    {"Thunder", {16.f, 8.f, 4.f}, 1, 4, false, 0.25f, 1.0f, 14.f, 0.8f, 0.04f + 0.01f * 4,
     {{0.08f, 0.08f, 0.09f, 1}, {0.20f, 0.22f, 0.26f, 1}, Stock::Chassis, 0.68f, 0.018f, 0.42f, 0.042f, 0.07f},
     "shot_rifle4", {1.1f, 3500, 1.0f, 8000, 500, 0.05f, 1.4f, 95, 0.06f, 0.7f, 0.35f, 0.14f, 0.1f, 0.24f, 2.0f},
     Reticle::MilDot, &GameManager::Sniper4},
}};
// clang-format on

} // namespace game::rifles
