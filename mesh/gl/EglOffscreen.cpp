/*
 * Creates an OpenGL 3.3 core context on Mesa's surfaceless EGL platform. With no window surface,
 * it renders into a framebuffer object built from a colour renderbuffer and an optional depth
 * renderbuffer. Create returns null and fills error on any failure; once the object exists, each
 * failing return destroys it, and its destructor frees what was made so far. MakeCurrent must
 * precede drawing or reading. Pixels and Pixel read the colour buffer back as 0xRRGGBB values,
 * with row 0 at the top.
 */
#include "EglOffscreen.h"

#include <epoxy/gl.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

namespace rozo::mesh {
namespace {

std::string eglError(const char* what) {
    char code[16];
    // eglGetError reports the latest error on this thread; it is shown as a hexadecimal code.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed with EGL error " + code;
}

// Appended only to the failures that a missing driver would cause.
const char* const kDriverHint =
    " (no GL driver: the Debian packages libegl-mesa0 and libgl1-mesa-dri provide one)";

} // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::Create(int width, int height, bool depth,
                                                   std::string& error) {
    error.clear();
    // Fetched at run time as an extension entry point; without it no surfaceless display can be
    // requested.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = std::string("EGL offers no eglGetPlatformDisplayEXT") + kDriverHint;
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = eglError("eglGetPlatformDisplayEXT(surfaceless)") + kDriverHint;
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = eglError("eglInitialize") + kDriverHint;
        return nullptr;
    }
    // Made before the remaining steps so that each later failing return destroys it, and its
    // destructor releases the context and the GL objects made so far.
    std::unique_ptr<EglOffscreen> result(new EglOffscreen);
    result->display_ = display;
    result->width_ = width;
    result->height_ = height;

    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = eglError("eglBindAPI(OpenGL)");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    // With EGL_NO_CONFIG_KHR and no surface, the context can draw only into framebuffer objects,
    // which are made below.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = eglError("eglCreateContext(OpenGL 3.3 core)") + kDriverHint;
        return nullptr;
    }
    result->context_ = context;
    // GL objects belong to the current context, so the context must be current before any
    // framebuffer call.
    if (!result->MakeCurrent()) {
        error = eglError("eglMakeCurrent");
        return nullptr;
    }

    glGenFramebuffers(1, &result->framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, result->framebuffer_);
    glGenRenderbuffers(1, &result->color_);
    glBindRenderbuffer(GL_RENDERBUFFER, result->color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              result->color_);
    if (depth) {
        glGenRenderbuffers(1, &result->depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, result->depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  result->depth_);
    }
    // Checked once after all attachments, so a failure in any of them is caught here.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the " + std::to_string(width) + " x " + std::to_string(height) +
                " framebuffer is not complete";
        return nullptr;
    }
    glViewport(0, 0, width, height);
    return result;
}

EglOffscreen::~EglOffscreen() {
    // GL names can only be deleted while their context is current. A depth_ of 0, left when no
    // depth buffer was made, is ignored by glDeleteRenderbuffers.
    if (context_ && MakeCurrent()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    if (display_) {
        // Unbinds first so that the context is no longer current on this thread when it is
        // destroyed.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        // The display stays initialised: EGL hands every caller the same one, and terminating it
        // would end the contexts of any other offscreen target.
    }
}

bool EglOffscreen::MakeCurrent() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
    // Rebinding on every MakeCurrent sends draws to the offscreen target even if the binding
    // changed meanwhile. During Create, framebuffer_ is still 0, so nothing is bound.
    if (framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void EglOffscreen::Release() {
    // Leaves no context current but keeps this one for a later MakeCurrent.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint32_t> EglOffscreen::Pixels() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows are packed without padding, so the width x height x 4 byte buffer matches exactly what
    // glReadPixels writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
    // GL's rows start at the bottom.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p =
                &rgba[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
            pixels[static_cast<std::size_t>(y) * width_ + x] =
                std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        }
    return pixels;
}

std::uint32_t EglOffscreen::Pixel(int x, int y) {
    std::uint8_t p[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // y counts from the top, so it is flipped as in Pixels. p starts zeroed, so a read that writes
    // nothing returns 0.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

std::string EglOffscreen::Renderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString returns null on failure, and an empty name is returned in that case.
    return name ? reinterpret_cast<const char*>(name) : "";
}

} // namespace rozo::mesh
