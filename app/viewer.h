// The viewer as one object: what it takes from the machine (ViewerContext), its state
// (archive, levels, the loaded level, the view, the inspection tools' pages, the log, the
// screen), its start-up and the step that performs one turn of its loop; RunViewer, the
// desktop host's loop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/help_page.h"
#include "app/level_list_page.h"
#include "app/screen.h"
#include "app/tile_browser_page.h"
#include "app/tool_page.h"
#include "app/viewer_log.h"
#include "archive/dat_directory.h"
#include "archive/text.h"
#include "platform/clock.h"
#include "platform/dialog_message_box.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/key_syncing_message_box.h"
#include "platform/message_box.h"
#include "platform/picture_fit.h"
#include "platform/window_system.h"
#include "scene/cell_contents.h"
#include "scene/flag_digits.h"
#include "scene/level_drawing.h"
#include "scene/level_loading.h"

namespace kelvarn {

constexpr int32_t ScreenWidth = 640;   // window width in pixels
constexpr int32_t ScreenHeight = 480;  // window height in pixels

inline constexpr char16_t kViewerName[] = u"Kelvarn Level Viewer v1.0";
// A host waits at most this long after a step that changed nothing (IdleWaitMs), before
// it steps again: for input when its keyboard can wait for it, else on its clock.
constexpr int kIdleWaitMs = 50;
// When nothing falls due without input (no held key, no note) and the keyboard's wait
// ends at the window's next event, the desktop host waits up to this long instead: an
// idle viewer wakes once a second.
constexpr int kQuietWaitMs = 1000;

// What the viewer takes from the machine. The desktop program passes the SDL window
// system, the GTK dialogs, the system clock and a log closed by an exit hook; tests pass
// headless ones.
struct ViewerContext {
    std::vector<Text> arguments;  // the program at position 0, bytes as characters
    WindowSystemPtr windowSystem;
    DialogsPtr dialogs;
    ClockPtr clock;  // null: a SystemClock
    // Shows the message boxes of the viewer and the loaders' warnings; after each box
    // (and after the requester) the viewer has the keyboard re-read which keys are held
    // (Keyboard::SyncHeldKeys). Null: the dialogs' message box with the viewer's title as
    // its caption.
    std::shared_ptr<MessageSink> messageBox;
    // The log. Null: a log of the viewer's own on "log.txt" with the viewer's clock,
    // closed without its closing lines when the viewer goes.
    ViewerLogPtr log;
    // The PNG file of the flag digits; relative paths are taken from the working
    // directory. Empty: the overlay draws nothing.
    Text flagDigitsPath = u"hexdigits.png";
    // Where F12 saves its pictures. Empty: PicturesFolder().
    Text picturesFolder;
    // The folder the requester starts in (the one the program was started from). Empty:
    // the working directory.
    Text startFolder;
    // The level to open on as the user typed it (a name or an index from 0, as
    // LevelReference reads it). None: the first level.
    std::optional<std::string> level;
};

// The view of the level, set by SetZoom, ScrollTo and SetShowFlags: the scroll stays
// within 0 .. MaxScrollX and 0 .. MaxScrollY.
struct ViewState {
    uint8_t ZoomFactor = 1;                            // 1 to 4
    int32_t VisibleColumns = ScreenWidth / kTileSize;  // whole tile columns in the view
    int32_t VisibleRows = ScreenHeight / kTileSize;    // whole tile rows in the view
    int32_t MaxScrollX = 0;                            // largest ScrollX for the map
    int32_t MaxScrollY = 0;                            // largest ScrollY for the map
    int32_t ScrollX = 0;                               // map column at the left edge
    int32_t ScrollY = 0;                               // map row at the top edge
    bool ShowFlags = false;                            // flag overlay on
};

// A map cell by column and row.
struct CellPosition {
    int32_t x = 0, y = 0;
    bool operator==(const CellPosition&) const = default;
};

// The map's inspection state: the cursor information (key I) and the cell under the
// pointer or held by a click.
struct InspectionState {
    bool showInfo = false;              // status line and cell outline on
    std::optional<CellPosition> hover;  // the map cell under the pointer
    std::optional<CellPosition> held;   // kept by a click until the next one
};

// What one step did.
struct StepResult {
    bool goOn = true;   // false once the window's close was requested or Esc was hit
    bool drew = false;  // a picture was drawn and presented
    bool idle = false;  // no key acted: the next step draws nothing, a host may wait
    // When idle: the time on the viewer's clock at which a step acts without any input (a
    // held key's next repeat, the note's end); none when only input can change anything.
    std::optional<uint64_t> dueMs;
};

// How long a host waits after an idle step, at nowMs on the viewer's clock: until the
// step's dueMs, at most kIdleWaitMs (0 once it has come); quietMs when nothing is due.
int IdleWaitMs(const StepResult& step, uint64_t nowMs, int quietMs = kIdleWaitMs);

// The level viewer. Single-threaded; a host builds it, calls Start once and then Step
// until it says stop. Stream errors are not caught by any member.
class Viewer {
public:
    explicit Viewer(ViewerContext context);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // The start-up: chooses the archive (the one argument when it names an existing
    // regular file, otherwise the "Open DAT File" requester), starts the log, lists the
    // levels, loads the first one (or the one the context's level names; a level it does
    // not name is told in a box, "ERROR: No level LEVEL in ARCHIVE.DAT; the first level
    // is shown."), opens the window, loads the flag digits and sets the
    // clear colour. A first level whose map cannot be loaded is drawn as its notice and
    // told in the box of a switch to it ("ERROR: Couldn't load level NAME!"), and the loop
    // runs. nullopt when the loop is to run; otherwise the exit status: 0 for every end
    // (requester cancelled, no levels, background tiles missing), 1 when the window cannot
    // be opened.
    std::optional<int> Start();
    // One turn of the loop: draws and presents when something changed since the last
    // picture (always on the first step), reads the key table once and acts (the open
    // page takes the keys instead), then tells whether to go on and, when idle, when it
    // acts next without input. The keys repeat on the viewer's clock as read at the start
    // of the step, so steps that come more often (woken by the mouse, or by the window
    // system's own key repeat) do not repeat them sooner. It never sleeps; it blocks only
    // while a message box (F1, a level that cannot be loaded) is open. Without a canvas or a
    // keyboard it says stop at once.
    StepResult Step();

