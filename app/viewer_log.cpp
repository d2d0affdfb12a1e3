// The progress log: one output stream on "log.txt", opened on the first write.
#include "app/viewer_log.h"

#include <cstdio>

#include "platform/process.h"
#include "platform/terminal.h"

namespace kelvarn {

ViewerLog::ViewerLog(ClockPtr clock, Text path)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()), path_(std::move(path)) {}

// A log dropped without Close loses its closing lines but still closes its file. Every
// write was flushed already, so a failing close loses nothing and is not raised here.
ViewerLog::~ViewerLog() {
    if (!stream_) return;
    try {
        stream_->Close();
    } catch (const TStreamException&) {
    }
}

Text ViewerLog::DatedNow() const {
    const Text time = FormatTime(clock_->LocalTime());
    const Text date = FormatDate(clock_->LocalTime());
    return date + u" - " + time;
}

void ViewerLog::Open() {
    if (stream_ || !enabled_) return;
    stream_ = OpenOutputStream(path_);
    if (!stream_) return;
    if (!announce_.empty()) {
        // The path may hold any bytes: on a terminal its control bytes show as \xNN.
        const std::string line =
            ForStream(StandardStream::Error,
                      BytesFromText(announce_) + ": the log is written to " + BytesFromText(path_));
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    const Text title = title_ + u" - Log File";
    stream_->WriteLine(title);
    stream_->WriteLine(Text(title.size(), u'='));
    stream_->WriteLine(u"Created: " + DatedNow());
    stream_->WriteLine(u"");
}

void ViewerLog::Write(const Text& text) {
    Open();
    if (!stream_) return;
    stream_->WriteString(text);
    stream_->Flush();
}

void ViewerLog::WriteLine(const Text& text) {
    Open();
    if (!stream_) return;
    stream_->WriteLine(text);
    stream_->Flush();
}

void ViewerLog::Close() {
    if (!stream_) return;
    // Forget the stream first: should a write fail and raise, a second Close must not
    // write into the same stream again.
    StreamPtr log = std::move(stream_);
    stream_ = nullptr;
    log->WriteLine(u"");
    log->WriteLine(u"Closed: " + DatedNow());
    log->Close();
}

ViewerLogPtr OpenLogClosedAtExit(ClockPtr clock, Text path) {
    auto log = std::make_shared<ViewerLog>(std::move(clock), std::move(path));
    AddExitHook([log] { log->Close(); });
    return log;
}

}  // namespace kelvarn
