// Whether two paths name one file, through hard and symbolic links alike.
#pragma once

#include <string>

namespace kelvarn {

// True when both paths exist and lead to the same file (same device and file number).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace kelvarn
