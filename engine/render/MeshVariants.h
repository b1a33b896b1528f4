#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Material;
class RenderWorld;
class ShaderProgram;

/// What of the mesh program a material uses. Each set is compiled as a program of its own, so a pixel
/// runs only the code its material needs.
struct MeshFeatures {
    enum Bit : uint32_t {
        AlphaTest = 1,
        Lit = 2,
        Bump = 4,
        VertexColors = 8,
        Textured = 16,
        VertexLit = 32, // lit per corner: a faceted mesh without a bump map
        TwoSided = 64,  // per-corner light for both faces (a material that shows back faces)
    };
    uint32_t bits = 0;
    int fogMode = 0; // 0 none, 1 linear, 2 exp, 3 exp2

    /// The features `m` draws with under a scene fog of `sceneFogMode` (0 when the scene has none);
    /// `textureGiven` when the draw brings its own main texture, `faceted` for a mesh whose triangles each
    /// have one normal (see Mesh::faceted).
    static MeshFeatures of(const Material& m, int sceneFogMode, bool textureGiven = false,
                           bool faceted = false);
    bool has(Bit b) const { return (bits & b) != 0; }
    uint32_t key() const { return bits | uint32_t(fogMode) << 8; }
    /// The preprocessor lines that select these features in the program's source.
    std::string defines() const;
};

/// The mesh programs built so far, one per feature set, built on first use.
class MeshVariants {
  public:
    MeshVariants();
    ~MeshVariants();
    MeshVariants(const MeshVariants&) = delete;
    MeshVariants& operator=(const MeshVariants&) = delete;

    struct Variant {
        uint32_t key;
        std::unique_ptr<ShaderProgram> program; // null: it failed to build
        uint64_t stamp = 0; // set by the caller: the per-camera values the program last received (0: none)
    };
    /// The variant for `f`, its program built now if it wasn't (null, logged once, when that fails).
    Variant& get(MeshFeatures f);
    size_t built() const;
    /// Builds, on a world's first call and when its fog changes, the programs of every material its meshes,
    /// particles and lines draw with, in view or not, and of the materials it expects. True when it built
    /// any.
    bool prepare(const RenderWorld& world, int fogMode);
    /// Deletes the programs (with a context current).
    void clear();
    /// Forgets the programs without deleting them (their context is gone).
    void abandon();

  private:
    std::vector<Variant> entries_;
    uint64_t preparedWorld_ = 0; // RenderWorld::id() whose programs were built ahead (0: none)
    int preparedFog_ = -1;       // ... under this fog mode
};

} // namespace eng
