/*
 * Draws Direct3D 7 style triangle fans and line lists and strips of lit vertices through OpenGL
 * 3.3. It gathers them into one batch that is drawn with a single glDrawArrays. The world
 * transform is applied on the CPU as each vertex is gathered. The batch is drawn first when the
 * primitive kind, texture, view, projection, culling or depth changes, or when it fills up.
 * BeginScene saves the host's GL state, builds the GL objects in the first context it sees and
 * applies the settings. EndScene draws what remains and restores the host's state. Any call made
 * in another context fails with GLERR_NOCONTEXT.
 */
#include "GLDevice.h"

#include "CameraMatrices.h"
#include "CurrentContext.h"
#include "DirectX7.h"
#include "GLErrors.h"
#include "GLHostState.h"
#include "GLProgram.h"
#include "GLStatus.h"
#include "GLTexture.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace rozo::mesh {
namespace {

// A batch is drawn once it holds this many vertices, which bounds its memory (about 28 MiB).
constexpr std::size_t kMaxBatchVertices = std::size_t(1) << 20;

D3DMATRIX identity() {
    D3DMATRIX m;
    DirectX7().IdentityMatrix(m);
    return m;
}

// Whether the bound draw framebuffer has a depth buffer.
bool targetHasDepth() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    // The default framebuffer (binding 0) names its depth buffer GL_DEPTH, whereas framebuffer
    // objects use GL_DEPTH_ATTACHMENT.
    const GLenum attachment = framebuffer ? GL_DEPTH_ATTACHMENT : GL_DEPTH;
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_NONE) return false;
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    // An attachment with zero depth bits counts as having no depth buffer.
    return bits > 0;
}

} // namespace

GLDevice::GLDevice()
    : host_(std::make_unique<gl::HostState>()), world_(identity()), view_(identity()),
      projection_(identity()) {}

GLDevice::~GLDevice() {
    // The objects can be deleted only while the context that made them is current; otherwise
    // nothing is deleted.
    if (context_ && gl::CurrentContext() == context_) deleteObjects();
}

void GLDevice::deleteObjects() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    // GL ignores a name of 0, so this also undoes a partial build.
    for (Program& p : programs_) {
        glDeleteProgram(p.name);
        p = Program{};
    }
    vertexArray_ = buffer_ = 0;
}

HRESULT GLDevice::makeObjects() {
    // epoxy reports the version as major x 10 + minor, so 33 means 3.3. GL ES and older desktop GL
    // are rejected.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) return GLERR_UNSUPPORTED;
    gl::DrainErrors();
    for (int textured = 0; textured < 2; ++textured) {
        const gl::Program program = gl::BuildProgram(textured);
        // Index 0 holds the untextured program and index 1 the textured one. Marking both stale
        // makes the first flush upload the view-projection matrix.
        programs_[textured] = {program.name, program.viewProjection, true};
    }
    if (!programs_[0].name || !programs_[1].name) {
        deleteObjects();
        return GLERR_UNSUPPORTED;
    }

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    // The attribute layout below is stored in the vertex array together with buffer_, so a scene
    // only needs to rebind these two.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(gl::kPositionAttribute);
    // Four floats are used because gather also stores the transformed w.
    glVertexAttribPointer(gl::kPositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(gl::kColorAttribute);
    glVertexAttribPointer(gl::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(gl::kTexCoordAttribute);
    glVertexAttribPointer(gl::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, tu)));

    if (const HRESULT status = gl::ErrorStatus(); status < 0) {
        deleteObjects();
        return status;
    }
    return D3D_OK;
}

HRESULT GLDevice::BeginScene() {
    if (inScene_) return GLERR_SCENESTATE;
    const void* context = gl::CurrentContext();
    // Fails when no context is current, or when the current one is not the context the objects
    // were made in.
    if (!context || (context_ && context != context_)) return GLERR_NOCONTEXT;
    gl::DrainErrors();
    // Everything the scene changes goes back to the host's at EndScene, or now on failure.
    *host_ = gl::HostState::Save();
    if (!context_) {
        if (const HRESULT status = makeObjects(); status < 0) {
            host_->Restore();
            return status;
        }
        context_ = context;
    }
    // Read before applySettings, which uses it for Depth::Auto.
    targetHasDepth_ = targetHasDepth();
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    applySettings();
    if (const HRESULT status = gl::ErrorStatus(); status < 0) {
        host_->Restore();
        return status;
    }
    current_ = -1; // the host may have used another program since

    batch_.clear();
    inScene_ = true;
    return D3D_OK;
}

