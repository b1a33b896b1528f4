#pragma once
#include "engine/render/Mesh.h"

#include <memory>

// Low-poly models of the hunting grounds, built from primitives with vertex colours.
namespace game::props {

// Trees come in two details: `coarse` gives the same tree in fewer faces, for seeing from far off.
std::shared_ptr<eng::Mesh> pineTree(int variant,
                                    bool coarse = false); // about 7..11 m tall, base at the origin
std::shared_ptr<eng::Mesh> broadleafTree(int variant, bool coarse = false); // about 6..8 m tall
std::shared_ptr<eng::Mesh> jungleTree(int variant, bool coarse = false);    // palm-like, about 9 m
std::shared_ptr<eng::Mesh> bush(int variant);
std::shared_ptr<eng::Mesh> rock(int variant); // about 1.5 m across, resting on the ground
std::shared_ptr<eng::Mesh> fenceSegment();    // 4 m long along +X, 1.2 m high
std::shared_ptr<eng::Mesh> hut();             // 5 x 4 m cabin with a pitched roof
std::shared_ptr<eng::Mesh> watchTower();
std::shared_ptr<eng::Mesh> grassTuft(int variant);

/// Rifle k (1..4): stock, receiver, barrel and scope, pointing along +Z, about 1.1 m long.
std::shared_ptr<eng::Mesh> bulletMesh();
std::shared_ptr<eng::Mesh> shellMesh();

} // namespace game::props
