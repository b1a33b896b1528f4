#pragma once
#include <memory>
#include <string_view>

namespace eng {
class Material;
class MeshRenderer;
class Object;
class Scene;
} // namespace eng

// The rifle models shown in the menu and held in play: one outline per rifle, with the parts the shop
// changes.
namespace game::rifles {

/// Scope and muzzle variants per rifle, and body finishes per rifle (0 is the factory one).
inline constexpr int kVariants = 4;

/// The parts of a built rifle model that the customisation changes.
struct ModelParts {
    eng::MeshRenderer* body = nullptr; // stock, receiver and barrel; material 0 is the stock's finish
    eng::Object* scopes = nullptr;     // holder whose children 0..3 are the scope variants
    eng::Object* muzzles = nullptr;    // holder whose children 0..3 are the muzzle variants
    eng::Object* magazine = nullptr;   // the box magazine, or the floor plate of an internal one
    eng::Object* bolt = nullptr;       // the bolt handle the cycling clips move
};

/// Builds rifle k's (1..4) model on `root`: the body renderer on the root itself and the other parts as its
/// children. Factory scope and muzzle shown, factory finish on the stock. Out of range k builds rifle 1.
ModelParts buildModel(eng::Scene& s, eng::Object& root, int k);

/// Body finish m (0..3) of rifle k: the factory finish, woodland camouflage, tiger stripes, arctic white.
/// Shared by every model of the process; out of range values give the factory finish.
const std::shared_ptr<eng::Material>& finish(int k, int m);

std::string_view scopeName(int v);
std::string_view muzzleName(int v);
std::string_view finishName(int m);

} // namespace game::rifles

namespace game::rifles {
/// The customisable parts of a model built by buildModel, found again under `model` (the object carrying the
/// body renderer) or anywhere below `root` on an object named `modelName`. Empty parts when absent.
ModelParts findParts(eng::Object& root, std::string_view modelName);
} // namespace game::rifles