HRESULT GLDevice::EndScene() {
    if (!inScene_) return GLERR_SCENESTATE;
    // The batch is drawn before inScene_ is cleared, because flush does nothing outside a scene.
    // The host's state is restored even if the draw failed.
    const HRESULT status = flush();
    inScene_ = false;
    host_->Restore();
    return status;
}

HRESULT GLDevice::SetTransform(std::int32_t type, const D3DMATRIX& matrix) {
    if (type == D3DTRANSFORMSTATE_WORLD) {
        // Applied to each vertex as it is gathered, so it does not break the batch.
        world_ = matrix;
        // Comparing with identity lets gather skip the matrix product.
        worldIsIdentity_ = matrix == identity();
        return D3D_OK;
    }
    if (type != D3DTRANSFORMSTATE_VIEW && type != D3DTRANSFORMSTATE_PROJECTION)
        return GLERR_INVALIDARG;
    D3DMATRIX& target = type == D3DTRANSFORMSTATE_VIEW ? view_ : projection_;
    if (target == matrix) return D3D_OK;
    // Gathered vertices are drawn with the old matrix first. The new matrix is stored even if that
    // draw fails, and the failure status is returned.
    const HRESULT status = flush();
    target = matrix;
    programs_[0].stale = programs_[1].stale = true;
    return status;
}

HRESULT GLDevice::SetTexture(std::int32_t stage, DirectDrawSurface7* surface) {
    if (stage != 0) return GLERR_INVALIDARG;
    std::shared_ptr<GLTexture> texture;
    if (surface) {
        // Only textures from this GL backend can be bound; any other surface is an invalid
        // argument.
        auto* glTexture = dynamic_cast<GLTexture*>(surface);
        if (!glTexture) return GLERR_INVALIDARG;
        // Shared ownership keeps the bound texture alive even if its caller drops it.
        texture = glTexture->shared_from_this();
    }
    if (texture == texture_) return D3D_OK;
    const HRESULT status = flush();
    texture_ = std::move(texture);
    return status;
}

HRESULT GLDevice::DrawPrimitive(std::int32_t primitiveType, std::int32_t vertexFormat,
                                const D3DLVERTEX* vertices, std::int32_t count, std::int32_t) {
    if (!inScene_) return GLERR_SCENESTATE;
    // A null vertex pointer is accepted only together with a count of 0.
    if (vertexFormat != D3DFVF_LVERTEX || count < 0 || (count > 0 && !vertices))
        return GLERR_INVALIDARG;
    Kind kind;
    switch (primitiveType) {
    case D3DPT_TRIANGLEFAN:
        kind = Kind::Triangles;
        break;
    case D3DPT_LINELIST:
    case D3DPT_LINESTRIP:
        kind = Kind::Lines;
        break;
    default:
        return GLERR_INVALIDARG;
    }
    if (kind != batchKind_)
        if (const HRESULT status = flush(); status < 0) return status;
    batchKind_ = kind;

    const std::size_t n = static_cast<std::size_t>(count);
    // Fans and strips are split into separate primitives. Five vertices give 3 triangles as a fan,
    // namely (0,1,2), (0,2,3) and (0,3,4). They give 2 lines as a list, with the fifth vertex
    // unused, and 4 segments as a strip.
    const std::size_t primitives = primitiveType == D3DPT_TRIANGLEFAN ? (n >= 3 ? n - 2 : 0)
                                   : primitiveType == D3DPT_LINELIST  ? n / 2
                                                                      : (n >= 2 ? n - 1 : 0);
    for (std::size_t p = 0; p < primitives; ++p) {
        // A full batch is drawn between primitives: one huge call costs bounded memory.
        if (batch_.size() + 3 > kMaxBatchVertices)
            if (const HRESULT status = flush(); status < 0) return status;
        switch (primitiveType) {
        case D3DPT_TRIANGLEFAN:
            gather(vertices[0]);
            gather(vertices[p + 1]);
            gather(vertices[p + 2]);
            break;
        case D3DPT_LINELIST:
            gather(vertices[2 * p]);
            gather(vertices[2 * p + 1]);
            break;
        default: // line strip
            gather(vertices[p]);
            gather(vertices[p + 1]);
            break;
        }
    }
    return D3D_OK;
}

