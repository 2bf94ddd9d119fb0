#pragma once
// The GPU copies of meshes and textures, made on first use, refreshed when their version
// changes and dropped when they go unused for a while. Needs the GL context to stay current.

#include <cstdint>
#include <unordered_map>

namespace engine {

class Mesh;
class Texture;

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    /// Bone indices and weights of a skinned mesh (0 for a rigid one).
    unsigned skinBuffer = 0;
    int indexCount = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

struct GpuTexture {
    unsigned texture = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// The mesh's buffers, uploaded if new or changed.
    const GpuMesh& Get(const Mesh& mesh);
    /// The texture's GL name, uploaded if new or changed; nullptr gives a white pixel.
    unsigned Get(const Texture* texture);

    /// Counts frames and drops what was not used for `kKeepFrames` frames.
    void EndFrame();

    static constexpr std::uint64_t kKeepFrames = 300;

private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    unsigned white_ = 0;
    std::uint64_t frame_ = 1;
};

} // namespace engine
