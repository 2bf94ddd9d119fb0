#pragma once
// Geometry rebuilt every frame (lines, particles, the interface): one vertex array whose
// buffers grow to the largest frame seen and are then refilled in place.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace engine {

/// One float attribute of the vertex layout.
struct StreamAttribute {
    unsigned location;
    int components;
    std::size_t offset;
};

class StreamBuffer {
public:
    StreamBuffer(std::size_t vertexSize, std::initializer_list<StreamAttribute> attributes);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    /// Replaces the contents and leaves the vertex array bound for drawing.
    void Upload(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);

private:
    std::size_t vertexSize_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;  // bytes
    std::size_t indexCapacity_ = 0;   // bytes
};

} // namespace engine
