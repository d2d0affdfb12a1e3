// The level reference: a level name first, else a 0-based index.
#include "archive/level_reference.h"

#include "archive/dat_entry.h"

namespace kelvarn {

std::optional<int64_t> ParseNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The length test leaves a bare "0x" in base 10, where the x is refused. The sign is already
    // removed, so "-0x1F" goes through 1 and 1 * 16 + 15 = 31 to -31.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        if (value > (uint64_t(1) << 62)) return std::nullopt;
    }
    int64_t v = static_cast<int64_t>(value);
    return negative ? -v : v;
}

Text EntryNameArgument(const std::string& arg) {
    Text decoded = TextFromUtf8(arg);
    // The decoded text counts only if encoding it again gives exactly the typed bytes.
    return Utf8FromText(decoded) == arg ? decoded : TextFromBytes(arg);
}

LevelReference::LevelReference(const std::string& typed)
    : key_(DatEntryKey(EntryNameArgument(typed))), number_(ParseNumber(typed)) {}

bool LevelReference::Names(const Text& levelName) const {
    return DatEntryKey(levelName) == key_;
}

std::optional<size_t> FindLevel(const LevelReference& reference, const std::vector<Text>& names) {
    // The names need a full pass of their own before any index is tried. For the names "2", "A",
    // "B", typing "2" gives position 0; a single loop testing both could return an index match
    // ahead of a later name.
    for (size_t i = 0; i < names.size(); ++i)
        if (reference.Names(names[i])) return i;
    // A negative number, or one past the last name, equals no i and so ends in nullopt.
    for (size_t i = 0; i < names.size(); ++i)
        if (reference.Indexes(static_cast<int64_t>(i))) return i;
    return std::nullopt;
}

}  // namespace kelvarn
