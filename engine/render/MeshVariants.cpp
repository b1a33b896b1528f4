#include "engine/render/MeshVariants.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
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

void MeshVariants::clear() { entries_.clear(); }

void MeshVariants::abandon() {
    for (Variant& e : entries_)
        if (e.program) e.program->abandon();
    entries_.clear();
}

} // namespace eng
