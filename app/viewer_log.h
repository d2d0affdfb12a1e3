// The progress log "log.txt": created with its header on the first write, flushed after
// every write, closed with a dated line when the process ends.
#pragma once

#include "archive/text.h"
#include "platform/clock.h"

namespace kelvarn {

// Appends the text (low 8 bits of each character) without a line end, then flushes.
// Creates the log first when needed; does nothing while the log cannot be created.
void LogWrite(const Text& text);
// Appends the text and CR LF, then flushes; otherwise as LogWrite.
void LogWriteLine(const Text& text);

// Creates or truncates "log.txt" in the working directory and writes the header: the
// ViewerTitle + " - Log File" line, its "=" underline, "Created: DATE - TIME" and an empty
// line. Does nothing once the log exists; when the file cannot be created the log stays
// absent and the next log operation tries again.
void OpenLog();
// The process-end hook: when the log exists, writes an empty line and
// "Closed: DATE - TIME", closes the file and forgets it. Otherwise does nothing.
void CloseLog();

// Turns the log operations off (the kelvarn tool loads levels without a log file) or
// back on. On at start.
void SetLogEnabled(bool enabled);
// Closes the file without the closing lines and forgets it; for tests that run the
// viewer more than once in one process.
void ResetLog();

// The clock that the log's dates and times and the viewer loop's sleeps come from; a
// SystemClock until another is set. Setting null brings back a SystemClock.
void SetViewerClock(ClockPtr clock);
const ClockPtr& ViewerClock();

}  // namespace kelvarn
