#pragma once
#include "engine/core/MathUtil.h"

#include <vector>

namespace eng {

class Mesh;

/// How a noise terrain is shaped and coloured.
struct HeightFieldSettings {
    float sizeX = 200.f, sizeZ = 200.f; // metres, centred on the origin
    int cells = 64;                     // quads along each side
    float height = 20.f;                // metres from the lowest to the highest possible point
    float noiseScale = 0.015f;          // noise cycles per metre of the first octave
    int octaves = 4;
    float persistence = 0.5f; // amplitude kept from one octave to the next
    Vec2 noiseOffset{0};      // shifts the noise to get another terrain
    Vec4 lowColor{0.36f, 0.50f, 0.24f, 1.f};
    Vec4 highColor{0.62f, 0.64f, 0.45f, 1.f};
    Vec4 slopeColor{0.45f, 0.42f, 0.38f, 1.f}; // steep faces turn rocky
};

/// A grid of heights over the XZ plane, centred on the origin, with look-ups between the samples.
class HeightField {
  public:
    HeightField() = default;
    /// Heights from layered noise (eng::math::perlin). Bad sizes are logged and replaced by safe ones.
    static HeightField fromNoise(const HeightFieldSettings& settings);

    int cells() const { return cells_; }
    float sizeX() const { return sizeX_; }
    float sizeZ() const { return sizeZ_; }
    /// The sample at grid corner (i, j), each 0..cells.
    float sample(int i, int j) const;
    /// Height under a local XZ point, interpolated over the triangle it lies in; edges clamp.
    float heightAt(float x, float z) const;
    /// The faceted, vertex-coloured mesh of this field. Its arrays may be released once the GPU holds
    /// them: they are built again from a copy of this field (see Mesh::setSource).
    /// It is cut into square chunks, each a cell of the mesh (Mesh::cells), so a camera draws only the
    /// chunks it sees.
    Mesh toMesh() const;
    /// The same ground at half detail, chunk for chunk (the same cells), with every chunk's border kept at
    /// full detail so chunks of either mesh meet without gaps: the far terrain (MeshRenderer::lodMesh).
    Mesh toCoarseMesh() const;
    /// Grid cells along a chunk's side.
    int chunkCells() const;
    const HeightFieldSettings& settings() const { return settings_; }

  private:
    Mesh buildMesh(bool coarse) const;
    HeightFieldSettings settings_;
    int cells_ = 0;
    float sizeX_ = 0, sizeZ_ = 0;
    std::vector<float> heights_; // (cells + 1)^2, row-major by j
};

} // namespace eng
