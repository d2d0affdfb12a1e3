// windows.h for the Win32 backend: the core's form of it (platform/win32_api.h), which
// the backend's files include through this name.
#pragma once

#include "platform/win32_api.h"
