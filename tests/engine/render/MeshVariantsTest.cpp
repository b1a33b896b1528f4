/*
 * Checks how a material, the scene's fog mode and the kind of mesh are reduced to a set of feature
 * bits and a fog mode. It then checks that such a set gives its own key and the text of #define
 * lines for the shader. The first two tests change one input at a time and compare the bits; the
 * last fills in sets by hand and looks only at key and text.
 */
#include "engine/render/MeshVariants.h"

#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

using eng::Material;
using eng::MeshFeatures;
using eng::ShaderKind;

TEST(MeshFeaturesTest, AMaterialAsksForWhatItUsesAndNothingElse) {
    auto bump = eng::Texture::create(eng::Image(2, 2, 0x8080FFFFu), "bump");
    struct Case {
        const char* name;
        ShaderKind shader;
        float cutoff;
        bool vertexColors, fog, withBump;
        int sceneFog;
        uint32_t bits;
        int fogMode;
    };
    // Fog needs both sides: the result is 0 when the material turns it off or the scene has none,
    // otherwise the scene's mode, with 9 limited to 3. A cutoff of 0 asks for no alpha test.
    const Case cases[] = {
        {"plain lit", ShaderKind::Lit, 0.f, false, true, false, 1, MeshFeatures::Lit, 1},
        {"leaves", ShaderKind::Lit, 0.5f, true, true, false, 2,
         MeshFeatures::Lit | MeshFeatures::AlphaTest | MeshFeatures::VertexColors, 2},
        {"bumped rock", ShaderKind::Lit, 0.f, false, true, true, 3, MeshFeatures::Lit | MeshFeatures::Bump,
         3},
        {"unlit ignores its bump map", ShaderKind::Unlit, 0.f, false, true, true, 1, 0, 1},
        {"no fog on the material", ShaderKind::Lit, 0.f, false, false, false, 1, MeshFeatures::Lit, 0},
        {"no fog in the scene", ShaderKind::Unlit, 0.f, true, true, false, 0, MeshFeatures::VertexColors, 0},
        {"a fog mode out of range", ShaderKind::Unlit, 0.f, false, true, false, 9, 0, 3},
    };
    auto picture = eng::Texture::create(eng::Image(2, 2, 0xFF0000FFu), "picture");
    for (const Case& c : cases) {
        auto m = Material::create(c.shader);
        m->alphaCutoff = c.cutoff;
        m->vertexColors = c.vertexColors;
        m->fog = c.fog;
        if (c.withBump) m->setTexture(Material::bumpMap(), bump);
        const MeshFeatures f = MeshFeatures::of(*m, c.sceneFog);
        EXPECT_EQ(f.bits, c.bits) << c.name;
        EXPECT_EQ(f.fogMode, c.fogMode) << c.name;
        // A picture, the material's own or one the draw brings (a particle's dot), is read; none is not.
        EXPECT_EQ(MeshFeatures::of(*m, c.sceneFog, true).bits, c.bits | MeshFeatures::Textured) << c.name;
        // Set last, because from here on the material has a picture and the checks without one
        // would no longer hold.
        m->setMainTexture(picture);
        EXPECT_EQ(MeshFeatures::of(*m, c.sceneFog).bits, c.bits | MeshFeatures::Textured) << c.name;
    }
}

TEST(MeshFeaturesTest, AFacetedMeshIsLitPerCornerUnlessABumpMapBendsItsNormals) {
    auto m = Material::create(ShaderKind::Lit);
    // The mask leaves two bits, so the check also shows that default culling does not ask for
    // TwoSided.
    EXPECT_EQ(MeshFeatures::of(*m, 0, false, true).bits & (MeshFeatures::VertexLit | MeshFeatures::TwoSided),
              MeshFeatures::VertexLit);
    EXPECT_FALSE(MeshFeatures::of(*m, 0, false, false).has(MeshFeatures::VertexLit));
    m->cull = eng::CullMode::Off;
    EXPECT_TRUE(MeshFeatures::of(*m, 0, false, true).has(MeshFeatures::TwoSided)) << "both faces show";
    // A bump map changes the normal within a triangle, so one light value per corner is no longer
    // enough.
    m->setTexture(Material::bumpMap(), eng::Texture::create(eng::Image(2, 2, 0x8080FFFFu), "bump"));
    EXPECT_FALSE(MeshFeatures::of(*m, 0, false, true).has(MeshFeatures::VertexLit));
    EXPECT_FALSE(
        MeshFeatures::of(*Material::create(ShaderKind::Unlit), 0, false, true).has(MeshFeatures::VertexLit));
}

TEST(MeshFeaturesTest, EachSetHasItsOwnKeyAndDefines) {
    MeshFeatures a, b;
    a.bits = MeshFeatures::Lit;
    a.fogMode = 1;
    b.bits = MeshFeatures::Lit;
    b.fogMode = 2;
    // The bits are equal here, so the fog mode alone must change the key.
    EXPECT_NE(a.key(), b.key());
    EXPECT_EQ(a.defines(), "#define LIT\n#define FOG_MODE 1\n");
    b.bits |= MeshFeatures::AlphaTest | MeshFeatures::Bump | MeshFeatures::VertexColors;
    // The lines follow a fixed order, not the order in which bits were added: ALPHA_TEST comes
    // before LIT although it was set later.
    EXPECT_EQ(b.defines(),
              "#define ALPHA_TEST\n#define LIT\n#define BUMP\n#define VERTEX_COLORS\n#define FOG_MODE 2\n");
}

} // namespace
