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

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
