// Formatting and in-place drawing of the export's progress line.
#include "export/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace kelvarn {

namespace {

// Builds the progress text from plain numbers and draws it over itself on one terminal line. The
// public calls that change or draw the state take the lock first and then use DrawLocked and
// ClearLocked, which expect it held; the mutex is not recursive, so those two must not call back
// into the public ones. The drawn_ flag links the calls: it tells whether a bar is on the line now
// and so needs clearing or redrawing.
constexpr int kBarCells = 20;
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

}  // namespace

std::string ClockTime(double seconds) {
    // Rounds to whole seconds before splitting, so 59.6 gives "1:00" and not "0:60"; negative
    // times become 0. 3725 seconds give "1:02:05".
    const long total = std::lround(std::max(seconds, 0.0));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

std::string ProgressLine(int done, int total, const std::string& name, double elapsed,
                         int columns) {
    // 12 of 60 fills 12 * 20 / 60 = 4 cells. The clamp keeps both string lengths below from going
    // negative when done exceeds total.
    const int filled = total > 0 ? std::clamp(done * kBarCells / total, 0, kBarCells) : 0;
    const std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                            std::string(static_cast<size_t>(kBarCells - filled), '-') + "]";
    const std::string count = std::to_string(done) + "/" + std::to_string(total);
    const std::string left =
        done > 0 ? ClockTime(elapsed / done * (total - done)) + " left" : "--:-- left";
    const std::string times = ClockTime(elapsed) + " elapsed, " + left;
    // The last column stays free so that the cursor does not wrap to the next row, where '\r'
    // could no longer reach the start of the bar.
    const size_t room = static_cast<size_t>(std::max(columns - 1, 0));
    const size_t fixed = bar.size() + 2 + count.size() + 2 + 2 + times.size();
    std::string shown = name;
    // With 80 columns, "12/60", "0:03" and "0:12", fixed is 56 and the name gets 79 - 56 = 23
    // characters. The comparison comes first because room - fixed is unsigned and would wrap.
    if (fixed + shown.size() > room) shown.resize(fixed < room ? room - fixed : 0);
    std::string line = bar + "  " + count + "  " + shown + "  " + times;
    if (line.size() > room) line.resize(room);
    return line;
}

ProgressBar::ProgressBar(std::FILE* out, bool enabled, int columns)
    : out_(out), enabled_(enabled), columns_(columns) {}

// Needs no lock: start_ is set at construction and not changed afterwards, so the time also counts
// from there and not from Start.
double ProgressBar::Elapsed() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

void ProgressBar::Start(int total) {
    std::lock_guard<std::mutex> hold(lock_);
    total_ = total;
    DrawLocked(true);
}

void ProgressBar::Update(int done, const std::string& name) {
    std::lock_guard<std::mutex> hold(lock_);
    done_ = done;
    name_ = name;
    DrawLocked(done == total_);
}

void ProgressBar::Tick() {
    std::lock_guard<std::mutex> hold(lock_);
    DrawLocked(false);
}

void ProgressBar::Print(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock_);
    // ClearLocked resets drawn_, so its value is kept to decide whether the bar comes back below
    // the printed line.
    const bool wasDrawn = drawn_;
    ClearLocked();
    std::fprintf(out_, "%s\n", line.c_str());
    if (wasDrawn) DrawLocked(true);
    std::fflush(out_);
}

void ProgressBar::Finish() {
    std::lock_guard<std::mutex> hold(lock_);
    ClearLocked();
}

void ProgressBar::DrawLocked(bool force) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // The interval counts only while a bar is on the line; after ClearLocked the next call draws
    // at once.
    if (!force && drawn_ && now - lastDraw_ < kRedrawInterval) return;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // Back to the start of the line, the new text, the rest of the old one cleared.
    std::fprintf(out_, "\r%s\x1b[K", ProgressLine(done_, total_, name_, elapsed, columns_).c_str());
    std::fflush(out_);
    lastDraw_ = now;
    drawn_ = true;
}

void ProgressBar::ClearLocked() {
    if (!enabled_ || !drawn_) return;
    std::fprintf(out_, "\r\x1b[K");
    std::fflush(out_);
    drawn_ = false;
}

}  // namespace kelvarn
