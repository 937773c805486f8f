#pragma once
// The part of a host's GL state the device changes, saved so that it can be put back as it
// was. Internal to the GL device.

namespace rozo::mesh::gl {

struct HostState {
    int program = 0;
    int vertexArray = 0;
    int arrayBuffer = 0;
    int activeTexture = 0;
    int texture2DOnUnit0 = 0;
    bool cullFace = false;
    int cullFaceMode = 0;
    int frontFace = 0;
    bool depthTest = false;
    int depthFunc = 0;
    bool depthMask = true;
    bool colorMask[4] = {true, true, true, true};
    bool blend = false;
    bool scissorTest = false;
    int scissorBox[4] = {};
    float clearColor[4] = {};
    double clearDepth = 1;

    // Reads the state from the current context.
    static HostState Save();
    // Sets the current context's state back to this.
    void Restore() const;
};

} // namespace rozo::mesh::gl
