#include "CurrentContext.h"

#include <dlfcn.h>

namespace rozo::mesh::gl {
namespace {

using GetCurrent = void* (*)();

// The function `symbol` of the first of `libraries` that is already loaded, or null.
GetCurrent loadedFunction(const char* const* libraries, const char* symbol) {
    for (const char* const* name = libraries; *name; ++name)
        if (void* handle = ::dlopen(*name, RTLD_LAZY | RTLD_NOLOAD)) {
            void* f = ::dlsym(handle, symbol);
            ::dlclose(handle); // drops only the reference RTLD_NOLOAD took
            if (f) return reinterpret_cast<GetCurrent>(f);
        }
    return nullptr;
}

} // namespace

const void* CurrentContext() {
    // Looked up on each call while missing: a host may load the library after the first call.
    static GetCurrent egl = nullptr;
    static GetCurrent glx = nullptr;
    static const char* const eglLibraries[] = {"libEGL.so.1", "libEGL.so", nullptr};
    static const char* const glxLibraries[] = {"libGLX.so.0", "libGL.so.1", "libGL.so", nullptr};
    if (!egl) egl = loadedFunction(eglLibraries, "eglGetCurrentContext");
    if (egl)
        if (const void* context = egl()) return context;
    if (!glx) glx = loadedFunction(glxLibraries, "glXGetCurrentContext");
    if (glx)
        if (const void* context = glx()) return context;
    return nullptr;
}

} // namespace rozo::mesh::gl
