// The OpenGL functions of the canvas, taken from the OpenGL library that SDL loaded.
#include "platform/gl/gl_api.h"

namespace kelvarn {

bool LoadGlFunctions(void* (*lookup)(const char* name)) {
    bool all = true;
#define KELVARN_GL_LOOKUP(name)                             \
    name = reinterpret_cast<decltype(name)>(lookup(#name)); \
    all = all && name != nullptr;
    KELVARN_GL_FUNCTIONS(KELVARN_GL_LOOKUP)
#undef KELVARN_GL_LOOKUP
    return all;
}

}  // namespace kelvarn
