// Commands of the export group: `export`, every level of an archive as a Tiled map, a
// whole-level picture and level JSON, with the shared tile sets and sprites.
#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "export/archive_exporter.h"
#include "export/progress_bar.h"
#include "tools/kelvarn/commands.h"
#include "tools/kelvarn/interrupt_watch.h"
#include "tools/kelvarn/level_argument.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// Registers `export` and carries it out. AddExportCommands binds the command line to one
// ExportOptions, and the command's callback passes that to RunExport. RunExport settles the
// arguments first, then fills an ExportRequest and hands it to ExportArchive, which reports
// progress and warnings through ExportReport and shares the atomic flag cancel with the
// InterruptWatch. The result is read only after the watch has ended and the bar is finished:
// interruption first, then an error, then the summary.
struct ExportOptions {
    std::string archive;
    std::string output;
    std::vector<std::string> levels;
    std::string jobs;
    bool quiet = false;
};

// The progress bar and the warnings, level by level in archive order.
class ExportReport : public ExportListener {
public:
    // The terminal is asked for its width only when a bar is wanted; otherwise 80 columns stand
    // in.
    explicit ExportReport(bool bar) : bar_(stderr, bar, bar ? TerminalColumns() : 80) {}

    void Started(int levels) override { bar_.Start(levels); }
    void LevelFinished(int done, int, const Text& name) override {
        bar_.Update(done, ForError(name));
    }
    void LevelReported(int, const Text&, const Warnings& warnings) override {
        for (const Text& warning : warnings) bar_.Print(ForError(warning));
        // The bool counts as 0 or 1, so a level with three warnings adds 1, not 3.
        withWarnings_ += !warnings.empty();
    }

    ProgressBar& Bar() { return bar_; }
    int WithWarnings() const { return withWarnings_; }

private:
    ProgressBar bar_;
    int withWarnings_ = 0;
};

void RunExport(const ExportOptions& options) {
    // hardware_concurrency may return 0 when the number is unknown; max turns that into one job.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Empty text means that --jobs was not given and the default stays. The upper limit of 1024
    // also keeps the cast to int exact.
    if (!options.jobs.empty()) {
        std::optional<int64_t> n = NumberArgument(options.jobs, "--jobs", 1, 1024);
        if (!n) return;
        jobs = static_cast<int>(*n);
    }
    if (!CanOpenArchive(options.archive)) return;

    // With standard error redirected there is no bar, even without --quiet.
    ExportReport report(!options.quiet && StandardErrorIsTerminal());
    // The request and the watch both refer to this flag, so it has to outlive the export.
    std::atomic<bool> cancel{false};
    ExportRequest request;
    request.archive = options.archive;
    request.output = options.output;
    // Each level by the tool's one rule: a name first, then a 0-based index.
    for (const std::string& level : options.levels) {
        // All names are resolved before the export starts, so one bad --level ends the command
        // with nothing written. A level given twice is passed on twice.
        const std::optional<LevelChoice> choice = LevelArgument(options.archive, level);
        if (!choice) return;
        request.levels.push_back(choice->name);
    }
    request.jobs = jobs;
    request.flagDigits = LoadToolFlagDigits();
    request.cancel = &cancel;
    request.listener = &report;

    ExportResult result;
    {
        // The inner block ends the watch as soon as ExportArchive returns, before the bar it
        // refers to is finished.
        InterruptWatch watch(cancel, report.Bar());
        result = ExportArchive(request);
    }
    report.Bar().Finish();
    if (result.cancelled) {
        Fail("export interrupted; files already complete are kept, no file is half-written");
        // Set after Fail, so that 130 (128 plus SIGINT's number 2) is the status that remains.
        ExitStatus() = 130;
        return;
    }
    if (result.error) {
        Fail(*result.error);
        return;
    }
    // With --level a smaller count is what was asked for, so the warning is kept for exports of
    // the whole archive.
    if (options.levels.empty() && result.archiveLevels > result.levels)
        Warn(options.archive + " holds " + std::to_string(result.archiveLevels) +
             " levels; only the first " + std::to_string(result.levels) + " are exported");
    // With 12 levels and 11 exported, missing is 1: the summary mentions it, but the command does
    // not fail for it here.
    const int missing = result.levels - result.exported;
    std::string summary = "exported " + std::to_string(result.exported) + " of " +
                          Plural(result.levels, "level", "levels") + " (" +
                          Plural(result.tilesets, "tile set", "tile sets") + ", " +
                          Plural(result.sprites, "sprite", "sprites") + ") to " + options.output;
    if (missing > 0) summary += "; " + Plural(missing, "level has", "levels have") + " no map";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, " in %.2f s", report.Bar().Elapsed());
    // The summary is passed as an argument, not as the format, so a % in the output path prints as
    // it is.
    std::fprintf(stderr, "%s%s\n", summary.c_str(), seconds);
}

}  // namespace

void AddExportCommands(CLI::App& app) {
    // The options are filled and the callback runs after this function has returned; the
    // callback's copy of the shared pointer keeps them alive.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* cmd = app.add_subcommand(
        "export",
        "Export levels as Tiled maps (.tmx with .tsx tile sets), whole-level PNG pictures and "
        "level JSON into a folder, with index.json listing them");
    cmd->add_option("ARCHIVE", options->archive, "the DAT archive (only read)")->required();
    cmd->add_option("-o,--output", options->output, "the folder to write (made when missing)")
        ->required();
    // A vector option would otherwise take several values in a row, and `--level NAME ARCHIVE`
    // would swallow the archive.
    cmd->add_option("--level", options->levels,
                    std::string("export only this level; may be repeated. ") + kLevelHelp)
        ->allow_extra_args(false);
    cmd->add_option("--jobs", options->jobs,
                    "levels exported at the same time (default: the number of hardware threads)");
    cmd->add_flag("--quiet", options->quiet, "no progress bar, only warnings and the summary");
    cmd->footer(
        "DIR gets index.json, levels/NAME.tmx, .png and .json for each level, tilesets/ with "
        "the tile sets (.tsx and PNG atlas), the flag digits and sprites.tsx, and sprites/ "
        "with one PNG per sprite. Layers: background, foreground, flags (hidden), actors. "
        "Files are written under temporary names and renamed when complete; Ctrl+C stops "
        "the export (exit status 130). Exit status 1 when the archive cannot be read, a "
        "level named is absent, or a folder or file cannot be written.");
    cmd->callback([options] { RunExport(*options); });
}

}  // namespace kelvarn::tool
