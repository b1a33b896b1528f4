/*
 * Plays a footstep to suit the ground: a ray straight down finds the surface, its tag selects a
 * clip list, and a random clip other than the last one is played at a slightly varied pitch.
 */
#include "game/rifle/HeadController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

#include <string>

std::vector<std::shared_ptr<eng::AudioClip>>* HeadController::clipsForTag(const std::string& tag) {
    if (tag == "Untagged") return &footnormal;
    if (tag == "dirt") return &footdirt;
    if (tag == "wood") return &footwood;
    if (tag == "metal") return &footmetal;
    return nullptr;
}

void HeadController::playfootsound() {
    eng::RaycastHit hit;
    std::vector<std::shared_ptr<eng::AudioClip>>* clips = &footnormal;
    // If nothing lies within 1.5 below, the normal list is used; a surface with an unlisted tag
    // yields null and stays silent.
    if (eng::Physics::raycast(transform().position(), eng::Vec3(0, -1, 0), hit, 1.5f, mask))
        if (eng::Object* ground = hit.object()) clips = clipsForTag(ground->tag());
    // Entry 0 is the clip played last, so at least two are needed to pick another.
    if (!clips || clips->size() < 2) return;
    // Four clips give 1, 2 or 3. The swap below then moves the chosen clip to entry 0, out of the
    // next draw's reach.
    const int i = eng::Random::range(1, int(clips->size()));
    std::shared_ptr<eng::AudioClip> played = (*clips)[size_t(i)];
    if (eng::AudioSource* src = footaudiosource.get()) {
        src->setClip(played);
        src->setPitch(eng::Random::range(0.8f, 1.2f));
        src->play();
    }
    (*clips)[size_t(i)] = (*clips)[0];
    (*clips)[0] = played;
}

const eng::MethodTable& HeadController::methods() const {
    static const eng::MethodTable table = [] {
        eng::MethodTable t;
        t.add(Calls::playfootsound, &HeadController::playfootsound);
        return t;
    }();
    return table;
}
