/*
 * Creates the object that carries the attachment component and fills its numbered fields from the
 * finish table and from the parts found in each rig.
 */
#include "game/content/RifleFit.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/RifleModel.h"
#include "game/rifle/scopeandmuzzlechange.h"

#include <string>

namespace game::rifles {

void fitRifles(eng::Scene& s, const std::array<eng::Object*, kCount>& rigs) {
    auto& fit = s.createObject("RifleFit").addComponent<scopeandmuzzlechange>();
    // These arrays of pointers give the component's separately named fields an index, so one loop
    // can fill them; their order must stay gun 1 to gun 4.
    std::vector<eng::Ref<eng::Object>>* scopes[] = {&fit.gun1scopes, &fit.gun2scopes, &fit.gun3scopes,
                                                    &fit.gun4scopes};
    std::vector<eng::Ref<eng::Object>>* muzzles[] = {&fit.gun1muzzle, &fit.gun2muzzle, &fit.gun3muzzle,
                                                     &fit.gun4muzzle};
    std::vector<std::shared_ptr<eng::Material>>* skins[] = {&fit.gun1skin, &fit.gun2skin, &fit.gun3skin,
                                                            &fit.gun4skin};
    eng::Ref<eng::MeshRenderer>* meshes[] = {&fit.gun1mesh, &fit.gun2mesh, &fit.gun3mesh, &fit.gun4mesh};
    for (int k = 1; k <= int(kCount); ++k) {
        const size_t i = size_t(k - 1);
        for (int m = 0; m < kVariants; ++m)
            skins[i]->push_back(finish(k, m));
        // A missing rig still has its finishes listed above, but its mesh, scopes and muzzles stay
        // unset.
        if (!rigs[i]) continue;
        const ModelParts p = findParts(*rigs[i], "Rifle" + std::to_string(k));
        *meshes[i] = p.body;
        // List position equals variant number, because buildModel creates the children in variant
        // order.
        for (auto [holder, list] : {std::pair{p.scopes, scopes[i]}, std::pair{p.muzzles, muzzles[i]}})
            if (holder)
                for (eng::Transform* t : holder->transform().children())
                    list->emplace_back(&t->object());
    }
}

} // namespace game::rifles
