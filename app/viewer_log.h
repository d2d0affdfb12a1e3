// The progress log "log.txt": created with its header on the first write, flushed after
// every write, closed with a dated line when the process ends.
#pragma once

#include <memory>

#include "archive/stream.h"
#include "archive/text.h"
#include "platform/clock.h"
#include "scene/level_loading.h"

namespace kelvarn {

// Owns the log's file (absent until the first write) and the clock its dates come from.
// The program closes it from an exit hook (OpenLogClosedAtExit), so the closing lines are
// written however the process ends.
class ViewerLog : public LevelLoadLog {
public:
    // Dates from clock (null: a SystemClock); the file is path, relative to the working
    // directory.
    explicit ViewerLog(ClockPtr clock = nullptr, Text path = u"log.txt");
    ~ViewerLog() override;
    ViewerLog(const ViewerLog&) = delete;
    ViewerLog& operator=(const ViewerLog&) = delete;

    // The title of the header's first line, TITLE + " - Log File"; taken when the file is
    // created.
    void SetTitle(Text title) { title_ = std::move(title); }
    // A disabled log writes nothing (the kelvarn tool loads levels without a log file).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const ClockPtr& GetClock() const { return clock_; }
    // Whether the file has been created and not closed.
    bool IsOpen() const { return stream_ != nullptr; }
    const Text& Path() const { return path_; }
    // When set, creating the file prints "PROGRAM: the log is written to PATH" on standard
    // error: for a log kept away from the program's folder, so that the user finds it.
    void AnnounceWhenCreated(Text program) { announce_ = std::move(program); }

    // Appends the text (low 8 bits of each character) without a line end, then flushes.
    // Creates the log first when needed; does nothing while the log cannot be created.
    void Write(const Text& text) override;
    // Appends the text and CR LF, then flushes; otherwise as Write.
    void WriteLine(const Text& text) override;
    // Creates or truncates the file and writes the header: the title + " - Log File" line,
    // its "=" underline, "Created: DATE - TIME" and an empty line. Does nothing once the
    // log exists; when the file cannot be created the log stays absent and the next
    // write tries again.
    void Open();
    // When the log exists: an empty line and "Closed: DATE - TIME", then the file is
    // closed and forgotten. Otherwise nothing. Stream errors of the writes are not caught.
    void Close();

private:
    // "DATE - TIME", the clock read for the time first and then for the date.
    Text DatedNow() const;

    ClockPtr clock_;
    Text path_;
    Text title_;
    bool enabled_ = true;
    Text announce_;     // the program's name, or empty for no announcement
    StreamPtr stream_;  // null until the first successful Open
};
using ViewerLogPtr = std::shared_ptr<ViewerLog>;

// A log on path whose Close the program runs as an exit hook, on return from main and on
// std::exit (also the exit after an escaping stream error); the hook keeps the log alive.
ViewerLogPtr OpenLogClosedAtExit(ClockPtr clock, Text path = u"log.txt");

}  // namespace kelvarn
