#include "game/content/AnimalKinds.h"

#include "game/level/PointsManager.h"

namespace game::species {

using PM = PointsManager;

// The model, the call and the pictures of each species; the calls are heard now and then from the herd.
// Health: one bullet (100) kills the small and mid-sized; the buffalo, the rhinoceros and the elephant take
// two, three and four body hits (fewer through the heart or the head).
// clang-format off
const std::array<Species, 13> kAll = {{
    {"Dear", "Stag", "deer", 1.6f, 0.55f, 0.42f, 0.85f, 0.3f, 0.55f, {0.52f, 0.33f, 0.18f, 1}, {0.80f, 0.68f, 0.52f, 1}, {0.86f, 0.80f, 0.66f, 1}, Feature::Antlers, false, false, 2.0f, 7.5f, 100,
     // a stag's rising bugle that breaks into a grunt
     {.length = 1.5f, .pitch = {{0, 220}, {0.25f, 650}, {0.6f, 720}, {0.85f, 520}, {1, 260}}, .vibratoHz = 5.5f, .vibrato = 0.015f, .breath = 0.3f, .bright = 5000.f, .formants = {{900, 4, 1}, {1900, 6, 0.6f}, {3000, 8, 0.25f}}, .attack = 0.12f, .release = 0.35f},
     {&PM::DeerHead, &PM::DeerBody, &PM::DeerLeg}},
    {"Deer_Female_prefab", "Doe", "deer_female", 1.4f, 0.48f, 0.38f, 0.78f, 0.27f, 0.5f, {0.66f, 0.45f, 0.26f, 1}, {0.88f, 0.76f, 0.60f, 1}, {0.3f, 0.2f, 0.1f, 1}, Feature::LongEars, false, false, 2.0f, 7.5f, 100,
     // short nasal bleats
     {.length = 0.6f, .pitch = {{0, 420}, {0.4f, 460}, {1, 340}}, .syllables = 2, .gap = 0.09f, .breath = 0.2f, .bright = 3500.f, .formants = {{700, 5, 1}, {1500, 6, 0.7f}}, .attack = 0.02f, .release = 0.08f},
     {&PM::FemaleDeerhead, &PM::FemaleDeerBody, &PM::FemaleDeerLeg}},
    {"Ibex_prefab", "Ibex", "ibex", 1.2f, 0.5f, 0.38f, 0.6f, 0.27f, 0.45f, {0.55f, 0.50f, 0.42f, 1}, {0.80f, 0.76f, 0.68f, 1}, {0.35f, 0.30f, 0.25f, 1}, Feature::CurvedHorns, false, false, 1.8f, 6.5f, 100,
     // alarm: a sharp sneeze of a whistle
     {.length = 0.45f, .pitch = {{0, 1500}, {0.3f, 1700}, {1, 1300}}, .breath = 0.55f, .bright = 8000.f, .formants = {{1600, 3, 1}, {3200, 5, 0.4f}}, .attack = 0.005f, .release = 0.2f},
     {&PM::IbexHead, &PM::IbexBody, &PM::IbexLeg}},
    {"African_elephant", "Elephant", "elephant", 3.4f, 1.9f, 1.6f, 1.7f, 1.0f, 0.4f, {0.50f, 0.49f, 0.48f, 1}, {0.45f, 0.44f, 0.43f, 1}, {0.93f, 0.90f, 0.82f, 1}, Feature::Trunk, false, false, 1.6f, 5.0f, 350,
     // brassy trumpet with a rasp
     {.length = 1.4f, .pitch = {{0, 380}, {0.15f, 520}, {0.7f, 560}, {1, 440}}, .vibratoHz = 7.f, .vibrato = 0.02f, .roughHz = 28.f, .rough = 0.35f, .breath = 0.1f, .bright = 7000.f, .formants = {{1100, 3, 1}, {2500, 4, 0.8f}, {3800, 6, 0.4f}}, .attack = 0.06f, .release = 0.25f},
     {&PM::ElephantHead, &PM::ElephantBody, &PM::ElephantLeg}},
    {"Zebra", "Zebra", "zebra", 1.8f, 0.7f, 0.5f, 0.85f, 0.34f, 0.5f, {0.95f, 0.95f, 0.93f, 1}, {0.95f, 0.95f, 0.93f, 1}, {0.06f, 0.06f, 0.07f, 1}, Feature::None, true, false, 2.0f, 8.0f, 100,
     // barking "kwa-ha" yelps
     {.length = 0.9f, .pitch = {{0, 620}, {0.3f, 560}, {1, 360}}, .syllables = 4, .gap = 0.05f, .roughHz = 40.f, .rough = 0.2f, .breath = 0.3f, .bright = 5000.f, .formants = {{900, 4, 1}, {2100, 6, 0.6f}}, .attack = 0.01f, .release = 0.05f},
     {&PM::ZebraHead, &PM::ZebraBody, &PM::ZebraLeg}},
    {"Wild_rabbit_prefab", "Rabbit", "rabbit", 0.42f, 0.22f, 0.2f, 0.12f, 0.14f, 0.12f, {0.55f, 0.47f, 0.38f, 1}, {0.85f, 0.82f, 0.76f, 1}, {0.6f, 0.5f, 0.45f, 1}, Feature::LongEars, false, false, 1.5f, 6.0f, 100,
     // a thin squeal
     {.length = 0.35f, .pitch = {{0, 1300}, {0.4f, 1750}, {1, 1200}}, .vibratoHz = 12.f, .vibrato = 0.03f, .breath = 0.25f, .bright = 9000.f, .formants = {{2300, 4, 1}, {4200, 6, 0.4f}}, .attack = 0.02f, .release = 0.12f},
     {&PM::RabbitHead, &PM::RabbitBody, &PM::RabbitLeg}},
    {"goat_prefab", "Goat", "goat", 1.0f, 0.45f, 0.34f, 0.5f, 0.24f, 0.42f, {0.88f, 0.85f, 0.78f, 1}, {0.80f, 0.76f, 0.70f, 1}, {0.40f, 0.35f, 0.30f, 1}, Feature::Beard, false, false, 1.6f, 5.5f, 100,
     // the bleat's quaver
     {.length = 0.9f, .pitch = {{0, 360}, {0.2f, 410}, {1, 330}}, .vibratoHz = 9.f, .vibrato = 0.06f, .tremoloHz = 9.f, .tremolo = 0.5f, .breath = 0.15f, .bright = 4500.f, .formants = {{650, 5, 1}, {1700, 6, 0.7f}, {2600, 8, 0.3f}}, .attack = 0.04f, .release = 0.2f},
     {&PM::GoatHead, &PM::GoatBody, &PM::GoatLeg}},
    {"Iron_age_pig_prefab", "Boar", "pig", 1.2f, 0.55f, 0.42f, 0.4f, 0.3f, 0.05f, {0.30f, 0.22f, 0.17f, 1}, {0.38f, 0.29f, 0.22f, 1}, {0.85f, 0.80f, 0.72f, 1}, Feature::Snout, false, false, 1.6f, 6.0f, 100,
     // three rough grunts
     {.length = 0.7f, .pitch = {{0, 150}, {1, 105}}, .syllables = 3, .gap = 0.08f, .jitter = 0.05f, .roughHz = 35.f, .rough = 0.5f, .breath = 0.3f, .bright = 2500.f, .formants = {{420, 6, 1}, {1100, 7, 0.6f}}, .attack = 0.01f, .release = 0.06f},
     {&PM::PigHead, &PM::PigBody, &PM::PigLeg}},
    {"Rhinoceros", "Rhinoceros", "rhino", 3.0f, 1.3f, 1.2f, 0.8f, 0.65f, 0.05f, {0.45f, 0.43f, 0.42f, 1}, {0.50f, 0.48f, 0.46f, 1}, {0.75f, 0.72f, 0.65f, 1}, Feature::NoseHorns, false, false, 1.5f, 6.0f, 300,
     // a deep snorting huff
     {.length = 0.8f, .pitch = {{0, 95}, {1, 75}}, .syllables = 2, .gap = 0.1f, .jitter = 0.06f, .roughHz = 25.f, .rough = 0.5f, .breath = 0.7f, .bright = 1800.f, .formants = {{300, 3, 1}, {800, 4, 0.6f}}, .attack = 0.02f, .release = 0.15f},
     {&PM::RhinosaurasHead, &PM::RhinosaurasBody, &PM::RhinosaurasLeg}},
    {"Cattle_prefab", "Cattle", "cattle", 2.0f, 0.85f, 0.7f, 0.8f, 0.38f, 0.2f, {0.95f, 0.94f, 0.92f, 1}, {0.95f, 0.94f, 0.92f, 1}, {0.10f, 0.09f, 0.09f, 1}, Feature::Horns, false, true, 1.4f, 5.0f, 100,
     // the moo: closed mouth opening up
     {.length = 1.6f, .pitch = {{0, 115}, {0.35f, 150}, {0.8f, 140}, {1, 105}}, .vibratoHz = 4.f, .vibrato = 0.01f, .breath = 0.1f, .bright = 2500.f, .formants = {{650, 5, 1}, {1100, 6, 0.5f}, {2400, 8, 0.15f}}, .formantOpen = 0.55f, .attack = 0.15f, .release = 0.35f},
     {&PM::CattleHead, &PM::CattleBody, &PM::CattleLeg}},
    {"Comodo_dragon", "Komodo dragon", "komodo", 1.8f, 0.3f, 0.4f, 0.22f, 0.22f, 0.0f, {0.36f, 0.38f, 0.26f, 1}, {0.50f, 0.50f, 0.36f, 1}, {0.80f, 0.55f, 0.30f, 1}, Feature::Lizard, false, false, 1.2f, 4.5f, 100,
     // a long hiss
     {.length = 1.2f, .pitch = {{0, 100}}, .breath = 1.f, .bright = 10000.f, .formants = {{3200, 1.5f, 1}, {5500, 2, 0.6f}}, .attack = 0.25f, .release = 0.4f},
     {&PM::ComodoHead, &PM::ComodoBody, &PM::ComodoLeg}},
    {"Cape_buffalo", "Cape buffalo", "buffalo", 2.4f, 1.0f, 0.85f, 0.85f, 0.45f, 0.1f, {0.14f, 0.12f, 0.11f, 1}, {0.20f, 0.18f, 0.16f, 1}, {0.40f, 0.36f, 0.30f, 1}, Feature::BossHorns, false, false, 1.5f, 6.5f, 200,
     // low bellowing grunt
     {.length = 1.1f, .pitch = {{0, 80}, {0.4f, 96}, {1, 68}}, .jitter = 0.04f, .roughHz = 22.f, .rough = 0.45f, .breath = 0.25f, .bright = 2000.f, .formants = {{350, 4, 1}, {900, 5, 0.6f}}, .attack = 0.08f, .release = 0.3f},
     {&PM::BuffaloHead, &PM::BuffaloBody, &PM::BuffaloLeg}},
    {"Swan_goose_prefab", "Swan goose", "goose", 0.55f, 0.35f, 0.3f, 0.3f, 0.12f, 0.45f, {0.78f, 0.72f, 0.64f, 1}, {0.92f, 0.88f, 0.82f, 1}, {0.15f, 0.12f, 0.1f, 1}, Feature::Bird, false, false, 1.0f, 4.0f, 100,
     // goose: two nasal honks
     {.length = 0.55f, .pitch = {{0, 330}, {0.5f, 345}, {1, 290}}, .syllables = 2, .gap = 0.07f, .roughHz = 50.f, .rough = 0.15f, .breath = 0.1f, .bright = 6000.f, .formants = {{1200, 7, 1}, {2600, 8, 0.8f}}, .attack = 0.015f, .release = 0.05f},
     {} /* scores, but has no pictures */},
}};
// clang-format on

} // namespace game::species
