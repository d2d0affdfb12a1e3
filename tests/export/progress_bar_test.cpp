// The progress line: bar, count, level, times, cut to the terminal's width; and the
// bar off a terminal, which passes only the printed lines on.
#include "export/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kelvarn {
namespace {

TEST(ProgressLine, ShowsDoneOfAllTheLevelAndTheTimes) {
    EXPECT_EQ(ProgressLine(0, 60, "", 0.4, 100),
              "[--------------------]  0/60    0:00 elapsed, --:-- left");
    EXPECT_EQ(ProgressLine(15, 60, "LEVEL15", 30, 100),
              "[#####---------------]  15/60  LEVEL15  0:30 elapsed, 1:30 left");
    EXPECT_EQ(ProgressLine(60, 60, "LAST", 3725, 100),
              "[####################]  60/60  LAST  1:02:05 elapsed, 0:00 left");
}

TEST(ProgressLine, CutsTheNameFirstThenTheLine) {
    const std::string line = ProgressLine(1, 2, "A_VERY_LONG_LEVEL_NAME", 1, 60);
    EXPECT_EQ(line, "[##########----------]  1/2  A_VER  0:01 elapsed, 0:01 left");
    EXPECT_EQ(line.size(), 59u);
    EXPECT_EQ(ProgressLine(1, 2, "NAME", 1, 11), "[#########");
}

// What a bar of two levels writes: started, a warning, level 1 done, level 2 done,
// finished.
std::string BarOutput(bool enabled) {
    std::FILE* out = std::tmpfile();
    if (!out) return "no temporary file";
    ProgressBar bar(out, enabled, 80);
    bar.Start(2);
    bar.Print("W");
    bar.Update(1, "A");
    bar.Update(2, "B");
    bar.Finish();
    std::rewind(out);
    char text[512] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    return std::string(text, n);
}

TEST(ProgressBar, OffATerminalPrintsOnlyTheLines) {
    EXPECT_EQ(BarOutput(false), "W\n");
}

TEST(ProgressBar, OnATerminalRedrawsInPlaceAndClearsItsLineForPrintedLines) {
    const std::string got = BarOutput(true);
    const std::string clear = "\r\x1b[K";
    EXPECT_EQ(got.rfind(clear), got.size() - clear.size()) << "ends with the line cleared";
    EXPECT_NE(got.find(clear + "W\n\r[--------------------]  0/2"), std::string::npos) << got;
    EXPECT_NE(got.find("\r[####################]  2/2  B  "), std::string::npos) << got;
}

}  // namespace
}  // namespace kelvarn
