// The SIGTERM watch of an open box, in child processes that really end: while it lives a
// SIGTERM ends the process through the exit hooks with status 0; when it has gone, the
// signal reaches the handler it had before.
#include "platform/desktop/sigterm_ends_box.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <stdexcept>

#include "platform/process.h"
#include "tests/platform/hooks_of_child.h"

namespace kelvarn {
namespace {

// The process ends by the watch's thread while this thread waits in a loop of its own, as
// the main thread waits in a box's loop.
[[noreturn]] void WaitForTheEnd() {
    for (;;) pause();
}

TEST(SigtermEndsProcess, EndsTheProcessThroughTheExitHooksWhileItLives) {
    EXPECT_EQ(HooksOutputOfChild([](int fd) {
                  AddExitHook([fd] { WriteMark(fd, 'a'); });
                  AddExitHook([fd] { WriteMark(fd, 'b'); });
                  SigtermEndsProcess watch;
                  raise(SIGTERM);
                  WaitForTheEnd();
              }),
              "ba exit 0");
}

TEST(SigtermEndsProcess, AHookThatRaisesEndsTheProcessWithStatus255) {
    EXPECT_EQ(HooksOutputOfChild([](int fd) {
                  AddExitHook([fd] { WriteMark(fd, 'a'); });
                  AddExitHook([] { throw std::runtime_error("Error writing to stream"); });
                  dup2(fd, 2);
                  SigtermEndsProcess watch;
                  raise(SIGTERM);
                  WaitForTheEnd();
              }),
              "Error writing to stream\na exit 255");
}

std::atomic<bool> earlierHandlerRan{false};
extern "C" void NoteSignal(int) {
    earlierHandlerRan = true;
}

TEST(SigtermEndsProcess, GivesTheSignalBackToTheEarlierHandlerWhenItGoes) {
    EXPECT_EQ(HooksOutputOfChild([](int fd) {
                  AddExitHook([fd] { WriteMark(fd, 'h'); });
                  signal(SIGTERM, NoteSignal);
                  { SigtermEndsProcess watch; }
                  { SigtermEndsProcess again; }
                  raise(SIGTERM);
                  WriteMark(fd, earlierHandlerRan ? 'e' : '-');
                  std::exit(3);
              }),
              "eh exit 3");
}

}  // namespace
}  // namespace kelvarn
