/*
 * Holds a line's points, hands them out in world space and lists the line in the scene's
 * RenderWorld while it is enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace eng {

void LineRenderer::setPosition(int i, const Vec3& p) {
    if (i < 0 || i >= int(positions.size())) {
        Log::errorf("Line point {} is out of range (the line has {})", i, positions.size());
        return;
    }
    positions[size_t(i)] = p;
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    const Mat4& m = transform().localToWorld();
    // The 1 in w lets the matrix's translation act: a matrix that only moves by (5, 0, 0) takes
    // point (1, 0, 0) to (6, 0, 0).
    for (const Vec3& p : positions)
        out.push_back(Vec3(m * Vec4(p, 1)));
    return out;
}

void LineRenderer::onEnable() { scene().system<RenderWorld>().add(this); }
void LineRenderer::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

} // namespace eng
