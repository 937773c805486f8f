#pragma once
/// @file
/// A Direct3DDevice7 that draws with OpenGL (3.3 or later, core or compatibility) into whatever
/// framebuffer is bound, within whatever viewport is set, in the GL context current when it is
/// called. It gives what the mesh library sends Direct3D 7's fixed-function meaning:
///
/// - Vertices are pre-lit D3DLVERTEX records (format D3DFVF_LVERTEX only): no lighting. The
///   diffuse colour is 0xAARRGGBB and is shaded smoothly across a primitive. The specular colour
///   is ignored, as with Direct3D's default of specular highlights off (the library sets it to
///   white on every vertex, which would otherwise wash everything out). (tu, tv) = (0, 0) is the
///   top-left corner of the texture image; coordinates outside 0 to 1 wrap; texels are point
///   sampled.
/// - Texture stage 0 modulates the texture by the diffuse colour; with no texture the diffuse
///   colour alone is drawn.
/// - The target counts as one without alpha, like Direct3D's usual X8R8G8B8 back buffer:
///   nothing is blended, the alpha the target holds is not written by draws, and Clear makes it
///   opaque. (The library's vertices carry alpha 0.)
/// - Points are row vectors: p is drawn at p x World x View x Projection, each starting as the
///   identity. The library sets World (D3DTRANSFORMSTATE_WORLD); the host sets View and
///   Projection (CameraMatrices.h). Depth after the projection runs from 0 (near) to 1 (far), as
///   in Direct3D; the device maps it onto GL's range.
/// - Primitive types D3DPT_LINELIST, D3DPT_LINESTRIP and D3DPT_TRIANGLEFAN. A count that makes
///   no whole primitive draws nothing; the odd last vertex of a line list is ignored; flags are
///   hints and ignored.
/// - Pixel centres, fill and line rules are GL's (Direct3D 7 puts pixel centres half a pixel
///   elsewhere; nothing in the library depends on it).
///
/// Host settings, with Direct3D's defaults: culling of counter-clockwise faces (as seen on the
/// screen); the depth test (less or equal, writing depth) on when the bound framebuffer has a
/// depth buffer; a black clear colour. Clear fills colour and depth within the viewport.
///
/// Consecutive draws are gathered into one GL draw: the world matrix is applied to each vertex
/// as it is gathered, and the batch is drawn when the texture, View, Projection, a setting or the
/// kind of primitive (lines or triangles) changes, and at EndScene. A mesh of any size under one
/// texture thus costs one GL draw.
///
/// Failures return a negative status (GLStatus.h) and change nothing: a draw outside a scene, a
/// second BeginScene, EndScene outside a scene, another primitive type or vertex format, a
/// texture stage other than 0, a surface that is not a GLTexture, no current context, a GL
/// error. A failed BeginScene leaves the device outside a scene; a failed EndScene (a GL error
/// while drawing the last batch) still ends the scene.
///
/// The device makes its GL objects at the first BeginScene, in the context current then, and
/// must be used with that context only; destroy it with that context current to free them.
///
/// It is a guest in the host's context. BeginScene saves the state a scene changes and EndScene
/// puts it back: the bound program, vertex array and array buffer, the active texture unit and
/// the 2D texture bound on unit 0, culling (on/off, face, winding), the depth test, its function
/// and write mask, the colour mask, blending, the scissor test and box, and the clear colour and
/// depth. Clear outside a scene leaves them as it found them too. Within a scene the device
/// draws with its own settings (no blending, no scissor) and the host's viewport and draw
/// framebuffer; the host must not change GL state between BeginScene and EndScene.

#include "Direct3DDevice7.h"
#include "GLStatus.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rozo::mesh {

class GLTexture;
namespace gl {
struct HostState;
}

class GLDevice : public Direct3DDevice7 {
  public:
    /// Which faces are not drawn, by their winding on the screen.
    enum class Cull { None, Clockwise, CounterClockwise };
    /// Whether draws test and write depth; Auto when the bound framebuffer has a depth buffer.
    enum class Depth { Auto, On, Off };

    GLDevice();
    ~GLDevice() override;
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetTransform(std::int32_t type, const D3DMATRIX& matrix) override;
    HRESULT SetTexture(std::int32_t stage, DirectDrawSurface7* surface) override;
    HRESULT DrawPrimitive(std::int32_t primitiveType, std::int32_t vertexFormat,
                          const D3DLVERTEX* vertices, std::int32_t count,
                          std::int32_t flags) override;

    /// Host settings; each applies to the draws that follow.
    void SetCulling(Cull cull);
    Cull Culling() const { return cull_; }
    void SetDepth(Depth depth);
    Depth DepthMode() const { return depth_; }
    void SetClearColor(D3DCOLOR color) { clearColor_ = color; }
    D3DCOLOR ClearColor() const { return clearColor_; }

    /// Fills the current viewport of the bound framebuffer (only the viewport, as Direct3D 7's
    /// Clear without rectangles) with the clear colour, alpha opaque, and the far depth. Allowed
    /// inside and outside a scene.
    HRESULT Clear();

    /// The number of GL draws made since the device was created, for tests and benchmarks.
    std::uint64_t GLDrawCount() const { return glDraws_; }

  private:
    /// One gathered vertex: position after the world matrix, colour, texture coordinates.
    struct BatchVertex {
        float x, y, z, w;
        std::uint32_t color;
        float tu, tv;
    };
    enum class Kind { Lines, Triangles };

    HRESULT makeObjects();
    HRESULT flush();
    void gather(const D3DLVERTEX& v);
    void applySettings();

    /// One of the two programs: untextured (0) and textured (1).
    struct Program {
        unsigned name = 0;
        int viewProjection = -1;
        bool stale = true; // its View x Projection is out of date
    };

    void deleteObjects();

    const void* context_ = nullptr;       // the context the GL objects live in
    std::unique_ptr<gl::HostState> host_; // the host's state, saved while a scene runs
    Program programs_[2];
    int current_ = -1; // the program in use in this scene
    unsigned vertexArray_ = 0, buffer_ = 0;

    bool inScene_ = false;
    D3DMATRIX world_{}, view_{}, projection_{};
    bool worldIsIdentity_ = true;
    std::shared_ptr<GLTexture> texture_; // held while set, as Direct3D holds a set surface
    Cull cull_ = Cull::CounterClockwise;
    Depth depth_ = Depth::Auto;
    bool targetHasDepth_ = false;
    D3DCOLOR clearColor_ = 0;

    Kind batchKind_ = Kind::Triangles;
    std::vector<BatchVertex> batch_;
    std::uint64_t glDraws_ = 0;
};

} // namespace rozo::mesh