void GLDevice::gather(const D3DLVERTEX& v) {
    if (worldIsIdentity_) {
        batch_.push_back({v.x, v.y, v.z, 1, v.color, v.tu, v.tv});
        return;
    }
    const D3DMATRIX& m = world_;
    // The row vector is multiplied by the matrix, and the fourth column gives w. Under a
    // translation matrix, for example, x becomes x + _41 and w stays 1.
    batch_.push_back({v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41,
                      v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42,
                      v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43,
                      v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44, v.color, v.tu, v.tv});
}

HRESULT GLDevice::flush() {
    // Nothing is drawn outside a scene, because the host's state is in place then.
    if (!inScene_ || batch_.empty()) return D3D_OK;
    const int wanted = texture_ ? 1 : 0;
    Program& program = programs_[wanted];
    // current_ is -1 after BeginScene, so the first flush of each scene binds its program.
    if (current_ != wanted) {
        glUseProgram(program.name);
        current_ = wanted;
    }
    if (program.stale) {
        // Uploaded once per program after each view or projection change, rather than on every
        // draw.
        const D3DMATRIX viewProjection = Multiply(view_, projection_);
        // D3DMATRIX rows become GLSL columns; the shader multiplies the row vector accordingly.
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &viewProjection._11);
        program.stale = false;
    }
    if (texture_) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_->Name());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)),
                 batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(batchKind_ == Kind::Lines ? GL_LINES : GL_TRIANGLES, 0,
                 static_cast<GLsizei>(batch_.size()));
    ++glDraws_;
    batch_.clear();
    // Reports errors from this draw along with any recorded since the last drain.
    return gl::ErrorStatus();
}

void GLDevice::applySettings() {
    if (cull_ == Cull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // GL_CCW makes counter-clockwise faces the front. Cull::CounterClockwise therefore culls
        // GL_FRONT, and any other culling mode culls GL_BACK.
        glCullFace(cull_ == Cull::CounterClockwise ? GL_FRONT : GL_BACK);
    }
    // Depth::Auto tests depth only if the target has a depth buffer. GL_LEQUAL lets a later draw
    // at equal depth replace an earlier one.
    if (depth_ == Depth::On || (depth_ == Depth::Auto && targetHasDepth_)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    // Direct3D 7 has no scissor: draws are clipped to the viewport alone.
    glDisable(GL_SCISSOR_TEST);
    // Alpha writes are off, so drawing leaves the target's alpha unchanged.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GLDevice::SetCulling(Cull cull) {
    // The batch is drawn under the old setting before the change. Outside a scene the new setting
    // takes effect at the next BeginScene.
    flush();
    cull_ = cull;
    if (inScene_) applySettings();
}

void GLDevice::SetDepth(Depth depth) {
    flush();
    depth_ = depth;
    if (inScene_) applySettings();
}

HRESULT GLDevice::Clear() {
    const void* context = gl::CurrentContext();
    if (!context || (context_ && context != context_)) return GLERR_NOCONTEXT;
    if (const HRESULT status = flush(); status < 0) return status;
    gl::DrainErrors();
    // Outside a scene, Clear saves and restores the host's state itself, as BeginScene and
    // EndScene do for a scene.
    if (!inScene_) *host_ = gl::HostState::Save();

    // Like Direct3D's Clear without rectangles: the viewport only, not the whole target.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    // glClear otherwise covers the whole target, and scissoring to the viewport limits it.
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    // clearColor_ holds 0xRRGGBB: 0x336699 gives red 0x33 / 255 = 0.2, green 0.4 and blue 0.6.
    const auto channel = [&](int shift) { return ((clearColor_ >> shift) & 0xFF) / 255.0f; };
    // Write masks also limit glClear, so every channel and depth are enabled first, including the
    // alpha that scenes mask off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(channel(16), channel(8), channel(0), 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Inside a scene, the device's settings replace the scissor and the masks changed above.
    if (inScene_)
        applySettings();
    else
        host_->Restore();
    return gl::ErrorStatus();
}

} // namespace rozo::mesh
