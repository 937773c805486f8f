// The GL device as a guest in a host's context: a host draws into parts of one framebuffer before
// and after a device scene, and finds its GL state and its pixels as it left them.
#include "GlTarget.h"

#include <epoxy/gl.h>

#include <array>
#include <vector>

using namespace rozo::mesh;
using rozo::test::kClear;
using rozo::test::kWhiteRGB;

namespace {

using GuestTest = rozo::test::GlTarget;

constexpr std::uint32_t kHostRed = 0xFF0000, kHostGreen = 0x00FF00;

// A host's own program: a quad over the viewport in a uniform colour.
struct HostQuad {
    GLuint program = 0, vertexArray = 0, buffer = 0;
    GLint colour = -1;

    HostQuad() {
        const char* vs = "#version 330 core\nlayout(location = 0) in vec2 p;\n"
                         "void main() { gl_Position = vec4(p, 0.5, 1); }\n";
        const char* fs = "#version 330 core\nuniform vec4 colour;\nout vec4 c;\n"
                         "void main() { c = colour; }\n";
        program = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        colour = glGetUniformLocation(program, "colour");
        const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glUseProgram(program);
    }
    // Draws with whatever is bound: the host relies on its state being kept.
    void Draw(std::uint32_t rgb) const {
        glUniform4f(colour, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                    (rgb & 0xFF) / 255.0f, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

// The host's state the device must keep, as plain numbers in a fixed order.
std::vector<int> HostState() {
    std::vector<int> s;
    for (GLenum name : {GL_CURRENT_PROGRAM, GL_VERTEX_ARRAY_BINDING, GL_ARRAY_BUFFER_BINDING,
                        GL_ACTIVE_TEXTURE, GL_CULL_FACE_MODE, GL_FRONT_FACE, GL_DEPTH_FUNC}) {
        GLint v = 0;
        glGetIntegerv(name, &v);
        s.push_back(v);
    }
    GLint box[4] = {}, unit0 = 0, active = 0;
    glGetIntegerv(GL_SCISSOR_BOX, box);
    s.insert(s.end(), box, box + 4);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &unit0);
    glActiveTexture(static_cast<GLenum>(active));
    s.push_back(unit0);
    for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST})
        s.push_back(glIsEnabled(cap));
    GLboolean masks[5] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, masks);
    glGetBooleanv(GL_DEPTH_WRITEMASK, masks + 4);
    s.insert(s.end(), masks, masks + 5);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (float c : clear)
        s.push_back(static_cast<int>(c * 255));
    return s;
}

TEST_F(GuestTest, HostKeepsItsStateAndPixelsAroundAClearAndAScene) {
    const auto white = Texture(1, 1, {0xFFFFFF});
    // The host fills the target blue, then sets up its own drawing with settings that differ
    // from the device's everywhere.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const HostQuad host;
    GLuint hostTexture = 0;
    glGenTextures(1, &hostTexture);
    glBindTexture(GL_TEXTURE_2D, hostTexture);
    glActiveTexture(GL_TEXTURE3);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 48, rozo::test::kSide); // the left three quarters
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<int> before = HostState();

    host.Draw(kHostRed); // columns 0 to 47
    // The device gets the right half of the target as its viewport.
    glViewport(32, 0, 32, rozo::test::kSide);
    ASSERT_EQ(device->Clear(), D3D_OK);
    EXPECT_EQ(HostState(), before) << "after a Clear outside a scene";
    ASSERT_EQ(device->SetTexture(0, white.get()), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    const D3DLVERTEX triangle[] = {{-0.6f, -0.6f, 0.5f, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                                   {0, 0.6f, 0.5f, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
                                   {0.6f, -0.6f, 0.5f, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, triangle, 3, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(HostState(), before) << "after a scene";

    // The host draws on with what it had bound, into the left quarter.
    glViewport(0, 0, 16, rozo::test::kSide);
    host.Draw(kHostGreen);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const struct {
        int x, y;
        std::uint32_t expected;
        const char* what;
    } pixels[] = {
        {8, 32, kHostGreen, "host content after the scene"},
        {24, 2, kHostRed, "host content before the scene, outside the viewport"},
        {24, 61, kHostRed, "host content before the scene, outside the viewport"},
        {40, 2, kClear, "the viewport cleared where the host had drawn"},
        {60, 61, kClear, "the whole viewport cleared, past the host's scissor"},
        {48, 32, kWhiteRGB, "the device's triangle"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(target->Pixel(p.x, p.y), p.expected) << p.what << " at " << p.x << ", " << p.y;
    glDeleteTextures(1, &hostTexture);
}

TEST_F(GuestTest, HostClearAfterTheDeviceWritesAlpha) {
    // The device draws without alpha; a host that clears afterwards must still reach alpha.
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Clear(), D3D_OK);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t rgba[4] = {9, 9, 9, 9};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[3], 0) << "alpha cleared by the host";
}

} // namespace
