#include "game/wildlife/onhit.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/wildlife/DamageManager.h"

namespace {
// Applied once per frame, so the total push depends on the frame rate (kept as the content was tuned).
constexpr float kPush = 200.f;

eng::Object* otherObject(const eng::Collision& c) {
    if (c.collider) return &c.collider->object();
    return c.object;
}
} // namespace

void onhit::onFrame() {
    if (auto* body = getComponent<eng::Rigidbody>()) body->addForce(transform().forward() * kPush);
}

void onhit::onContactEnter(const eng::Collision& c) {
    eng::Object* other = otherObject(c);
    if (!other) return;
    // Four independent checks; destruction is deferred to the end of the frame, so later ones still run.
    if (other->name() == "Enemy") {
        if (auto* dm = other->getComponent<DamageManager>())
            dm->hp = 0;
        else
            eng::Log::errorf("onhit: 'Enemy' has no DamageManager");
        if (auto* line = getComponent<eng::LineRenderer>()) line->setEnabled(false);
        if (!DoHitMethodName.empty()) object().sendMessageUpwards(eng::MethodName(DoHitMethodName));
    }
    if (other->tag() == "Finish") scene().destroy(object());
    if (other->name() == "Untagged") {
        scene().destroy(object());
        if (!DoHitMethodName.empty()) object().sendMessageUpwards(eng::MethodName(DoHitMethodName));
    }
    if (other->tag() == "girl") scene().destroy(object());
}
