#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace eng {
class Material;
class MeshRenderer;
class Object;
} // namespace eng

/// Fits the chosen rifle's model in the gameplay scene, once before the first frame, with the scope, muzzle
/// and body finish bought for it in the menu: one of four variants each, from that rifle's store counters.
class scopeandmuzzlechange : public eng::Behaviour {
  public:
    // Per rifle: its four scope and muzzle variants, its four body materials and its body renderer.
    std::vector<eng::Ref<eng::Object>> gun1scopes, gun2scopes, gun3scopes, gun4scopes;
    std::vector<eng::Ref<eng::Object>> gun1muzzle, gun2muzzle, gun3muzzle, gun4muzzle;
    std::vector<std::shared_ptr<eng::Material>> gun1skin, gun2skin, gun3skin, gun4skin;
    eng::Ref<eng::MeshRenderer> gun1mesh, gun2mesh, gun3mesh, gun4mesh;

    void onStart() override;

  private:
    std::vector<eng::Ref<eng::Object>>* scopes(int rifle);
    std::vector<eng::Ref<eng::Object>>* muzzles(int rifle);
    std::vector<std::shared_ptr<eng::Material>>* skins(int rifle);
    eng::Ref<eng::MeshRenderer>* mesh(int rifle);
};
