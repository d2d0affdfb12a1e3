// Skips a test in the web build (tests run as WebAssembly under Node) where it checks a
// service of the native process that the module does not have; the reason is printed.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define SKIP_IN_WEB_BUILD(reason) GTEST_SKIP() << (reason)
#else
#define SKIP_IN_WEB_BUILD(reason) (void)0
#endif
