// Open files of the test process on Linux: the entries of /proc/self/fd.
#include <filesystem>
#include <iterator>

#include "tests/graphics/open_files.h"

namespace kelvarn {

long OpenFileCount() {
    std::filesystem::directory_iterator fds("/proc/self/fd");
    return std::distance(begin(fds), end(fds));
}

}  // namespace kelvarn
