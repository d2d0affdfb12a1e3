// Writes the damaged archives of the viewer's headless tests (viewer_archives.h) into a
// folder, one NAME.DAT each, for the real-window tests that feed them to the viewer
// program (under Wine too).
// Usage: make_damaged_archives FOLDER
#include <cstdio>
#include <functional>
#include <string>

#include "tests/app/viewer_archives.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_damaged_archives FOLDER\n");
        return 2;
    }
    namespace damaged = kelvarn::viewertest::damaged;
    const struct {
        const char* name;
        std::function<kelvarn::testkit::Bytes()> make;
    } archives[] = {
        {"CutInsideTheFirstLevel", damaged::CutInsideTheFirstLevel},
        {"CutInsideALaterLevel", damaged::CutInsideALaterLevel},
        {"TruncatedAfterAnIntactLevel", damaged::TruncatedAfterAnIntactLevel},
        {"TileSetCutShort", damaged::TileSetCutShort},
        {"OverLongFirstLevel", damaged::OverLongFirstLevel},
        {"OverLongLaterLevel", damaged::OverLongLaterLevel},
        {"EmptyFirstLevel", damaged::EmptyFirstLevel},
        {"GarbageInACompressedLaterLevel", damaged::GarbageInACompressedLaterLevel},
        {"WrongSpriteFlagInALaterLevel", damaged::WrongSpriteFlagInALaterLevel},
    };
    for (const auto& archive : archives) {
        const std::string path = std::string(argv[1]) + "/" + archive.name + ".DAT";
        if (!kelvarn::testkit::ArchiveWriter().AddRaw(archive.make()).WriteFile(path)) {
            std::fprintf(stderr, "make_damaged_archives: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
