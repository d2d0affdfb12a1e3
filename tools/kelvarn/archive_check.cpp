/*
 * Tests the levels of an archive against the archive's own directory and planes and collects what
 * it finds as lines of text. CheckArchive reads the directory into a catalogue, opens an index on
 * the same archive, and runs a LevelCheck for each picked level. These objects share the
 * catalogue, the index and one findings vector by reference, so findings pile up in level order.
 * Within a level, Run loads the map first, since the later checks read it, and their call order
 * fixes the order of the findings.
 */
#include "tools/kelvarn/archive_check.h"

#include <optional>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "archive/dat_index.h"
#include "archive/warning_capture.h"
#include "level/level_cell.h"
#include "scene/level_loading.h"
#include "tiled/export_catalogue.h"

namespace kelvarn::tool {

namespace {

// Bytes ahead of the cells in each plane entry. Background cells take two bytes and foreground
// cells one, so a 64 x 32 level needs 8 + 4096 = 4104 bytes and 2 + 2048 = 2050 bytes.
constexpr int kBackgroundHead = 8;  // width, height, six flag bytes
constexpr int kForegroundHead = 2;  // two flag bytes

// Cells of one plane that share a finding. The first* fields mean something only once count is
// above 0.
struct CellGroup {
    int count = 0;
    int firstX = 0, firstY = 0;
    int firstValue = 0;
};

class LevelCheck {
public:
    // Keeps references to entries, catalogue and findings, which must outlive the object; the
    // level name is copied.
    LevelCheck(const DatIndex& entries, const ExportCatalogue& catalogue, const Text& level,
               std::vector<CheckFinding>& findings)
        : entries_(entries), catalogue_(catalogue), level_(level), findings_(findings) {}

    void Run();

private:
    void Add(const std::string& kind, const std::string& message) {
        findings_.push_back({level_, kind, message});
    }
    void TileSets(const TQuarlMap& map);
    void PlaneSizes(const TQuarlMap& map);
    void Cells(const LoadedLevel& loaded);
    void Actors(const TQuarlMap& map);

