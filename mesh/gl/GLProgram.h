#pragma once
// The shader program of the GL device: Direct3D 7's fixed-function pipeline for pre-lit
// vertices with one texture stage. Internal to the GL device.

namespace rozo::mesh::gl {

inline constexpr unsigned kPositionAttribute = 0; // vec4, after the world matrix
inline constexpr unsigned kColorAttribute = 1;    // the D3DCOLOR's bytes, normalised
inline constexpr unsigned kTexCoordAttribute = 2; // (tu, tv)

struct Program {
    unsigned name = 0;       // 0 when the program did not build
    int viewProjection = -1; // uniform: View x Projection, a D3DMATRIX as stored
};

// Builds the program in the current context (GL 3.3 or later): with `textured` the stage's
// texture on unit 0 modulated by the diffuse colour, otherwise the diffuse colour alone (a
// separate program, so that untextured fragments cost no texture lookup). Leaves it in use.
Program BuildProgram(bool textured);

} // namespace rozo::mesh::gl
