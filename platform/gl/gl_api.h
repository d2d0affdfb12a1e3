// The OpenGL 1.1 header of the system, with the few later names the canvas uses. Windows'
// header stops at OpenGL 1.1 and wants two macros of windows.h, given here so that
// windows.h (whose DrawText macro would rename the canvas's method) stays out.
#pragma once

#ifdef _WIN32
#ifndef APIENTRY
#define APIENTRY __stdcall
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#endif
#endif
#include <GL/gl.h>

#ifndef _WIN32
// On Linux the programs link no OpenGL library: SDL loads the system's OpenGL when a
// window with an OpenGL context opens, and LoadGlFunctions then takes the functions below
// from it. Each is a pointer of namespace kelvarn that hides the header's function of the
// same name, so the code calls it as it would the function.
// clang-format off
#define KELVARN_GL_FUNCTIONS(X) \
    X(glAlphaFunc) \
    X(glBindTexture) \
    X(glClear) \
    X(glClearColor) \
    X(glClearDepth) \
    X(glColorPointer) \
    X(glDeleteTextures) \
    X(glDepthFunc) \
    X(glDepthMask) \
    X(glDisable) \
    X(glDrawArrays) \
    X(glEnable) \
    X(glEnableClientState) \
    X(glFinish) \
    X(glGenTextures) \
    X(glGetError) \
    X(glGetIntegerv) \
    X(glGetString) \
    X(glLoadIdentity) \
    X(glMatrixMode) \
    X(glOrtho) \
    X(glPixelStorei) \
    X(glReadBuffer) \
    X(glReadPixels) \
    X(glScissor) \
    X(glShadeModel) \
    X(glTexCoordPointer) \
    X(glTexEnvi) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glVertexPointer) \
    X(glViewport)
// clang-format on
namespace kelvarn {
#define KELVARN_GL_POINTER(name) inline decltype(&::name) name = nullptr;
KELVARN_GL_FUNCTIONS(KELVARN_GL_POINTER)
#undef KELVARN_GL_POINTER
// Takes every function of the list from lookup (SDL_GL_GetProcAddress, with a context
// current); false when one is missing.
bool LoadGlFunctions(void* (*lookup)(const char* name));
}  // namespace kelvarn
#endif

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