    // The archive path as the user gave it; lists its map info entries into LevelList,
    // with the log's two directory lines and an empty line. At most kMaxListedLevels are
    // listed: past them the log says how many are listed and a message tells the user.
    void ReadLevelList(const Text& archivePath);
    // The first `most` levels only, without a log line: the headers behind them are not
    // read (kelvarn view of one level).
    void ReadLevelList(const Text& archivePath, size_t most);
    // CurrentLevel set to index (no check), then LoadCurrentLevel.
    void SelectLevel(int32_t index);
    // Zoom z (1 to 4): the virtual resolution ScreenWidth / z x ScreenHeight / z, the
    // whole columns and rows that fit, the scroll limits for the map (0 without one) and
    // the scroll brought within them. Any other z changes nothing.
    void SetZoom(uint8_t z);
    // The map column x and row y at the top left, each brought into 0 .. MaxScrollX and
    // 0 .. MaxScrollY.
    void ScrollTo(int32_t x, int32_t y);
    // The flag overlay on or off (Tab).
    void SetShowFlags(bool on) { view_.ShowFlags = on; }
    // One picture: cleared, the level's visible cells, flag overlay and actors, then
    // presented. Without a map the level's name and a notice are shown instead. Nothing
    // without a canvas.
    void DrawLevel();
    // Key I: the cursor information on or off; off forgets a held cell.
    void SetShowInfo(bool on);
    // The cell whose information stays shown, as a click holds it; nullopt lets it follow
    // the pointer again.
    void HoldCell(std::optional<CellPosition> cell) { inspection_.held = cell; }
    // Key L: the level list over the map, the current level selected; each level's map
    // size is read when it opens (its warnings are not shown).
    void OpenLevelList();
    // Key T: the tile browser on tile set 0 (background), 1 (foreground) or 2 (bonus).
    void OpenTileBrowser(int32_t set);
    // Key H or ?: the help overlay, every key and the mouse over the map.
    void OpenHelp();
    // The note in the window; empty when none is shown.
    const Text& Note() const { return note_; }

