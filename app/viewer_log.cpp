// The progress log: one output stream on "log.txt", opened on the first write.
#include "app/viewer_log.h"

#include "app/viewer.h"
#include "archive/stream.h"

namespace kelvarn {

namespace {

StreamPtr gLog;  // null until the first successful OpenLog
bool gLogEnabled = true;

ClockPtr& TheClock() {
    static ClockPtr clock = std::make_shared<SystemClock>();
    return clock;
}

// "DATE - TIME" of the Created and Closed lines; the clock is read twice, for the time
// first and then for the date.
Text DatedNow() {
    const Text time = FormatTime(TheClock()->LocalTime());
    const Text date = FormatDate(TheClock()->LocalTime());
    return date + u" - " + time;
}

}  // namespace

void OpenLog() {
    if (gLog || !gLogEnabled) return;
    gLog = OpenOutputStream(u"log.txt");
    if (!gLog) return;
    const Text title = ViewerTitle + u" - Log File";
    gLog->WriteLine(title);
    gLog->WriteLine(Text(title.size(), u'='));
    gLog->WriteLine(u"Created: " + DatedNow());
    gLog->WriteLine(u"");
}

void LogWrite(const Text& text) {
    OpenLog();
    if (!gLog) return;
    gLog->WriteString(text);
    gLog->Flush();
}

void LogWriteLine(const Text& text) {
    OpenLog();
    if (!gLog) return;
    gLog->WriteLine(text);
    gLog->Flush();
}

void CloseLog() {
    if (!gLog) return;
    // Forget the stream first: should a write fail and raise, a second run of the hook
    // must not write into the same stream again.
    StreamPtr log = std::move(gLog);
    gLog = nullptr;
    log->WriteLine(u"");
    log->WriteLine(u"Closed: " + DatedNow());
    log->Close();
}

void SetLogEnabled(bool enabled) { gLogEnabled = enabled; }

void ResetLog() {
    if (gLog) gLog->Close();
    gLog = nullptr;
    gLogEnabled = true;
}

void SetViewerClock(ClockPtr clock) {
    TheClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}
const ClockPtr& ViewerClock() { return TheClock(); }

}  // namespace kelvarn
