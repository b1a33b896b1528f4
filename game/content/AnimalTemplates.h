#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Material;
class Object;
} // namespace eng

namespace game::animals {

/// Registers every species' template ("Dear", "Zebra", … spawned as "<name>(Clone)"), its three dead bodies
/// ("<name>_Dead0".."_Dead2", tagged "DeerRagdoll"; index 2 is the head-shot body) and the hit labels.
void registerTemplates();

/// The materials the hit effects' particles draw with, for the renderer to get ready before the first hit.
std::vector<std::shared_ptr<const eng::Material>> effectMaterials();

std::string deadBodyTemplate(const std::string& species, int index);

/// Health, the three dead bodies "<name>_Dead0..2" and the hit handler with its labels, effects and sounds.
void makeKillable(eng::Object& root, const std::string& name, int health);

inline constexpr int kBulletDamage = 100; // one bullet that reaches an animal's handler kills it

} // namespace game::animals
