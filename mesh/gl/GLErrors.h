#pragma once
// GL error handling shared by the device and its textures. Internal to the GL device.

#include "D3D7.h"

namespace rozo::mesh::gl {

// Reads and forgets the errors GL has recorded so far (a host's among them), so that the next
// check sees only the device's own.
void DrainErrors();

// The status of the errors GL recorded since the last drain: D3D_OK for none,
// GLERR_OUTOFMEMORY when memory ran out, GLERR_FAILED for any other error.
HRESULT ErrorStatus();

} // namespace rozo::mesh::gl
