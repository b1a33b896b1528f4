#pragma once
#include <cstdint>

namespace eng {

/// Book-keeping of GL objects across context lifetimes. Every context the renderer makes gets a new
/// generation; ids from an older generation are dead and must be uploaded again, never deleted.
class GpuResources {
  public:
    /// The live context's generation, or 0 when there is none.
    static uint32_t generation() { return generation_; }
    /// A new context is current: returns its generation.
    static uint32_t beginContext();
    /// The context is gone (or about to go): forget what was queued.
    static void endContext();
    /// Queues GL objects for deletion on the next flush, if they belong to the live context.
    static void releaseTexture(uint32_t id, uint32_t generation);
    static void releaseBuffer(uint32_t id, uint32_t generation);
    static void releaseVertexArray(uint32_t id, uint32_t generation);
    /// Deletes what was queued; only with the live context current.
    static void flush();

  private:
    static inline uint32_t generation_ = 0;
    static inline uint32_t lastGeneration_ = 0;
};

/// GL ids of one mesh. Copies start empty so two meshes never share (and double-delete) buffers.
struct GpuMeshIds {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint32_t generation = 0;
    uint64_t revision = 0;
    GpuMeshIds() = default;
    GpuMeshIds(const GpuMeshIds&) {}
    GpuMeshIds& operator=(const GpuMeshIds&) { return *this; }
    ~GpuMeshIds() { release(); }
    bool live() const { return generation != 0 && generation == GpuResources::generation(); }
    void release();
};

} // namespace eng
