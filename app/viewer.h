// The viewer's start-up and the program-wide values it sets: the screen size, the title,
// the archive, its list of levels and the flag digit image.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/text.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/message_box.h"
#include "platform/window_system.h"

namespace kelvarn {

constexpr int32_t ScreenWidth = 640;   // window width in pixels
constexpr int32_t ScreenHeight = 480;  // window height in pixels

// The window caption and message-box caption: "Kelvarn Level Viewer v1.0", then
// " - " and the archive's file name once the archive is chosen.
extern Text ViewerTitle;
// The archive as typed on the command line or chosen in the requester.
extern Text ArchivePath;
// The archive's map info entries in directory order, one level each; may be empty.
extern std::vector<DatFileEntryPtr> LevelList;
// The hex digits 0-F of the flag overlay (16 frames of 8 x 8), or absent.
extern ImagePtr FlagDigits;

inline constexpr char16_t kViewerName[] = u"Kelvarn Level Viewer v1.0";
// The clear colour behind the level, 0xRRGGBB.
constexpr uint32_t kViewerClearColour = 0x800080;

// What the viewer takes from the machine. The desktop program passes the SDL window
// system, the GTK dialogs and the system clock; tests pass headless ones.
struct ViewerContext {
    std::vector<Text> arguments;  // the program at position 0, bytes as characters
    WindowSystemPtr windowSystem;
    DialogsPtr dialogs;
    ClockPtr clock;  // null: a SystemClock
    // Shows the message boxes of the viewer and of the loaders for the run. Null: the
    // dialogs' message box with ViewerTitle as its caption.
    std::shared_ptr<MessageBoxService> messageBox;
};

// The viewer's whole run: chooses the archive (the one argument when it names an
// existing regular file, otherwise the "Open DAT File" requester), starts the log, lists
// the levels, loads the first one, opens the window and runs the loop. Returns the exit
// status: 0 for every end of the run (requester cancelled, no levels, first map not
// loadable, background tiles missing, Esc, window closed); 1 when the window cannot be
// opened. Stream errors are not caught. The log's closing lines are left to CloseLog,
// which the program registers as an exit hook.
int RunViewer(const ViewerContext& context);
// The start-up of RunViewer, up to the loop: true when the loop is to run (its turns are
// StepViewerLoop's), false when the run ends here, with its exit status in *status.
bool StartViewer(const ViewerContext& context, int* status);

// The flag digit image from a PNG file: 16 cells of 8 x 8 read row by row from the top
// left, with the default image flags; absent when the file is missing or too small.
ImagePtr LoadFlagDigits(const Text& path);

// Puts every program-wide value of the viewer, the screen helpers and the drawing layer
// back to its start value and closes the log without its closing lines; for tests that
// run the viewer more than once in one process.
void ResetViewer();

}  // namespace kelvarn