    const DatIndex& entries_;
    const ExportCatalogue& catalogue_;
    const Text level_;
    std::vector<CheckFinding>& findings_;
};

// Looks each named set up by type and name key together, so a set of the right name stored under
// another type still counts as missing.
void LevelCheck::TileSets(const TQuarlMap& map) {
    const struct {
        DatType type;
        const Text* name;
        const char* what;
    } sets[] = {{DatType::BackgroundTiles, &map.bgtile, "background"},
                {DatType::ForegroundTiles, &map.fgtile, "foreground"},
                {DatType::BonusTiles, &map.bonustile, "bonus"}};
    for (const auto& set : sets) {
        if (set.name->empty()) continue;  // a set the level does not name: see its cells
        if (!catalogue_.tilesets.count({TypeCode(set.type), DatEntryKey(*set.name)}))
            Add("missing-tileset",
                std::string("the ") + set.what + " tile set " + DisplayUtf8(*set.name) + " (type " +
                    std::to_string(TypeCode(set.type)) + ") is not in the archive");
    }
}

// Compares the stored entries' sizes, not the loaded map's cells, with Width x Height. The match
// must be exact: a plane that is too long is reported as well as one that is too short. A plane
// that is absent gives missing-entry and skips its size test.
void LevelCheck::PlaneSizes(const TQuarlMap& map) {
    const int cells = map.Width * map.Height;
    const MemoryStreamPtr bg = entries_.Open(level_, TypeCode(DatType::BackgroundPlane));
    const MemoryStreamPtr fg = entries_.Open(level_, TypeCode(DatType::ForegroundPlane));
    if (!bg) Add("missing-entry", "the level has no background plane (type 1)");
    if (!fg) Add("missing-entry", "the level has no foreground plane (type 2)");
    const std::string size = std::to_string(map.Width) + " x " + std::to_string(map.Height);
    if (bg && bg->Size() != kBackgroundHead + 2 * cells)
        Add("plane-size", "the background plane holds " + std::to_string(bg->Size()) +
                              " bytes; its " + size + " cells need " +
                              std::to_string(kBackgroundHead + 2 * cells));
    if (fg && fg->Size() != kForegroundHead + cells)
        Add("plane-size", "the foreground plane holds " + std::to_string(fg->Size()) +
                              " bytes; the background's " + size + " cells need " +
                              std::to_string(kForegroundHead + cells));
}

// Sorts the cells that cannot be drawn into three groups in one pass and turns each group that is
// not empty into one finding afterwards.
void LevelCheck::Cells(const LoadedLevel& loaded) {
    const TQuarlMap& map = *loaded.map;
    CellGroup outside[2], bonusless;
    const char* plane[2] = {"background", "foreground"};
    for (int p = 0; p < 2; ++p)
        for (size_t i = 0; i < map.Planes[p].size(); ++i) {
            const uint16_t value = map.Planes[p][i];
            const Cell cell = p == 0 ? Cell::Background(value) : Cell::Foreground(value);
            // Two levels of null: image stays null when the cell draws from none of the three
            // sets, while *image is null when the set it needs was not loaded. The latter is not
            // reported here, as TileSets covers named sets that are missing.
            const ImagePtr* image = nullptr;
            if (cell.set == CellSet::Background) image = &loaded.bgTiles;
            if (cell.set == CellSet::Foreground) image = &loaded.fgTiles;
            if (cell.set == CellSet::Bonus) image = &loaded.bonusTiles;
            if (!image) continue;
            CellGroup* group = nullptr;
            // Tested first, so a bonus cell in a level that names no bonus set lands here whatever
            // loaded.bonusTiles holds, and in one group only.
            if (cell.set == CellSet::Bonus && map.bonustile.empty())
                group = &bonusless;
            else if (*image && !(*image)->HasFrame(cell.frame))
                group = &outside[p];
            if (!group) continue;
            // The old count is 0 just for the first cell, which fixes the position. Cells run row
            // by row: index 130 in a map 64 wide is column 2, row 2.
            if (group->count++ == 0) {
                group->firstX = static_cast<int>(i % map.Width);
                group->firstY = static_cast<int>(i / map.Width);
                group->firstValue = value;
            }
        }
    auto where = [](const CellGroup& group) {
        return (group.count == 1 ? "1 cell" : std::to_string(group.count) + " cells") +
               ", the first at (" + std::to_string(group.firstX) + ", " +
               std::to_string(group.firstY) + ") with value " + std::to_string(group.firstValue);
    };
    for (int p = 0; p < 2; ++p)
        if (outside[p].count)
            Add("frame-outside-set", std::string(plane[p]) + " plane: " + where(outside[p]) +
                                         " shows a frame outside its tile set");
    if (bonusless.count)
        Add("bonus-cell-without-set",
            "foreground plane: " + where(bonusless) +
                " is below 128 (a bonus tile), but the level names no bonus tile set");
}

// The two tests are independent, so one actor can give two findings.
void LevelCheck::Actors(const TQuarlMap& map) {
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        const QuarlActorPtr& actor = map.Actors[i];
        // Empty slots are skipped but still counted, so the number in a message is the actor's
        // index in map.Actors.
        if (!actor) continue;
        const std::string who = "actor " + std::to_string(i) + " (type " +
                                std::to_string(actor->ActorType) + ", sprite " +
                                DisplayUtf8(actor->SpriteFile) + ")";
        // An actor without a sprite name is allowed; only a name that the archive lacks is a
        // finding.
        if (!actor->SpriteFile.empty() &&
            !catalogue_.spriteIndex.count(DatEntryKey(actor->SpriteFile)))
            Add("missing-sprite", who + ": no sprite of that name (type 64) in the archive");
        // Positions are in pixels, 16 to a cell: a map 64 cells wide spans 0 to 1023, so PosX 1024
        // is already outside.
        if (actor->PosX >= map.Width * 16 || actor->PosY >= map.Height * 16)
            Add("actor-outside-map", who + " at (" + std::to_string(actor->PosX) + ", " +
                                         std::to_string(actor->PosY) + ") lies outside the " +
                                         std::to_string(map.Width * 16) + " x " +
                                         std::to_string(map.Height * 16) + " pixels of the map");
    }
}

// Warnings raised while loading go to a local list that is not read, so they do not show up among
// the findings.
void LevelCheck::Run() {
    Warnings warnings;
    WarningCollector collector(warnings);
    const LoadedLevel loaded =
        LoadLevel(entries_, level_, nullptr, 0, collector, MapDamage::Unloadable);
    // The checks below dereference the map, so a level without one gets this single finding.
    if (!loaded.map) {
        Add("level-unreadable", "the level's map cannot be loaded");
        return;
    }
    TileSets(*loaded.map);
    PlaneSizes(*loaded.map);
    Cells(loaded);
    Actors(*loaded.map);
}

}  // namespace

std::vector<CheckFinding> CheckArchive(const StreamSource& archive,
                                       const std::vector<Text>& levels) {
    // 255 asks for entries of every type.
    const ExportCatalogue catalogue = CatalogueOf(ReadDatDirectory(archive, 255));
    const DatIndex entries(archive);
    std::vector<CheckFinding> findings;
    // Walking the catalogue rather than the request keeps archive order and checks a level asked
    // for twice just once. A requested name that matches no level adds no finding, so callers must
    // resolve names beforehand.
    for (const CatalogueEntry& level : catalogue.levels) {
        bool picked = levels.empty();
        for (const Text& name : levels)
            picked = picked || DatEntryKey(name) == DatEntryKey(level.name);
        if (picked) LevelCheck(entries, catalogue, level.name, findings).Run();
    }
    return findings;
}

}  // namespace kelvarn::tool
