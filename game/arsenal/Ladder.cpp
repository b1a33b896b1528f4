/*
 * Turns a stay in the trigger zone into climbing orders: each call finds the ladder's point at the
 * player's height and writes it to the controller with the axis, and leaving clears only the climb
 * flag. The axis is computed once at start, while the end positions are read on each call.
 */
#include "game/arsenal/Ladder.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/arsenal/playercontroller.h"

#include <cmath>

namespace {
const eng::Name& playerTag() {
    static const eng::Name n("Player");
    return n;
}
} // namespace

void Ladder::onStart() {
    if (ladderTop && ladderBottom)
        direction =
            eng::math::normalized(ladderTop->transform().position() - ladderBottom->transform().position());
}

void Ladder::onTriggerStay(eng::Collider& other) {
    if (!other.object().compareTag(playerTag()) || !ladderTop || !ladderBottom) return;
    auto* pc = other.object().getComponent<playercontroller>();
    if (!pc) return;
    const eng::Vec3 top = ladderTop->transform().position(), bottom = ladderBottom->transform().position();
    ControllerY = other.object().transform().position().y;
    delta = top - bottom;
    lengthDiagonal = std::sqrt(delta.x * delta.x + delta.z * delta.z);
    // Either case would divide by zero below, so the bottom marker's x and z are used as they are.
    if (lengthDiagonal == 0.f || top.y == bottom.y) { // vertical (or, by a content mistake, level)
        wantedZ = bottom.z;
        wantedX = bottom.x;
    } else {
        // With bottom (0,0,0) and top (3,8,4) the horizontal length is 5; at height 4, lengthB is
        // 2.5, giving x 1.5 and z 2.
        lengthB = lengthDiagonal * (ControllerY - bottom.y) / (top.y - bottom.y);
        wantedZ = bottom.z + (top.z - bottom.z) * lengthB / lengthDiagonal;
        wantedX = bottom.x + (top.x - bottom.x) * lengthB / lengthDiagonal;
    }
    wantedLadderposition = eng::Vec3(wantedX, ControllerY, wantedZ);
    pc->climbladder = true;
    pc->climbdirection = direction;
    pc->ladderposition = wantedLadderposition;
}

void Ladder::onTriggerExit(eng::Collider& other) {
    if (!other.object().compareTag(playerTag())) return;
    if (auto* pc = other.object().getComponent<playercontroller>()) pc->climbladder = false;
}
