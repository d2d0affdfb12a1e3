// The progress line of an export on a terminal: levels done of all, the level just done,
// the time spent and the time left, redrawn in place at most five times a second.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace kelvarn {

// The line for done of total levels, name the level just done, elapsed seconds so far,
// cut to columns - 1 characters (names cut first): "[####------]  12/60  NAME  0:03
// elapsed, 0:12 left". The time left is estimated from the mean time per level.
std::string ProgressLine(int done, int total, const std::string& name, double elapsed, int columns);

// "M:SS", or "H:MM:SS" from an hour on.
std::string ClockTime(double seconds);

// Draws on out (standard error) when enabled; otherwise only passes the printed lines
// on. All calls may come from any thread.
class ProgressBar {
public:
    ProgressBar(std::FILE* out, bool enabled, int columns);

    void Start(int total);
    // A level has finished; redraws when the last draw is 0.2 s old or this is the last.
    void Update(int done, const std::string& name);
    // Redraws with the elapsed time when the last draw is 0.2 s old.
    void Tick();
    // One line of text (a warning) above the bar.
    void Print(const std::string& line);
    // Takes the bar off the line.
    void Finish();

    double Elapsed() const;

private:
    using Clock = std::chrono::steady_clock;
    void DrawLocked(bool force);
    void ClearLocked();

    std::FILE* out_;
    bool enabled_;
    int columns_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDraw_{};
    bool drawn_ = false;
    int done_ = 0, total_ = 0;
    std::string name_;
    mutable std::mutex lock_;
};

}  // namespace kelvarn
