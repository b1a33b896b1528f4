/*
 * Lets a box placed at height 2 run for 100 steps, then prints its height, the probe's strings and
 * a downward raycast, asserting nothing itself.
 */
#include "ContactProbe.h"
#include "PhysicsFixture.h"

using namespace eng;

TEST_F(PhysicsTest, Smoke) {
    ground();
    Object& b = box("Box", Vec3(0, 2, 0), Vec3(1), true);
    auto& p = b.addComponent<ContactProbe>();
    step(100);
    printf("y=%f\n", b.transform().position().y);
    for (auto& s : p.folded()) printf("%s\n", s.c_str());
    RaycastHit hit;
    bool h = Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit);
    printf("hit=%d %s d=%f\n", h, h ? hit.collider->object().name().c_str() : "", hit.distance);
}
