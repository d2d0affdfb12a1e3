// The phases of an export: list and load the levels, write the shared graphics, write
// every level's files, write the index.
#include "export/archive_exporter.h"

#include <mutex>
#include <set>

#include "archive/dat_entry.h"
#include "export/export_folder.h"
#include "export/index_json.h"
#include "export/level_json.h"
#include "export/parallel_for.h"
#include "export/shared_graphics.h"
#include "level/level_entries.h"
#include "level/level_map.h"
#include "platform/process.h"
#include "scene/level_picture.h"
#include "tiled/actor_types.h"
#include "tiled/export_catalogue.h"
#include "tiled/level_tiled_map.h"
#include "tiled/tmx_writer.h"

namespace kelvarn {

namespace {

using TilesetKey = std::pair<uint16_t, Text>;  // entry type, lookup key

// One per exported level, in archive order. entry points into catalogue_.levels, so the catalogue
// must stay as it is once SelectLevels has run. LoadMap and then ExportLevel fill the slot, each
// job touching its own index, which is why the fields need no lock.
struct LevelWork {
    const CatalogueEntry* entry = nullptr;
    QuarlMapPtr map;
    Warnings mapWarnings;
    IndexLevel index;
    std::optional<std::string> tmx;  // the map kept in memory (mapsInMemory)
};

// Runs the phases in a fixed order, because each reads what the one before left: the catalogue,
// the chosen levels, their maps, the shared graphics, the level files, the index. Inside a phase
// the jobs run through ParallelFor and write separate, already allocated elements; only failures
// and progress go through lock_.
class Exporter {
public:
    explicit Exporter(const ExportRequest& request)
        : request_(request),
          archive_(TextFromBytes(request.archive)),
          folder_(request.output, request.cancel) {}

    ExportResult Run();

private:
    // Two sources end the work: stop_, raised by Keep after a failure, and the caller's cancel
    // flag. Neither is cleared here, so once a failure is kept every later test sees it.
    bool Stopped() const { return stop_ || (request_.cancel && request_.cancel->load()); }
    void Keep(std::optional<WriteFailure> failure);
    bool ReadCatalogue();
    bool SelectLevels();
    void LoadMap(LevelWork& work);
    void ExportSharedGraphics();
    void ExportLevel(size_t i);
    void Finished(size_t i);
    const ExportedTileset* TilesetOf(uint16_t type, const Text& name) const;
    std::optional<size_t> SpriteIndexOf(const Text& spriteFile) const;

    // Held by reference, so the request has to outlive the exporter; ExportArchive runs the
    // exporter inside its own call.
    const ExportRequest& request_;
    const Text archive_;
    const ExportFolder folder_;
    ExportCatalogue catalogue_;
    std::unique_ptr<SelectedEntries> entries_;  // of the levels exported
    std::vector<LevelWork> levels_;
    // All keys are inserted before the jobs start. The jobs then assign to existing nodes only, so
    // the map's structure doesn't change under them and the pointers TilesetOf returns stay valid.
    std::map<TilesetKey, ExportedTileset> tilesets_;
    // Parallel to catalogue_.sprites. A sprite without an image keeps its slot, because the index
    // is also the number that maps use for the sprite.
    std::vector<ExportedSprite> sprites_;
    bool flagTileset_ = false;
    ExportResult result_;

