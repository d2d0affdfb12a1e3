// Exit status, number parsing and output writing for the kelvarn tool.
#include "tools/kelvarn/tool_common.h"

#include <cstdio>

namespace kelvarn::tool {

int& ExitStatus() {
    static int status = 0;
    return status;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "kelvarn: %s\n", message.c_str());
    ExitStatus() = 1;
}

std::optional<int64_t> ParseNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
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

bool WriteOutput(const std::string& path, const void* data, size_t size) {
    bool toStdout = path.empty() || path == "-";
    std::FILE* f = toStdout ? stdout : std::fopen(path.c_str(), "wb");
    if (!f) {
        Fail("cannot write " + path);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = (toStdout ? std::fflush(f) : std::fclose(f)) == 0 && ok;
    if (!ok) Fail("cannot write " + (toStdout ? std::string("standard output") : path));
    return ok;
}

}  // namespace kelvarn::tool
