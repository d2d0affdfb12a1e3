// The OpenGL 1.1 header of the system, with the few later names the canvas uses. Windows'
// header needs windows.h first and stops at OpenGL 1.1.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
