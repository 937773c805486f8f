#include "GLErrors.h"

#include "GLStatus.h"

#include <epoxy/gl.h>

namespace rozo::mesh::gl {

// GL keeps one flag per kind of error, so a handful of reads empties it; the bound stops a
// broken driver that reports an error forever.
constexpr int kMaxErrorReads = 16;

void DrainErrors() {
    for (int i = 0; i < kMaxErrorReads && glGetError() != GL_NO_ERROR; ++i) {
    }
}

HRESULT ErrorStatus() {
    HRESULT status = D3D_OK;
    for (int i = 0; i < kMaxErrorReads; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (error == GL_OUT_OF_MEMORY)
            status = GLERR_OUTOFMEMORY;
        else if (status == D3D_OK)
            status = GLERR_FAILED;
    }
    return status;
}

} // namespace rozo::mesh::gl
