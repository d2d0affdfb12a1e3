// The viewer's start-up: archive choice, title, log, level list, first level, window,
// flag digits, then the loop.
#include "app/viewer.h"

#include <string>

#include "app/screen_helpers.h"
#include "app/viewer_level.h"
#include "app/viewer_log.h"
#include "app/viewer_loop.h"
#include "platform/dialog_message_box.h"
#include "platform/process.h"

namespace kelvarn {

Text ViewerTitle = kViewerName;
Text ArchivePath;
std::vector<DatFileEntryPtr> LevelList;
ImagePtr FlagDigits;

namespace {

// The one argument when it names an existing regular file, else the requester's answer
// (empty when cancelled or without dialogs).
Text ChooseArchive(const ViewerContext& context) {
    if (context.arguments.size() == 2 && IsRegularFile(context.arguments[1]))
        return context.arguments[1];
    if (!context.dialogs) return Text();
    return context.dialogs->OpenFile(u"Open DAT File", u"DAT Files (*.DAT):DAT", Text());
}

}  // namespace

int RunViewer(const ViewerContext& context) {
    int status = 0;
    if (!StartViewer(context, &status)) return status;
    RunViewerLoop();
    return 0;
}

bool StartViewer(const ViewerContext& context, int* status) {
    *status = 0;
    ViewerTitle = kViewerName;
    SetViewerClock(context.clock);
    std::shared_ptr<DialogMessageBox> dialogBox;
    if (context.messageBox) {
        SetMessageBoxService(context.messageBox);
    } else {
        dialogBox = std::make_shared<DialogMessageBox>(context.dialogs, ViewerTitle);
        SetMessageBoxService(dialogBox);
    }

    ArchivePath = ChooseArchive(context);
    if (ArchivePath.empty()) return false;
    ViewerTitle += u" - " + FilePart(ArchivePath);
    if (dialogBox) dialogBox->SetCaption(ViewerTitle);

    LogWrite(u"reading level file entries from \"" + ArchivePath + u"\"... ");
    LevelList = ReadDatDirectory(StreamSource(ArchivePath), DAT_MAP_INFO);
    LogWriteLine(u"done");
    LogWriteLine(u"number of level files: " + T(std::to_string(LevelList.size())));
    LogWriteLine(u"");

    // An archive without levels has nothing to show; say so rather than open an empty
    // window.
    if (LevelList.empty()) {
        LogWriteLine(u"no level files to show");
        ShowMessage(u"ERROR: No levels found in " + ArchivePath, true);
        return false;
    }

    CurrentLevel = 0;
    LoadCurrentLevel();
    if (!CurrentMap) return false;

    WindowRequest request;
    request.width = ScreenWidth;
    request.height = ScreenHeight;
    request.depth = 0;
    request.hertz = 60;
    request.flags = 0;
    request.title = ViewerTitle;
    CanvasPtr canvas = context.windowSystem ? context.windowSystem->OpenWindow(request) : nullptr;
    if (!canvas) {
        LogWriteLine(u"could not open the window");
        ShowMessage(u"ERROR: Couldn't open the viewer window!", true);
        *status = 1;
        return false;
    }
    SetScreenCanvas(canvas);
    SetScreenKeyboard(context.windowSystem->GetKeyboard());

    SetDefaultImageFlags(0);
    SetZoom(1);
    FlagDigits = LoadFlagDigits(u"hexdigits.png");
    if (!BgTiles) {
        ShowMessage(u"ERROR: Couldn't load tile graphics!", true);
        return false;
    }
    SetClearColorRGB(kViewerClearColour);
    BeginViewerLoop();
    return true;
}

ImagePtr LoadFlagDigits(const Text& path) {
    return LoadImageFile(path, 8, 8, 0, 16, GetDefaultImageFlags());
}

void ResetViewer() {
    ResetLog();
    ResetViewerLevel();
    ResetViewerLoop();
    ViewerTitle = kViewerName;
    ArchivePath.clear();
    LevelList.clear();
    FlagDigits = nullptr;
    SetViewerClock(nullptr);
    SetMessageBoxService(nullptr);
    SetScreenCanvas(nullptr);
    SetScreenKeyboard(nullptr);
    VirtualScaleX = VirtualScaleY = 1.0;
    KeyRepeatCounters.fill(0);
    SetDefaultImageFlags(IMAGE_FILTERED);
}

}  // namespace kelvarn
