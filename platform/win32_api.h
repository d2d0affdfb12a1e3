// windows.h for the files of platform/ and its Win32 backend that call Windows, without
// the macros that clash with the program's names (min, max, DrawText).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef DrawText
