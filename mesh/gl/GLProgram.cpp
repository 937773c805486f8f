#include "GLProgram.h"

#include <epoxy/gl.h>

namespace rozo::mesh::gl {
namespace {

// The D3DMATRIX uploads as it is stored, so GLSL sees its rows as columns and `m * p` gives the
// row vector p x M. Direct3D's clip depth runs from 0 to w; GL's from -w to w.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texCoord;
uniform mat4 viewProjection;
out vec4 diffuse;
out vec2 uv;
void main() {
    vec4 clip = viewProjection * position;
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
    diffuse = color.zyxw; // D3DCOLOR bytes in memory: blue, green, red, alpha
    uv = texCoord;
}
)";

// Stage 0: texture modulated by the diffuse colour.
const char* const kTexturedShader = R"(#version 330 core
in vec4 diffuse;
in vec2 uv;
uniform sampler2D stage0;
out vec4 fragColor;
void main() {
    fragColor = diffuse * texture(stage0, uv);
}
)";

// Stage 0 without a texture: the diffuse colour.
const char* const kUntexturedShader = R"(#version 330 core
in vec4 diffuse;
out vec4 fragColor;
void main() {
    fragColor = diffuse;
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    glDeleteShader(shader);
    return 0;
}

} // namespace

Program BuildProgram(bool textured) {
    Program result;
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, textured ? kTexturedShader : kUntexturedShader);
    if (vertex && fragment) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            result.name = program;
            result.viewProjection = glGetUniformLocation(program, "viewProjection");
            glUseProgram(program);
            if (textured) glUniform1i(glGetUniformLocation(program, "stage0"), 0);
        } else {
            glDeleteProgram(program);
        }
    }
    // Attached shaders live on with the program; free ones go now.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return result;
}

} // namespace rozo::mesh::gl
