/*
 * Reads the material's fade afresh on each call, so material edits show at once.
 */
#include "engine/render/MaterialEffect.h"

#include "engine/render/Material.h"

namespace eng {

float MaterialEffect::fade() const {
    static const Name fadeName("_fade");
    return material ? math::clamp01(material->getFloat(fadeName, 1.f)) : 0.f;
}

} // namespace eng
