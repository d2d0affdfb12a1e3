// Unique temporary folders: a random suffix, and create_directory refuses a name that
// exists, so two tests never share one.
#include "tools/testkit/temp_folder.h"

#include <cstdlib>
#include <random>
#include <system_error>

namespace kelvarn::testkit {

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::random_device seed;
    // Two draws fill the low and high halves of the 64-bit seed.
    std::mt19937_64 random(seed() ^ (uint64_t(seed()) << 32));
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        // sizeof counts the terminating null, so the 1 taken off keeps the index within the 36
        // characters.
        for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        const std::filesystem::path folder = base / name;
        // False means either a name already taken or an error; both lead to another random name,
        // until 100 tries are used up.
        if (std::filesystem::create_directory(folder, ec)) return folder;
    }
    return {};
}

TempFolder::TempFolder(const std::string& prefix) : path_(MakeTempFolder(prefix)) {
    // Ending here means the destructor never runs with an empty path.
    if (path_.empty()) std::abort();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kelvarn::testkit
