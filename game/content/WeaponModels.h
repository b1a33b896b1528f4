#pragma once
#include "game/content/WeaponTuning.h"

#include <memory>
#include <vector>

namespace eng {
class Material;
class Mesh;
class Object;
class Scene;
class Texture;
} // namespace eng

// First-person models of the range's guns, built from primitives under a weapon object, with the joints the
// clips move and the points the shooters need; and the small props the guns throw out.
namespace game::weaponmodels {

/// The named pieces of one gun model. Joint paths below the weapon object: "Model", "Model/<joint>".
struct GunParts {
    eng::Object* model = nullptr;    // what the clips move; the shooter moves the weapon object itself
    eng::Object* magazine = nullptr; // hidden during reloads
    eng::Object* action = nullptr;   // bolt, pump, slide, cylinder or belt cover
    eng::Object* second = nullptr;   // the left pistol
    eng::Object *muzzle = nullptr, *muzzle2 = nullptr;
    eng::Object *port = nullptr, *port2 = nullptr;
    std::vector<eng::Object*>
        cartridges;                 // revolver chambers or belt links, in the order the shooters number them
    eng::Object* barrel = nullptr;  // the coil gun's sliding barrel
    eng::Object* spinner = nullptr; // the coil gun's clip
    eng::Object* beam = nullptr;    // parent of the coil gun's beam particles
    eng::Object* launch = nullptr;  // where rockets and slugs leave, pointing downrange
    eng::Object* loaded = nullptr;  // the rocket in the launcher's tube
    eng::Object* flame = nullptr;   // parent of the flamethrower's flame particles
    eng::Object* disc = nullptr;    // the cutter's blade, spun about its local z
    eng::Object* sparks = nullptr;  // where the cutter throws its sparks
};

GunParts build(eng::Scene& s, eng::Object& weapon, weapons::Kind kind);

std::shared_ptr<eng::Material> lit();
std::shared_ptr<eng::Mesh> caseMesh(bool shotgun);
std::shared_ptr<eng::Mesh> grenadeMesh();
std::shared_ptr<eng::Mesh> crateMesh();
std::shared_ptr<eng::Mesh> plankMesh();
std::shared_ptr<eng::Mesh> rocketMesh();
std::shared_ptr<eng::Mesh> slugMesh();
std::shared_ptr<eng::Mesh> barrelMesh();
std::shared_ptr<eng::Mesh> wreckMesh();
/// A picture of a gun for the inventory bar (white silhouette on transparency).
std::shared_ptr<eng::Texture> iconPicture(weapons::Kind kind);

} // namespace game::weaponmodels