    std::atomic<bool> stop_{false};
    std::mutex lock_;  // guards result_.error and the reporting below
    // Changed under lock_ even though each level has its own element: vector<bool> packs several
    // flags into one word, so unlocked writes to neighbours would race.
    std::vector<bool> finished_;
    int done_ = 0;
    // The lowest level index whose warnings the listener hasn't been given yet.
    size_t nextReport_ = 0;
};

// Takes the outcome of any write; an empty one changes nothing. The first failure wins: if one job
// can't write its file and another then reports an interruption, the result keeps the write error
// and cancelled stays false.
void Exporter::Keep(std::optional<WriteFailure> failure) {
    if (!failure) return;
    std::lock_guard<std::mutex> hold(lock_);
    if (!result_.error) {
        result_.error = failure->message;
        result_.cancelled = failure->cancelled;
    }
    stop_ = true;
}

// One walk over the headers, which looks at the cancel flag every few thousand headers.
bool Exporter::ReadCatalogue() {
    CatalogueBuilder builder;
    int64_t headers = 0;
    WalkDatDirectory(archive_, 255, [&](const DatHeader& header) {
        // The name is built from its length, not up to a terminator.
        builder.Add(header.type, Text(header.name, header.name + header.nameLength));
        // The flag is looked at on headers 4096, 8192 and so on; for the others the left side is
        // already true. A cancel after the last such header is caught by the test that follows the
        // walk.
        return ++headers % 4096 != 0 || !Stopped();
    });
    catalogue_ = builder.Take();
    if (!Stopped()) return true;
    result_.error = "interrupted";
    result_.cancelled = true;
    return false;
}

// The levels asked for, in archive order; each name picks the first level it finds.
bool Exporter::SelectLevels() {
    // Holds indices, so two spellings with the same DatEntryKey, or a name given twice, export the
    // level once.
    std::set<size_t> picked;
    for (const Text& name : request_.levels) {
        const Text key = DatEntryKey(name);
        size_t i = 0;
        while (i < catalogue_.levels.size() && DatEntryKey(catalogue_.levels[i].name) != key) ++i;
        if (i == catalogue_.levels.size()) {
            // i equals the number of listed levels here. A larger levelCount means the archive has
            // more levels than the catalogue lists, so the message says "among the first" instead
            // of claiming that the archive lacks the name.
            const bool listedOnly = catalogue_.levelCount > static_cast<int64_t>(i);
            result_.error =
                "no level " + Utf8FromText(name) +
                (listedOnly ? " among the first " + std::to_string(i) + " levels of " : " in ") +
                request_.archive;
            return false;
        }
        picked.insert(i);
    }
    for (size_t i = 0; i < catalogue_.levels.size(); ++i) {
        // With no names in the request every listed level is taken; otherwise only those picked.
        // Walking the catalogue, not the request, gives archive order whatever order the names
        // were typed in.
        if (!request_.levels.empty() && !picked.count(i)) continue;
        LevelWork work;
        work.entry = &catalogue_.levels[i];
        work.index.name = work.entry->name;
        levels_.push_back(std::move(work));
    }
    return true;
}

// One walk over the archive for the level's entries; a stream error while reading them
// ends that level only.
void Exporter::LoadMap(LevelWork& work) {
    // ParallelFor is handed stop_ alone, so the caller's cancel flag has to be tested here. A
    // level skipped this way has no map and gets no warning.
    if (Stopped()) return;
    WarningCollector warnings(work.mapWarnings);
    try {
        work.map = LoadLevelMap(*entries_, work.entry->name, warnings);
    } catch (const TStreamException& e) {
        work.mapWarnings.push_back(TextFromBytes(e.what()));
        work.map = nullptr;
    }
    // Reached both by a null map from LoadLevelMap and by a caught stream exception. The null map
    // is what later phases test to pass over the level.
    if (!work.map)
        work.mapWarnings.push_back(u"ERROR: Couldn't load level " + work.entry->name + u"!");
}

// Tile sets in the order the levels first name them, every sprite of the archive, the
// flag digits: one job each, then the sprite tile set that lists the sprites.
void Exporter::ExportSharedGraphics() {
    std::vector<TilesetKey> order;
    for (const LevelWork& work : levels_) {
        if (!work.map) continue;
        const TQuarlMap& map = *work.map;
        for (const TilesetKey& key :
             {TilesetKey{TypeCode(DatType::BackgroundTiles), DatEntryKey(map.bgtile)},
              TilesetKey{TypeCode(DatType::ForegroundTiles), DatEntryKey(map.fgtile)},
              TilesetKey{TypeCode(DatType::BonusTiles), DatEntryKey(map.bonustile)}})
            if (catalogue_.tilesets.count(key) && !tilesets_.count(key)) {
                // Creates the empty element now, so that the jobs can use at() without inserting
                // into the map from several threads.
                tilesets_[key];
                order.push_back(key);
            }
    }
    sprites_.resize(catalogue_.sprites.size());
    // Job numbers run through three ranges. With 3 tile sets and 5 sprites there are 9 jobs: 0 to
    // 2 are tile sets, 3 to 7 are sprites 0 to 4, and 8 is the flag digits.
    const size_t jobs = order.size() + sprites_.size() + 1;
    const ExportFolder* files = request_.mapsInMemory ? nullptr : &folder_;
    ParallelFor(
        jobs, request_.jobs,
        [&](size_t job) {
            std::optional<WriteFailure> failure;
            if (job < order.size()) {
                const TilesetKey& key = order[job];
                tilesets_.at(key) =
                    ExportTileset(archive_, catalogue_.tilesets.at(key), key.first, files, failure);
            } else if (job < order.size() + sprites_.size()) {
                const size_t i = job - order.size();
                sprites_[i] = ExportSprite(archive_, catalogue_.sprites[i], files, failure);
            } else {
                if (files) failure = WriteFlagTileset(request_.flagDigits, folder_);
                // In memory nothing is written and failure stays empty, so the flag tile set
                // counts as present whenever digits were given. Maps then name it just as in a
                // full export.
                flagTileset_ = request_.flagDigits && !failure;
            }
            Keep(std::move(failure));
        },
        stop_);
    if (Stopped()) return;
    bool anySprite = false;
    for (const ExportedSprite& sprite : sprites_) anySprite = anySprite || sprite.image;
    // Needs all sprite jobs done, since it takes the whole sprites_ list.
    if (anySprite && files) Keep(WriteSpriteTileset(catalogue_, sprites_, folder_));
    for (const auto& [key, tileset] : tilesets_) result_.tilesets += tileset.loads;
    result_.tilesets += flagTileset_;
    for (const ExportedSprite& sprite : sprites_) result_.sprites += sprite.image != nullptr;
}

// Null when the archive has no such tile set. A tile set that was found but doesn't load still
// comes back, with its warnings.
const ExportedTileset* Exporter::TilesetOf(uint16_t type, const Text& name) const {
    auto it = tilesets_.find({type, DatEntryKey(name)});
    return it == tilesets_.end() ? nullptr : &it->second;
}

std::optional<size_t> Exporter::SpriteIndexOf(const Text& spriteFile) const {
    auto it = catalogue_.spriteIndex.find(DatEntryKey(spriteFile));
    if (it == catalogue_.spriteIndex.end()) return std::nullopt;
    return it->second;
}

// Reads the shared graphics without a lock, so ExportSharedGraphics must have ended before the
// first call. Both exits go through Finished, also after a failure; a level left out would hold
// back the reports of all those after it.
void Exporter::ExportLevel(size_t i) {
    LevelWork& work = levels_[i];
    IndexLevel& index = work.index;
    index.warnings = work.mapWarnings;
    if (!work.map) return Finished(i);
    const TQuarlMap& map = *work.map;

    // The warnings `kelvarn render` shows for the level: the map's, the tile sets', then
    // each actor's sprite's.
    const ExportedTileset* bg = TilesetOf(TypeCode(DatType::BackgroundTiles), map.bgtile);
    const ExportedTileset* fg = TilesetOf(TypeCode(DatType::ForegroundTiles), map.fgtile);
    const ExportedTileset* bonus = TilesetOf(TypeCode(DatType::BonusTiles), map.bonustile);
    for (const ExportedTileset* tileset : {bg, fg, bonus})
        if (tileset)
            index.warnings.insert(index.warnings.end(), tileset->warnings.begin(),
                                  tileset->warnings.end());
    LoadedLevel level{work.map,
                      bg ? bg->image : nullptr,
                      fg ? fg->image : nullptr,
                      bonus ? bonus->image : nullptr,
                      {}};
    for (const QuarlActorPtr& actor : map.Actors) {
        ImagePtr image;
        if (std::optional<size_t> sprite =
                actor ? SpriteIndexOf(actor->SpriteFile) : std::nullopt) {
            const ExportedSprite& exported = sprites_[*sprite];
            // Added once per actor, so two actors with the same sprite file repeat its warnings.
            index.warnings.insert(index.warnings.end(), exported.warnings.begin(),
                                  exported.warnings.end());
            image = exported.image;
        }
        // Pushed even when there is no image, so that sprites[k] belongs to Actors[k].
        level.sprites.push_back(std::move(image));
    }

    const std::string stem = std::string(kLevelsFolder) + "/" + work.entry->stem;
    std::optional<WriteFailure> failure;
    if (!request_.mapsInMemory) {
        failure = folder_.Write(stem + ".json", LevelJsonLine(map));
        // A path enters the index only after its write succeeded; the .tmx and .png below follow
        // the same rule.
        if (!failure) index.json = stem + ".json";
    }
    // A level without cells keeps its JSON but gets neither map nor picture.
    if (map.Width == 0 || map.Height == 0) {
        index.warnings.push_back(u"level has no cells");
    } else if (!failure && !Stopped()) {
        auto source = [](const ExportedTileset* tileset) {
            // The .tmx lies in the levels folder, hence the "../" before paths given from the
            // output root. A missing or unloadable tile set becomes an empty MapTileset.
            return tileset && tileset->loads ? MapTileset{"../" + tileset->tsx, tileset->tileCount}
                                             : MapTileset{};
        };
        LevelTileSources sources;
        sources.background = source(bg);
        sources.foreground = source(fg);
        sources.bonus = source(bonus);
        if (flagTileset_)
            sources.flags = {std::string("../") + kTilesetsFolder + "/" + kFlagsStem + ".tsx",
                             kFlagTileCount};
        if (result_.sprites > 0)
            sources.sprites = {std::string("../") + kTilesetsFolder + "/" + kSpritesStem + ".tsx",
                               static_cast<int>(sprites_.size())};
        sources.sprite = [this](const Text& spriteFile) -> std::optional<MapSprite> {
            std::optional<size_t> i = SpriteIndexOf(spriteFile);
            if (!i || !sprites_[*i].image) return std::nullopt;
            return MapSprite{static_cast<int>(*i), sprites_[*i].image};
        };
        TiledMap tiledMap = TiledMapOfLevel(map, sources);
        if (request_.actorTypes) SetActorTypes(tiledMap);
        if (request_.mapsInMemory) {
            work.tmx = TmxText(tiledMap);
        } else {
            failure = folder_.Write(stem + ".tmx", TmxText(tiledMap));
            if (!failure) index.tmx = stem + ".tmx";
        }

        if (!failure && !request_.mapsInMemory) {
            const bool drawn = HasPicture(level);
            if (drawn) failure = folder_.WriteLevelPicture(stem + ".png", level);
            if (drawn && !failure) index.png = stem + ".png";
        }
    }
    Keep(std::move(failure));
    Finished(i);
}

// LevelFinished comes in order of completion, LevelReported in level order. If levels finish as 2,
// 0, 1, the first call reports nothing, the second reports level 0 and the third reports 1 and 2.
// The listener is called with lock_ held, which keeps its calls from overlapping.
void Exporter::Finished(size_t i) {
    std::lock_guard<std::mutex> hold(lock_);
    finished_[i] = true;
    ++done_;
    if (!request_.listener) return;
    const int total = static_cast<int>(levels_.size());
    request_.listener->LevelFinished(done_, total, levels_[i].index.name);
    while (nextReport_ < levels_.size() && finished_[nextReport_]) {
        const IndexLevel& level = levels_[nextReport_].index;
        request_.listener->LevelReported(static_cast<int>(nextReport_), level.name, level.warnings);
        ++nextReport_;
    }
}

ExportResult Exporter::Run() {
    if (!ReadCatalogue()) return result_;
    result_.archiveLevels = catalogue_.levelCount;
    if (!SelectLevels()) return result_;
    result_.levels = static_cast<int>(levels_.size());
    // A folder that can't be made raises stop_ through Keep, so the return below is taken before
    // any level is loaded.
    if (!request_.mapsInMemory)
        Keep(folder_.Create({kLevelsFolder, kTilesetsFolder, kSpritesFolder}));
    if (Stopped()) return result_;
    if (request_.listener) request_.listener->Started(result_.levels);

    // The entries of every level, found in two walks; the levels load from them at once.
    std::vector<Text> names;
    for (const LevelWork& work : levels_) names.push_back(work.entry->name);
    entries_ = FindLevelEntries(archive_, names, request_.cancel);
    ParallelFor(
        levels_.size(), request_.jobs, [&](size_t i) { LoadMap(levels_[i]); }, stop_);
    if (!Stopped()) ExportSharedGraphics();
    // Sized before the jobs start, because Finished indexes it without growing it.
    finished_.assign(levels_.size(), false);
    if (!Stopped())
        ParallelFor(
            levels_.size(), request_.jobs, [&](size_t i) { ExportLevel(i); }, stop_);

    if (request_.mapsInMemory) {
        for (LevelWork& work : levels_)
            if (work.tmx) {
                result_.maps.push_back({work.entry->name, work.entry->stem, std::move(*work.tmx)});
                ++result_.exported;
            }
    } else if (!Stopped()) {
        std::vector<IndexLevel> index;
        for (const LevelWork& work : levels_) {
            index.push_back(work.index);
            // Counts a level only when both its map and its picture were written; JSON alone isn't
            // enough.
            result_.exported += work.index.tmx && work.index.png;
        }
        Keep(folder_.Write("index.json", IndexJsonText(DisplayUtf8(FilePart(archive_)), index)));
    }
    // The complete files still waiting in the batch take their names, index.json last;
    // after a cancel or a failure too, as files already complete are kept.
    Keep(folder_.Publish());
    // Keep records only failed writes, so a cancel that no write ran into is turned into an error
    // here.
    if (!result_.error && Stopped()) {
        result_.error = "interrupted";
        result_.cancelled = true;
    }
    return result_;
}

}  // namespace

ExportResult ExportArchive(const ExportRequest& request) {
    return Exporter(request).Run();
}

}  // namespace kelvarn
