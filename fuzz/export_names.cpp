// Fuzzes the file names the export makes of entry names: the input is a list of names,
// each ended by a zero byte, claimed in one folder. Every stem must be a single safe
// path part (no separator, no leading '.', not ".." nor empty, ASCII letters, digits,
// '-', '_' and '.', at most kMaxSafeStemLength characters plus its "-N" suffix), and no
// two stems of the folder may be equal with the letters a-z folded to capitals.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "export/safe_names.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Folded(std::string stem) {
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return stem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    SafeNameSet folder;
    folder.Reserve("index");
    std::set<std::string> seen{"INDEX"};
    std::string name;
    for (size_t i = 0; i <= size && seen.size() < 4096; ++i) {
        if (i < size && data[i] != 0) {
            name.push_back(static_cast<char>(data[i]));
            continue;
        }
        const std::string stem = folder.Claim(TextFromBytes(name));
        name.clear();
        Check(!stem.empty() && stem.size() <= kMaxSafeStemLength + 8);
        Check(stem[0] != '.' && stem != "..");
        for (char c : stem) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
            Check(plain);
        }
        Check(seen.insert(Folded(stem)).second);
        Check(SafeFileStem(TextFromBytes(stem)).size() <= kMaxSafeStemLength);
    }
    return 0;
}
