#pragma once
// Which GL context is current on this thread, without calling GL: calling GL with no context is
// undefined, and a device must turn that case into a failure status instead.

namespace rozo::mesh::gl {

// An identity of the current EGL or GLX context, or null when none is current. Only the window
// system libraries already loaded into the process are asked; none is loaded by this call.
const void* CurrentContext();

} // namespace rozo::mesh::gl
