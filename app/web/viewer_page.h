// ViewerPage: the viewer as the web page runs it. The page hands over files, key and
// mouse events, calls Frame once per animation frame and shows the picture, the message boxes
// and the log that it reads back from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "app/viewer.h"
#include "app/viewer_log.h"
#include "archive/text.h"
#include "platform/clock.h"
#include "platform/pixel_image.h"
#include "platform/web/web_dialogs.h"
#include "platform/web/web_window_system.h"

namespace kelvarn {

class ViewerPage {
public:
    enum class State {
        Loading,  // no archive opened yet
        Ready,    // the viewer runs
        Message,  // a box is open; the viewer waits for it to be closed
        Error,    // no archive could be shown (another one can be opened)
    };

    // The viewer's folder in the module's file system: hexdigits.png is read from it and
    // log.txt written there; opened archives are kept there. It becomes the working
    // directory (the viewer takes its file names relative to it).
    explicit ViewerPage(const std::string& folder);

    // Keeps a data file of the viewer (hexdigits.png) in its folder; false when it
    // cannot be written.
    bool PutFile(const std::string& name, const uint8_t* data, size_t size);
    // Ends the run on the archive shown so far and starts the viewer on these bytes, kept
    // in the folder under the file's own name (taken after the last slash; a name that
    // is one of the viewer's own files, or empty, is kept under files/). The viewer's
    // start-up runs now: its log, its level list, the first level and its boxes. A
    // stream error (the file is no archive, or a damaged one) ends the run with a box;
    // a run that ends (here or later) closes its log with the closing lines.
    void Open(const std::string& name, const uint8_t* data, size_t size);

    // One animation frame at nowMs (milliseconds on any rising scale): one turn of the
    // viewer (its Step), unless a box is open, the viewer does not run, or the pause after
    // a step that changed nothing has not passed: 50 ms, or less when a held key's repeat
    // or the note's end falls due sooner (IdleWaitMs). True when a picture was drawn.
    bool Frame(double nowMs);
    // A key pressed or released (virtual-key code); ignored while a box is open, which
    // has the keys to itself (a release too: closing the box makes every key read as up). A press
    // of Esc is ignored unless the level list or the tile browser is open (which it closes): it
    // never ends the run.
    void Key(int vk, bool down);
    // Every key reads as up (the page lost the focus).
    void ReleaseKeys();
    // The mouse over the canvas, in picture pixels (the page maps its own scaling of the
    // canvas back): moved (over the canvas or off it), the left button down or up, wheel
    // steps (positive away from the user). Ignored while a box is open.
    void PointerMove(int x, int y, bool inside);
    void PointerButton(int x, int y, bool down);
    void Wheel(int steps);

    State GetState() const;
    // The box on show; only in State::Message.
    const WebDialogs::Box& Box() const { return dialogs_->Front(); }
    // Closes the box on show; the keys held when it opened read as up until pressed
    // again, so the key that closed it does not act in the viewer.
    void CloseBox();

    // The last picture (640 x 480 RGBA), null before the first one.
    const PixelImage* Picture() const;
    // The index and name of the level shown, -1 and empty without one.
    int LevelIndex() const;
    Text LevelName() const;
    // The viewer's window title ("Kelvarn Level Viewer v1.0 - NAME.DAT - LEVEL", without
    // the level before one is shown) and the archive's name.
    Text Title() const;
    Text ArchiveName() const;
    // The log of the run so far (its bytes as characters); empty before the first one.
    Text LogText() const;

private:
    void EndRun();
    // A run that ends writes the log's closing lines, as the desktop viewer does when its
    // process ends; a write error of the log is told in a box.
    void CloseLog();
    // A stream error ends the run as it ends the desktop viewer: its text (in a box
    // here) and the log's closing lines.
    void EndOnStreamError(const std::exception& error);

    std::shared_ptr<WebWindowSystem> window_;
    std::shared_ptr<WebDialogs> dialogs_;
    ClockPtr clock_;
    std::unique_ptr<Viewer> viewer_;  // the run on the archive opened last
    ViewerLogPtr log_;                // its log
    std::string name_;                // the name of the file opened last
    std::string archiveFile_;         // path of the archive kept in the folder, empty if none
    bool opened_ = false;
    bool running_ = false;
    bool idle_ = false;      // the last step changed nothing
    double nextTurnMs_ = 0;  // no turn before this time, unless a picture is due
};

}  // namespace kelvarn
