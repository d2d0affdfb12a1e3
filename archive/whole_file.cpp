// Whole files read through their handle: the known length at once, then until the end.
#include "archive/whole_file.h"

#include <algorithm>
#include <climits>

namespace kelvarn {

namespace {

// The pieces read after the length known at the start, while the file still gives bytes.
constexpr size_t kEndPiece = 4096;

}  // namespace

std::optional<std::vector<uint8_t>> ReadToEnd(FileHandle& file, size_t limit) {
    const int64_t length = file.Length();
    const size_t known =
        length > 0 ? static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(length), limit))
                   : 0;
    std::vector<uint8_t> bytes;
    // Room for the end check as well, so that the last read grows nothing.
    bytes.reserve(known + std::min(kEndPiece, limit - known));
    for (;;) {
        const size_t at = bytes.size();
        if (at >= limit) return bytes;
        // The rest of the known length, then pieces that grow with what a growing file adds.
        const size_t piece = at < known ? known - at : std::max(kEndPiece, (at - known) / 2);
        const size_t count = std::min({piece, limit - at, static_cast<size_t>(INT_MAX)});
        bytes.resize(at + count);
        const int n =
            file.ReadAt(bytes.data() + at, static_cast<int>(count), static_cast<int64_t>(at));
        if (n < 0) return std::nullopt;
        bytes.resize(at + static_cast<size_t>(n));
        if (n == 0) return bytes;
    }
}

}  // namespace kelvarn
