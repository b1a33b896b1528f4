/*
 * Makes a panel's slide as a play-once clip by sampling an eased path between two positions into
 * evenly timed keys.
 */
#include "game/content/PanelClips.h"

#include "engine/anim/ClipAuthoring.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
using A = eng::ClipAuthoring;
} // namespace

std::shared_ptr<eng::AnimationClip> PanelClips::slide(std::string name, const eng::Vec3& from,
                                                      const eng::Vec3& to, float seconds, std::string path) {
    seconds = A::length(seconds, "slide length", 0.4f);
    auto clip = std::make_shared<eng::AnimationClip>(std::move(name), eng::WrapMode::Once);
    clip->setLength(seconds);
    // Eight steps give nine keys, both ends included: over 0.4 s they lie 0.05 s apart.
    constexpr int n = 8;
    for (int i = 0; i <= n; ++i) {
        float u = float(i) / n;
        clip->addPositionKey(path, u * seconds, from + (to - from) * A::easeOut(u));
    }
    return clip;
}

} // namespace game
