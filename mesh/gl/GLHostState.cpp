/*
 * Captures and restores the GL state the device changes. This covers the program, vertex array and
 * array buffer bindings, and the 2D texture on unit 0 along with the active unit. It also covers
 * culling, depth, colour mask, blending, scissor and clear values. Save reads all of this from the
 * current context, and Restore writes every field back to the current context.
 */
#include "GLHostState.h"

#include <epoxy/gl.h>

namespace rozo::mesh::gl {
namespace {

int integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

HostState HostState::Save() {
    HostState s;
    s.program = integer(GL_CURRENT_PROGRAM);
    s.vertexArray = integer(GL_VERTEX_ARRAY_BINDING);
    s.arrayBuffer = integer(GL_ARRAY_BUFFER_BINDING);
    s.activeTexture = integer(GL_ACTIVE_TEXTURE);
    // The device draws with unit 0 only.
    glActiveTexture(GL_TEXTURE0);
    s.texture2DOnUnit0 = integer(GL_TEXTURE_BINDING_2D);
    glActiveTexture(static_cast<GLenum>(s.activeTexture));
    s.cullFace = glIsEnabled(GL_CULL_FACE);
    s.cullFaceMode = integer(GL_CULL_FACE_MODE);
    s.frontFace = integer(GL_FRONT_FACE);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.depthFunc = integer(GL_DEPTH_FUNC);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    // GLboolean results are read into locals and then stored as bool fields.
    s.depthMask = depthMask;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    for (int i = 0; i < 4; ++i)
        s.colorMask[i] = colorMask[i];
    s.blend = glIsEnabled(GL_BLEND);
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColor);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
    return s;
}

void HostState::Restore() const {
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    // Unit 0's texture is restored first and the host's active unit last, so both end as they
    // were.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture2DOnUnit0));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    enable(GL_CULL_FACE, cullFace);
    glCullFace(static_cast<GLenum>(cullFaceMode));
    glFrontFace(static_cast<GLenum>(frontFace));
    enable(GL_DEPTH_TEST, depthTest);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glDepthMask(depthMask ? GL_TRUE : GL_FALSE);
    // Restored explicitly because the device's own settings turn alpha writes off.
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    enable(GL_BLEND, blend);
    enable(GL_SCISSOR_TEST, scissorTest);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClearDepth(clearDepth);
}

} // namespace rozo::mesh::gl
