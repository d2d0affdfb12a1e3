// The number of files (descriptors, handles) the test process holds open, for the checks
// that readers close what they open. One way per system (open_files_posix.cpp,
// open_files_win32.cpp).
#pragma once

namespace kelvarn {

long OpenFileCount();

}  // namespace kelvarn
