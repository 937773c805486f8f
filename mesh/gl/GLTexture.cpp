/*
 * Uploads host RGBA pixels into a new GL 2D texture in the current context and wraps it in a
 * GLTexture that remembers that context. Create checks the size against the byte count and GL's
 * maximum, then saves the host's texture binding and unpack state, uploads, and restores that
 * state. A GL error raised during the upload deletes the texture and becomes the negative status.
 * The destructor deletes the texture only while the same context is current.
 */
#include "GLTexture.h"

#include "CurrentContext.h"
#include "GLErrors.h"
#include "GLStatus.h"

#include <epoxy/gl.h>

namespace rozo::mesh {

HRESULT GLTexture::Create(int width, int height, const std::uint8_t* pixels, std::size_t bytes,
                          std::shared_ptr<GLTexture>& surface) {
    surface.reset();
    // The product is taken in 64 bits so it cannot wrap; a 2 x 3 image needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || !pixels ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 != bytes)
        return GLERR_INVALIDARG;
    const void* context = gl::CurrentContext();
    if (!context) return GLERR_NOCONTEXT;

    // Clearing earlier errors first means the later ErrorStatus reflects only this upload.
    gl::DrainErrors();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) return GLERR_INVALIDARG;

    // The host's binding and unpacking state stay as they were.
    GLint oldTexture = 0, oldAlignment = 4, oldRowLength = 0, oldUnpackBuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &oldTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &oldRowLength);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &oldUnpackBuffer);

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // With no unpack buffer bound, glTexImage2D reads `pixels` as a client pointer rather than an
    // offset into a host buffer.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Direct3D's defaults: point sampling, no mipmaps, coordinates wrap around.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // With only level 0 allowed, the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // GL's first row is t = 0: the top row of the image lands at tv = 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);

    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, oldRowLength);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(oldUnpackBuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(oldTexture));

    if (const HRESULT status = gl::ErrorStatus(); status < 0) {
        glDeleteTextures(1, &name);
        return status;
    }
    surface.reset(new GLTexture(width, height, name, context));
    return D3D_OK;
}

GLTexture::~GLTexture() {
    if (name_ && gl::CurrentContext() == context_) glDeleteTextures(1, &name_);
}

} // namespace rozo::mesh
