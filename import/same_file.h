// Whether two paths name one file, through hard and symbolic links alike (same_file_posix.cpp,
// same_file_win32.cpp).
#pragma once

#include <string>

namespace kelvarn {

// True when both paths exist and lead to the same file (same device and file number; on
// Windows the same volume and file index).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace kelvarn
