/*
 * Streams per-frame vertices and indices through one vertex array and two buffers. The constructor
 * records the attribute layout and index binding once; each Upload then rebinds, grows a buffer if
 * needed and refills it from offset zero.
 */
#include "engine/render/gl/StreamBuffer.h"

#include "engine/render/gl/Gl.h"

#include <algorithm>

namespace engine {
namespace {
void Fill(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    if (bytes > capacity) {
        // At least doubling keeps reallocations rare: with 100 bytes held, a request for 120
        // allocates 200, and one for 500 allocates 500. The old contents are dropped, which is
        // fine because the caller's data is written next.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
} // namespace

StreamBuffer::StreamBuffer(std::size_t vertexSize, std::initializer_list<StreamAttribute> attributes)
    : vertexSize_(vertexSize) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array remembers this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const StreamAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(vertexSize),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

StreamBuffer::~StreamBuffer() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void StreamBuffer::Upload(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                          std::size_t indexCount) {
    // Must precede the index fill, which writes to whichever index buffer the bound vertex array
    // holds.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    Fill(GL_ARRAY_BUFFER, vertexCapacity_, vertices, vertexCount * vertexSize_);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, indices, indexCount * sizeof(std::uint32_t));
}

} // namespace engine
