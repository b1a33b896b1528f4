#pragma once

namespace eng {
class MeshRenderer;
}

namespace utilities {

/// Gives the renderer a copy of its first material, so scrolling it leaves every other user alone.
void ownMaterial(eng::MeshRenderer& r);

} // namespace utilities
