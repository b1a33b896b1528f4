/*
 * Creates, copies and frees the OpenGL framebuffers that pictures are drawn into. Both make calls
 * free what the target held, allocate new storage, attach it to a framebuffer and ask the driver
 * whether the result is complete. On success they leave that framebuffer bound, so the caller must
 * bind whatever it draws to next. The blits copy colour alone, never depth.
 */
#include "engine/render/RenderTarget.h"

#include "engine/core/Log.h"

#include <GLES3/gl3.h>

namespace eng {

long RenderTarget::bytes() const {
    if (!fbo) return 0;
    // For example, 1280 x 720 at 4 samples is 14,745,600 bytes a layer, and twice that with depth.
    const long perLayer = long(w) * long(h) * 4L * long(samples);
    return perLayer * ((color || colorBuffer ? 1 : 0) + (depth ? 1 : 0));
}

// The reset to defaults zeroes the names, so a second call deletes nothing.
void RenderTarget::destroy() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    *this = {};
}

bool RenderTarget::makeMultisampled(int width, int height, int sampleCount) {
    destroy();
    w = width;
    h = height;
    samples = sampleCount;
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        // Logged before destroy(), which resets the size and sample count the message prints.
        Log::warningf("{}x multisampling unavailable at {} x {}; drawing without it", samples, w, h);
        destroy();
    }
    return ok;
}

bool RenderTarget::make(int width, int height, bool withDepth) {
    destroy();
    w = width;
    h = height;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with just level 0 allocated, the texture would
    // be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Unlike makeMultisampled, a failure here keeps the objects, so a non-zero fbo doesn't prove
    // the target is usable.
    if (!ok) Log::errorf("Framebuffer {} x {} is incomplete", w, h);
    return ok;
}

void RenderTarget::blitTo(const RenderTarget& from, int fromX, int fromY, const RenderTarget& to, int toX,
                          int toY, int w, int h) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    // The end corners are exclusive. An enabled scissor test still cuts what is written.
    glBlitFramebuffer(fromX, fromY, fromX + w, fromY + h, toX, toY, toX + w, toY + h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void RenderTarget::blit(const RenderTarget& from, const RenderTarget& to, int x, int y, int w, int h) {
    blitTo(from, x, y, to, x, y, w, h);
}

bool RenderTarget::windowHasDepth() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stays 0 if the query fails, which then counts as no depth buffer.
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &bits);
    return bits >= 16;
}

} // namespace eng
