/*
 * Keeps a framebuffer together with the textures attached to it. Resize rebuilds the set when size
 * or depth no longer match, and SwapColor exchanges pictures between two targets. These calls
 * change the framebuffer binding, so callers bind their own target afterwards.
 */
#include "engine/render/gl/RenderTarget.h"

#include "engine/render/gl/Gl.h"

#include <utility>

namespace engine {
namespace {

/// A clamped texture of `width` x `height` attached to the bound framebuffer; returns its name.
GLuint AttachTexture(GLenum attachment, GLint internalFormat, GLenum format, GLenum type, GLint filter, int width,
                     int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Acts on whichever framebuffer is bound, so Resize binds its own first.
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    return texture;
}

} // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    // Zeroed names make a second Release do nothing, as when the destructor follows a Resize.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Resize(int width, int height, bool withDepth) {
    if (framebuffer_ && width == width_ && height == height_ && (depth_ != 0) == withDepth) return true;
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

    color_ = AttachTexture(GL_COLOR_ATTACHMENT0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, width, height);
    if (withDepth)
        depth_ = AttachTexture(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST,
                               width, height);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The window's framebuffer is left bound, not this target's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void RenderTarget::SwapColor(RenderTarget& other) {
    // Width and height are not traded, which is why both targets must have the same size.
    std::swap(color_, other.color_);
    for (RenderTarget* target : {this, &other}) {
        // A framebuffer refers to its texture by name, so exchanging the members is not enough:
        // both have to be attached again.
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color_, 0);
    }
}

} // namespace engine
