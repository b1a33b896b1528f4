/*
 * Puts off the deletion of GL objects: a release only queues the id, and flush hands the queues to
 * GL. An id is queued only if its generation is the live one, and starting or ending a context
 * empties the queues, so what flush deletes belongs to the current generation.
 */
#include "engine/render/GpuResources.h"

#include <GLES3/gl3.h>

#include <vector>

namespace eng {

namespace {
std::vector<GLuint> g_textures, g_buffers, g_arrays;
}

uint32_t GpuResources::beginContext() {
    endContext();
    // Counts on from lastGeneration_, which endContext leaves alone, so ids of an ended context
    // don't match the new one.
    generation_ = ++lastGeneration_;
    return generation_;
}

void GpuResources::endContext() {
    generation_ = 0;
    g_textures.clear();
    g_buffers.clear();
    g_arrays.clear();
}

void GpuResources::releaseTexture(uint32_t id, uint32_t gen) {
    if (id && gen && gen == generation_) g_textures.push_back(id);
}
void GpuResources::releaseBuffer(uint32_t id, uint32_t gen) {
    if (id && gen && gen == generation_) g_buffers.push_back(id);
}
void GpuResources::releaseVertexArray(uint32_t id, uint32_t gen) {
    if (id && gen && gen == generation_) g_arrays.push_back(id);
}

void GpuResources::flush() {
    if (!generation_) return;
    if (!g_textures.empty()) glDeleteTextures(GLsizei(g_textures.size()), g_textures.data());
    if (!g_buffers.empty()) glDeleteBuffers(GLsizei(g_buffers.size()), g_buffers.data());
    if (!g_arrays.empty()) glDeleteVertexArrays(GLsizei(g_arrays.size()), g_arrays.data());
    g_textures.clear();
    g_buffers.clear();
    g_arrays.clear();
}

void GpuMeshIds::release() {
    GpuResources::releaseVertexArray(vao, generation);
    GpuResources::releaseBuffer(vbo, generation);
    GpuResources::releaseBuffer(ibo, generation);
    // Zeroed so that a second release, such as the destructor's, queues nothing.
    vao = vbo = ibo = 0;
    generation = 0;
    revision = 0;
}

} // namespace eng