    // The canvas and keyboard the viewer draws on and reads (the window's, or a software
    // canvas in the tool); the virtual resolution and key repeats start afresh.
    void AttachScreen(CanvasPtr canvas, KeyboardPtr keyboard);
    // Flags of the images made from now on; 0 (hard-edged) at start.
    void SetImageFlags(uint32_t flags) { imageFlags_ = flags; }
    void SetFlagDigits(ImagePtr digits) { flagDigits_ = std::move(digits); }

    // "Kelvarn Level Viewer v1.0", then " - " and the archive's file name once chosen:
    // the message-box caption and the log's header.
    const Text& Title() const { return title_; }
    // The window caption: Title(), then " - " and the name of the level shown once a
    // level is chosen ("Kelvarn Level Viewer v1.0 - demo.DAT - LEVEL2"). It follows
    // every level switch.
    Text WindowTitle() const;
    const Text& ArchivePath() const { return archivePath_; }
    // The archive's map info entries in directory order, one level each; may be empty.
    const std::vector<DatFileEntryPtr>& LevelList() const { return levelList_; }
    int32_t CurrentLevel() const { return currentLevel_; }
    // The level shown; its map is null when it could not be loaded.
    const LoadedLevel& Level() const { return level_; }
    // The hex digits 0-F of the flag overlay (16 frames of 8 x 8), or absent.
    const ImagePtr& FlagDigits() const { return flagDigits_; }
    uint32_t ImageFlags() const { return imageFlags_; }
    const ViewState& View() const { return view_; }
    const InspectionState& Inspection() const { return inspection_; }
    // The page open over or instead of the map; Map when none is.
    InspectionPage OpenPage() const { return openPage_ ? openPage_->Kind() : InspectionPage::Map; }
    const TileBrowserPage& TileBrowser() const { return tileBrowserPage_; }
    Screen& GetScreen() { return screen_; }
    const ClockPtr& GetClock() const { return clock_; }

private:
    // Loads LevelList[CurrentLevel] with the log's six lines and the image flags of the
    // moment. The previous level goes first, so nothing of it remains, also when the new
    // one fails. An index outside LevelList leaves the level empty and logs nothing.
    void LoadCurrentLevel();
    // CurrentLevel one back (from the first to the last) / one on (from the last to the
    // first); then LoadCurrentLevel.
    void SelectPreviousLevel();
    void SelectNextLevel();

    // The message box "Map size:\t\tW x H\n\nbg - fg - bonus" (information icon), then
    // the keys and repeat counters flushed.
    void ShowInfoBox();
    // Page Up / Page Down: SelectPreviousLevel / SelectNextLevel, then SetZoom again for
    // the new map's scroll limits; a map that cannot be loaded is told in a message box.
    void SwitchToPreviousLevel();
    void SwitchToNextLevel();

