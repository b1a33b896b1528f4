#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class Material;
class MeshRenderer;
class Object;
} // namespace eng

/// The menu's customisation shop for the chosen rifle: previews its fit, the next scope or muzzle on offer
/// and its body finish, shows the buy button of the category in view, and sells the next step of an
/// attachment.
class flowObject : public eng::Behaviour {
  public:
    static constexpr int kScopePrice = 200;
    static constexpr int kMuzzlePrice = 300;
    static constexpr int kBodyPrice = 400;
    static constexpr int kTopStep = 4; // the counter at which a kind is no longer offered

    // View request and category flags; a view shows when both of its flags are set.
    bool scope = false, silencer = false, defaultpositon = true;
    bool buybool = false;
    bool scopeselect = false, muzzle = false, bodychange = false, realybodychange = false;

    std::vector<eng::Ref<eng::Object>> gun;       // per rifle: the scope holder (children 0..3 the variants)
    std::vector<eng::Ref<eng::Object>> gunmuzzle; // per rifle: the muzzle holder
    std::vector<std::shared_ptr<eng::Material>> gunsmat, gunsmat1, gunsmat2, gunsmat3; // body materials
    std::vector<eng::Ref<eng::MeshRenderer>> meshrenderer; // per rifle: the body renderer
    std::vector<eng::Ref<eng::Object>> gunonebuybtn;       // buy scope, muzzle, body; a fourth only hidden

    void setboolscope(bool th);
    void setboolsilencer(bool th);
    void setboolbody(bool th);
    void setboolinfared();
    void setdefault();
    void scopebool();
    void muzzlebool();
    void bodybool();
    void buyscope();
    void buymuzzle();
    void buybody();

    void onFrame() override;

  private:
    void buy(std::string_view base, int price);
    void button(size_t i, bool on);
    std::vector<std::shared_ptr<eng::Material>>* materials(int rifle);
    void applyBody(size_t i, int rifle, int counter);
};
