// The scratch folder over mkdtemp.
#include "tools/testkit/scratch_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace kelvarn::testkit {

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvarn-scratch-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so path_ is taken from pattern only
    // afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kelvarn::testkit
