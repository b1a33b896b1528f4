#include "engine/render/MeshVariants.h"

#include "engine/core/Log.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

MeshFeatures MeshFeatures::of(const Material& m, int sceneFogMode, bool textureGiven, bool faceted) {
    MeshFeatures f;
    const auto& main = m.mainTexture();
    // Without a picture the colour is the material's own: no texture is read.
    if (textureGiven || (main && !main->empty())) f.bits |= Textured; // packed pixels stay packed
    if (m.alphaCutoff > 0.f) f.bits |= AlphaTest;
    if (m.vertexColors) f.bits |= VertexColors;
    if (m.shader == ShaderKind::Lit) {
        f.bits |= Lit;
        if (m.texture(Material::bumpMap()))
            f.bits |= Bump; // a bump map only bends lit normals
        else if (faceted) {
            f.bits |= VertexLit; // the same light, worked out three times a triangle instead of per pixel
            if (m.cull != CullMode::Back) f.bits |= TwoSided;
        }
    }
    f.fogMode = m.fog ? std::clamp(sceneFogMode, 0, 3) : 0;
    return f;
}

std::string MeshFeatures::defines() const {
    std::string d;
    if (has(AlphaTest)) d += "#define ALPHA_TEST\n";
    if (has(Lit)) d += "#define LIT\n";
    if (has(Bump)) d += "#define BUMP\n";
    if (has(VertexColors)) d += "#define VERTEX_COLORS\n";
    if (has(Textured)) d += "#define TEXTURED\n";
    if (has(VertexLit)) d += "#define VERTEX_LIT\n";
    if (has(TwoSided)) d += "#define TWO_SIDED\n";
    d += "#define FOG_MODE " + std::to_string(fogMode) + "\n";
    return d;
}

MeshVariants::MeshVariants() = default;
MeshVariants::~MeshVariants() = default;

MeshVariants::Variant& MeshVariants::get(MeshFeatures f) {
    const uint32_t key = f.key();
    for (Variant& e : entries_)
        if (e.key == key) return e;
    auto program = std::make_unique<ShaderProgram>();
    if (program->build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, f.defines())) {
        program->use();
        program->set("uMainTex", 0);
        program->set("uBumpMap", 1);
    } else {
        Log::errorf("Mesh program for features {:#x} failed to build; what uses it is not drawn", key);
        program.reset();
    }
    entries_.push_back({key, std::move(program), 0});
    return entries_.back();
}

size_t MeshVariants::built() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(),
                                [](const Variant& e) { return e.program != nullptr; }));
}

// Built ahead, the first shot's smoke or the first animal to come into view doesn't build one in the
// middle of play: a hitch, and the compiler's memory on top of everything the level holds.
bool MeshVariants::prepare(const RenderWorld& world, int fogMode) {
    if (preparedWorld_ == world.id() && preparedFog_ == fogMode) return false;
    preparedWorld_ = world.id();
    preparedFog_ = fogMode;
    const uint64_t before = ShaderProgram::compiles();
    const Material& grey = DrawQueue::fallbackMaterial();
    for (const MeshRenderer* r : world.meshRenderers())
        for (const Mesh* mesh : {r->mesh.get(), r->lodMesh.get()}) {
            if (!mesh) continue;
            if (r->materials.empty()) get(MeshFeatures::of(grey, fogMode, false, mesh->faceted()));
            for (const auto& m : r->materials)
                get(MeshFeatures::of(m ? *m : grey, fogMode, false, mesh->faceted()));
        }
    for (const ParticleSystem* p : world.particleSystems()) // the default dots bring their own picture
        get(MeshFeatures::of(DrawQueue::materialOf(*p), fogMode, !p->material));
    for (const LineRenderer* l : world.lines())
        get(MeshFeatures::of(DrawQueue::materialOf(*l), fogMode));
    for (const auto& m : world.expected())
        get(MeshFeatures::of(*m, fogMode));
    return ShaderProgram::compiles() != before;
}

void MeshVariants::clear() {
    entries_.clear();
    preparedWorld_ = 0; // built again, ahead as before
}

void MeshVariants::abandon() {
    for (Variant& e : entries_)
        if (e.program) e.program->abandon();
    entries_.clear();
    preparedWorld_ = 0;
}

} // namespace eng