    // Opens level index of the list exactly as a level switch by Page Up / Page Down
    // does (log lines, zoom, message for a level that cannot be loaded).
    void SwitchToLevel(int32_t index);
    // Back to the map from the open page, the keys flushed.
    void ClosePage();
    // F12: the picture the window shows, drawn again at ScreenWidth x ScreenHeight by the
    // software canvas, saved as ARCHIVE-LEVEL-YYYYMMDD-HHMMSS.png in the pictures folder;
    // the log and a note in the window for two seconds say where, or that it failed.
    // The saved path, or empty on failure.
    Text SaveScreenshot();
    void LogWrite(const Text& text) { log_->Write(text); }
    void LogWriteLine(const Text& text) { log_->WriteLine(text); }
    void ShowMessage(const Text& text, bool error);
    // Start from the level list on, with the archive chosen and the title set.
    std::optional<int> StartWith(const Text& archive);
    // The index of the level to open on: the one the context's level names among the
    // listed levels, else 0 after the box that says so.
    int32_t StartLevel();
    // The name of entry CurrentLevel, or empty.
    Text CurrentLevelName() const;
    Text UnloadableText() const;
    void DrawUnloadableNotice();
    Text InfoText() const;
    // A level switch, then the zoom again for the new map's scroll limits. A damaged map
    // entry makes a level that cannot be loaded; any other stream error is shown as
    // ShowDamage shows it and passes on (it ends the viewer).
    void SwitchLevel(void (Viewer::*select)());
    // The message box for a stream error that ends the viewer: what is damaged, in
    // which archive and entry ("ERROR: the archive FILE is damaged: entry NAME expands
    // beyond its declared size", "... entry NAME reaches past its end"; for a broken
    // chain of headers whose entry has no name, or one with control characters, "ERROR:
    // FILE: not a DAT archive, or damaged (an entry reaches past the end at offset N)").
    void ShowDamage(const TStreamException& error);
    // Carries out the commands of the keys read this step, whose repeats count from
    // nowMs; true when one of them acted.
    bool ReadKeyTable(uint64_t nowMs);
    // When a held key of the map repeats or the note goes, whichever comes first.
    std::optional<uint64_t> NextDueMs() const;
    // The picture without presenting it: cleared, the level (unless the open page shows
    // instead of it), the overlays and the note.
    void ComposePicture();
    // The overlays in picture pixels: the cursor information, the open page, the note.
    void DrawOverlays();
    void DrawCursorInfo();
    void DrawNote();
    // The new keys and the pointer (viewer_input.cpp), for the open page or the map; true
    // when the picture changed.
    bool ReadInspectionInput();
    // The map's own keys (I, L, T, H, ?, F11, F12) and pointer (drag, wheel, the cell under it),
    // at picture pixel px, py (inPicture when it lies on the picture).
    bool ActOnMapPress(Key key);
    bool ActOnMapPointer(const PointerState& pointer, int px, int py, bool inPicture);
    bool DragMap(const PointerState& pointer, int px, int py);
    // Does what the open page asked; true when the picture changed.
    bool Carry(const PageReply& reply);
    // The picture's place in the window now, and whether a window pixel lies on it.
    PictureFit Fit() const;
    bool PictureAt(int wx, int wy) const;
    // The map cell at a picture pixel.
    std::optional<CellPosition> CellAtPicture(int px, int py) const;
    void ShowNote(const Text& text);

    ViewerContext context_;
    ClockPtr clock_;
    ViewerLogPtr log_;
    // The boxes of the viewer and the loaders' warnings, each followed by the keyboard's
    // SyncHeldKeys.
    std::shared_ptr<KeySyncingMessageBox> messages_;
    std::shared_ptr<DialogMessageBox> dialogBox_;  // the boxes when they are the dialogs'

    Text title_ = kViewerName;
    Text archivePath_;
    std::vector<DatFileEntryPtr> levelList_;
    int32_t currentLevel_ = 0;
    bool switching_ = false;  // a level switch is loading: a damaged map is unloadable
    LoadedLevel level_;
    ImagePtr flagDigits_;
    uint32_t imageFlags_ = 0;
    ViewState view_;
    Screen screen_;
    bool redraw_ = true;  // the picture is out of date

    InspectionState inspection_;
    // A left-button drag of the map: where it started (picture pixels), the scroll then,
    // whether it scrolled.
    struct Drag {
        bool active = false;
        int x = 0, y = 0;
        int32_t scrollX = 0, scrollY = 0;
        bool moved = false;
    } drag_;
    LevelListPage levelListPage_;
    TileBrowserPage tileBrowserPage_;
    HelpPage helpPage_;
    ToolPage* openPage_ = nullptr;  // one of the pages, or null on the map
    Text note_;
    uint64_t noteUntilMs_ = 0;                // on the viewer's clock
    int windowWidth_ = 0, windowHeight_ = 0;  // the window size of the last picture
    // The screen's virtual scale at the zoom, kept while the overlays draw at scale 1.
    double zoomScaleX_ = 1.0, zoomScaleY_ = 1.0;
};

// The desktop host: runs viewer's Start, then Step until it says stop; after a step that
// drew it waits for the canvas's next frame (WaitForFrame: 60 Hz), after an idle step it
// waits for input on the keyboard (Keyboard::WaitForInput) for IdleWaitMs (kQuietWaitMs
// when nothing is due and the keyboard's wait ends at input), so that a key press or a
// click is handled at once. Returns the exit status; stream errors are not
// caught.
int RunViewer(Viewer& viewer);
// A viewer built from the context, run as above.
int RunViewer(const ViewerContext& context);

}  // namespace kelvarn
