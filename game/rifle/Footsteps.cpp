/*
 * Measures the level distance covered since the last frame and feeds it to addDistance, which
 * sounds a footstep through the head once a step's length has accumulated.
 */
#include "game/rifle/Footsteps.h"

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "game/rifle/HeadController.h"

#include <cmath>

void Footsteps::onStart() {
    if (!head) head = getComponentInChildren<HeadController>();
    controller_ = getComponent<eng::CharacterController>();
    last_ = transform().position();
}

bool Footsteps::addDistance(float metres) {
    if (!std::isfinite(metres) || metres <= 0.f) return false;
    walked += metres;
    const float step = stepDistance > 0.1f ? stepDistance : 0.1f; // never a step per frame
    if (walked < step) return false;
    // The remainder carries over and a long stretch sounds once: with a step of 2, 1.5 plus 3
    // leaves 0.5.
    walked = std::fmod(walked, step);
    if (HeadController* h = head.get()) h->playfootsound();
    return true;
}

void Footsteps::onFrame() {
    const eng::Vec3 now = transform().position();
    eng::Vec3 d = now - last_;
    // Updated before the early returns, so a skipped move isn't counted next frame.
    last_ = now;
    d.y = 0.f;
    const float metres = eng::math::magnitude(d);
    if (metres > teleportDistance) return;
    // In the air the feet make no sound; without a controller every move counts.
    if (eng::CharacterController* cc = controller_.get(); cc && !cc->isGrounded()) return;
    addDistance(metres);
}
