#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Content.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class CloneSharing : public HeadlessFixture {
  protected:
    CloneSharing() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
    }
};

// Two clones of one animal or predator draw with the same meshes and materials part for part, so the
// draw queue can batch a herd into one instanced call per part.
TEST_F(CloneSharing, ClonesOfATemplateShareMeshesAndMaterials) {
    for (const char* name : {"Dear", "Wolf"}) {
        SCOPED_TRACE(name);
        eng::Object* a = eng::Templates::spawn(name, eng::Vec3(0, 0, 0));
        eng::Object* b = eng::Templates::spawn(name, eng::Vec3(5, 0, 0));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        std::map<std::string, eng::MeshRenderer*> first;
        for (eng::MeshRenderer* r : a->getComponentsInChildren<eng::MeshRenderer>(true))
            first[r->object().name()] = r;
        int compared = 0;
        for (eng::MeshRenderer* r : b->getComponentsInChildren<eng::MeshRenderer>(true)) {
            auto it = first.find(r->object().name());
            if (it == first.end() || !r->mesh) continue;
            SCOPED_TRACE(r->object().name());
            EXPECT_EQ(it->second->mesh.get(), r->mesh.get());
            EXPECT_EQ(it->second->material().get(), r->material().get());
            ++compared;
        }
        EXPECT_GE(compared, 7); // body, head, tail and four legs at least
    }
}

} // namespace
