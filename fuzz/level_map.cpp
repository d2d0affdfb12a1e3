// Fuzz target for the level loader: an archive around five fuzzed entry bodies (map info,
// background plane, foreground plane, actor list, sprite name list), loaded with
// LoadLevelMap; the size rules of the map are checked on every result.
#include "level/level_map.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"

namespace {

using kelvarn::testkit::Bytes;

// Input layout, repeated five times: u16 little-endian length, then that many bytes (cut
// to what is left). An empty body leaves its entry out.
Bytes NextBody(const uint8_t*& data, size_t& size) {
    size_t length = 0;
    if (size >= 2) {
        length = data[0] | size_t{data[1]} << 8;
        data += 2;
        size -= 2;
    } else {
        data += size;
        size = 0;
    }
    if (length > size) length = size;
    Bytes body(data, data + length);
    data += length;
    size -= length;
    return body;
}

// The lvlfile field of a map info body (bytes 93 to 123, up to the first zero), empty
// when the body does not hold it whole: the name the loader looks the sprite names up by.
std::string LvlFile(const Bytes& info) {
    std::string name;
    if (info.size() < 124) return name;
    for (size_t i = 93; i < 124 && info[i] != 0; ++i) name.push_back(static_cast<char>(info[i]));
    return name;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelvarn::RecordingMessageBox messages;

    const Bytes info = NextBody(data, size);
    const Bytes background = NextBody(data, size);
    const Bytes foreground = NextBody(data, size);
    const Bytes actors = NextBody(data, size);
    const Bytes names = NextBody(data, size);

    kelvarn::testkit::ArchiveWriter writer;
    const std::pair<uint16_t, const Bytes*> entries[] = {
        {0, &info}, {1, &background}, {2, &foreground}, {7, &actors}};
    for (const auto& [type, body] : entries)
        if (!body->empty()) writer.Add(type, "LEVEL", *body);
    if (!names.empty()) writer.Add(6, LvlFile(info), names);

    kelvarn::QuarlMapPtr map = kelvarn::LoadLevelMap(writer.ToStream(), u"LEVEL", messages);
    Check(!map == info.empty());
    if (!map) return 0;
    const size_t cells = size_t{map->Width} * map->Height;
    for (const auto& plane : map->Planes) Check(plane.size() == (background.empty() ? 0 : cells));
    Check(map->Actors.size() <= (actors.size() < 2 ? 0 : (actors.size() - 2) / 44));
    Check(map->SpriteList.size() == names.size() / 31);
    Check(messages.shown.size() <= 4);
    return 0;
}
