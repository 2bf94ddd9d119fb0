/*
 * Keeps GPU copies of meshes and textures, looked up by the asset's id and uploaded again when its
 * version differs from the one recorded. Each lookup stamps the entry with the current frame
 * number, and the end of a frame advances that number and now and then deletes entries that have
 * gone unused. Assets do not report their destruction, so ageing is what frees their copies. All
 * of it, construction and destruction included, needs the OpenGL context to be current.
 */
#include "engine/render/gl/GpuCache.h"

#include "engine/render/gl/Gl.h"

#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

void Upload(GpuMesh& gpu, const Mesh& mesh) {
    // The names are made once and kept, so a later version refills the same objects.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // Must be bound first: the vertex array records the index buffer binding and the attribute
    // setup that follow.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // Replaces the whole store, so the vertex count may change between versions.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Each attribute pointer remembers the array buffer bound at the time of the call. Locations 0
    // to 4 must match the vertex shader's inputs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    if (mesh.skinned()) {
        if (!gpu.skinBuffer) glGenBuffers(1, &gpu.skinBuffer);
        // Bound before the pointers below so that they read the skin data, not the vertices.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.skinBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.skin().size() * sizeof(SkinInfluence)), mesh.skin().data(),
                     GL_STATIC_DRAW);
        const auto skinStride = static_cast<GLsizei>(sizeof(SkinInfluence));
        glEnableVertexAttribArray(3);
        // The integer form hands joint indices to the shader as whole numbers instead of
        // converting them to float.
        glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, skinStride, reinterpret_cast<const void*>(offsetof(SkinInfluence, joints)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, skinStride, reinterpret_cast<const void*>(offsetof(SkinInfluence, weights)));
    } else {
        // A mesh may have been skinned in an earlier version; the arrays set up then must not be
        // read any more.
        glDisableVertexAttribArray(3);
        glDisableVertexAttribArray(4);
    }
    // Unbinding keeps later index buffer binds from changing this vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices().size());
    gpu.version = mesh.version();
}

void Upload(GpuTexture& gpu, const Texture& texture) {
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // Rows are stored without padding, so none may be assumed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.format() == Texture::Format::Alpha8) {
        // Coverage pages draw as white with the stored coverage as alpha. They go up as RGBA, not
        // as one channel swizzled: WebGL 2 has no texture swizzle.
        std::vector<std::uint8_t> rgba(texture.pixels().size() * 4, 255);
        // A coverage of 128 becomes 255, 255, 255, 128.
        for (std::size_t i = 0; i < texture.pixels().size(); ++i) rgba[i * 4 + 3] = texture.pixels()[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
    }
    // `smooth` and `repeat` are read only during an upload, so changing them alone does not affect
    // an existing copy.
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // No mipmaps are uploaded, and the default minifying filter expects them; the texture would be
    // incomplete without this call.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture.version();
}

} // namespace

// Makes the single white pixel that Get returns for a null or empty texture, so callers have a
// valid name to bind.
GpuCache::GpuCache() {
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
    for (auto& [id, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
        // Meshes without skin data may hold 0 here, which OpenGL ignores.
        glDeleteBuffers(1, &gpu.skinBuffer);
    }
    for (auto& [id, gpu] : textures_) glDeleteTextures(1, &gpu.texture);
    glDeleteTextures(1, &white_);
}

const GpuMesh& GpuCache::Get(const Mesh& mesh) {
    // Adds an entry when the id is new. Do not keep the returned reference across frames, because
    // EndFrame may erase the entry.
    GpuMesh& gpu = meshes_[mesh.id()];
    if (gpu.version != mesh.version()) Upload(gpu, mesh);
    gpu.lastUsed = frame_;
    return gpu;
}

unsigned GpuCache::Get(const Texture* texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) return white_;
    GpuTexture& gpu = textures_[texture->id()];
    // An upload leaves the texture bound on the active unit, while a hit binds nothing, so the
    // caller must bind the returned name itself.
    if (gpu.version != texture->version()) Upload(gpu, *texture);
    gpu.lastUsed = frame_;
    return gpu.texture;
}

void GpuCache::EndFrame() {
    ++frame_;
    // Sweeping only every kKeepFrames frames keeps the usual frame cheap. If the constant were
    // 100, an entry last used in frame 99 would go at frame 200, and one last used in frame 100 at
    // frame 300.
    if (frame_ % kKeepFrames != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &it->second.vertexArray);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            glDeleteBuffers(1, &it->second.skinBuffer);
            // Erasing returns the next entry, so the iterator is advanced only in the other
            // branch. An asset used again after this is simply uploaded anew.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // The white pixel is kept outside this map, so the sweep cannot remove it.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
