// Temporary file names from the process id and random bits, the file made new through
// CreateNewFile, and the sweep of left-behind ones through std::filesystem.
#include "platform/temporary_files.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>

#include "archive/text.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace kelvarn {

namespace {

constexpr int kTries = 100;
constexpr size_t kRandomDigits = 16;
constexpr std::string_view kSuffix = ".tmp";

// Fills from the last digit backwards, four bits a step, so the width stays 16 whatever the value:
// 0x2f gives fourteen zeros and then "2f". IsTemporaryFileName relies on that fixed width.
std::string Hex(uint64_t value) {
    std::string digits(kRandomDigits, '0');
    for (size_t i = kRandomDigits; i-- > 0; value >>= 4) digits[i] = "0123456789abcdef"[value & 15];
    return digits;
}

bool AllOf(std::string_view text, std::string_view characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

}  // namespace

int CreateTemporaryFile(const std::string& final, std::string& temporary, int& fd) {
    const size_t start = FileNameStart(final);
    const std::string stem = final.substr(0, start) + "." + final.substr(start) + "." +
                             std::to_string(CurrentProcessId()) + ".";
    std::random_device random;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // The cast comes before the shift because random() yields an unsigned int, too narrow to
        // shift by 32 where it has 32 bits.
        temporary = stem + Hex(uint64_t(random()) << 32 | random()) + std::string(kSuffix);
        const int failure = CreateNewFile(temporary, fd);
        // Only a name already taken is worth new random bits; success (0) and every other failure
        // end the loop at once.
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

bool IsTemporaryFileName(std::string_view fileName, std::string_view finalName) {
    // "." FINAL "." PID "." RANDOM ".tmp", read from the end.
    if (fileName.size() < 1 + kSuffix.size() || fileName.front() != '.' ||
        fileName.substr(fileName.size() - kSuffix.size()) != kSuffix)
        return false;
    // The size check above keeps this length from wrapping: ".tmp" alone, 4 characters, is already
    // refused.
    std::string_view rest = fileName.substr(1, fileName.size() - 1 - kSuffix.size());
    const size_t randomDot = rest.rfind('.');
    if (randomDot == std::string_view::npos || rest.size() - randomDot - 1 != kRandomDigits ||
        !AllOf(rest.substr(randomDot + 1), "0123456789abcdef"))
        return false;
    rest = rest.substr(0, randomDot);
    // Searching from the end lets the final name hold dots itself: "index.json.4711" splits into
    // "index.json" and "4711".
    const size_t pidDot = rest.rfind('.');
    if (pidDot == std::string_view::npos || pidDot == 0 ||
        !AllOf(rest.substr(pidDot + 1), "0123456789"))
        return false;
    return finalName.empty() || rest.substr(0, pidDot) == finalName;
}

void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view finalName) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto oldest = fs::file_time_type::clock::now() - kStaleTemporaryAge;
    // A folder that cannot be opened sets error, so the loop body never runs; a failed increment
    // ends the sweep the same way.
    for (fs::directory_iterator
             it(FileSystemPath(TextFromBytes(folder.empty() ? "." : folder)), error),
         end;
         !error && it != end; it.increment(error)) {
        const std::string name = BytesFromText(TextFromFileSystemPath(it->path().filename()));
        if (!IsTemporaryFileName(name, finalName)) continue;
        std::error_code look;
        // symlink_status looks at the link itself, so a link to a regular file is skipped.
        if (!fs::is_regular_file(it->symlink_status(look)) || look) continue;
        const fs::file_time_type written = fs::last_write_time(it->path(), look);
        // The look test must come first: on failure last_write_time returns the smallest time,
        // which would pass as older than the cutoff.
        if (!look && written < oldest) fs::remove(it->path(), look);
    }
}

}  // namespace kelvarn
