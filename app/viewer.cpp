// The viewer's construction and start-up (archive choice, title, log, level list, first
// level, window, flag digits), and the desktop host's loop.
#include "app/viewer.h"

#include <algorithm>
#include <string>

#include "archive/level_listing.h"
#include "archive/level_reference.h"
#include "platform/process.h"

namespace kelvarn {

namespace {

// The one argument when it names an existing regular file, else the requester's answer,
// started in the start folder (empty when cancelled or without dialogs).
Text ChooseArchive(const ViewerContext& context) {
    if (context.arguments.size() == 2 && IsRegularFile(context.arguments[1]))
        return context.arguments[1];
    if (!context.dialogs) return Text();
    const Text chosen =
        context.dialogs->OpenFile(u"Open DAT File", u"DAT Files (*.DAT):DAT", context.startFolder);
    // The requester's window had the keyboard meanwhile.
    if (const KeyboardPtr keyboard =
            context.windowSystem ? context.windowSystem->GetKeyboard() : nullptr)
        keyboard->SyncHeldKeys();
    return chosen;
}

}  // namespace

Viewer::Viewer(ViewerContext context)
    : context_(std::move(context)),
      clock_(context_.clock ? context_.clock : std::make_shared<SystemClock>()),
      log_(context_.log ? context_.log : std::make_shared<ViewerLog>(clock_)) {
    std::shared_ptr<MessageSink> boxes = context_.messageBox;
    if (!boxes) {
        dialogBox_ = std::make_shared<DialogMessageBox>(context_.dialogs, title_);
        boxes = dialogBox_;
    }
    messages_ = std::make_shared<KeySyncingMessageBox>(std::move(boxes));
    log_->SetTitle(title_);
}

Viewer::~Viewer() = default;

void Viewer::ShowMessage(const Text& text, bool error) {
    messages_->Show(text, error);
}

void Viewer::AttachScreen(CanvasPtr canvas, KeyboardPtr keyboard) {
    screen_ = Screen(std::move(canvas), std::move(keyboard));
    messages_->SetKeyboard(screen_.GetKeyboard());
}

void Viewer::ReadLevelList(const Text& archivePath) {
    archivePath_ = archivePath;
    LogWrite(u"reading level file entries from \"" + archivePath_ + u"\"... ");
    LevelListing listing = ReadLevelListing(StreamSource(archivePath_), kMaxListedLevels);
    levelList_ = std::move(listing.levels);
    LogWriteLine(u"done");
    LogWriteLine(u"number of level files: " + T(std::to_string(listing.total)));
    if (listing.total > static_cast<int64_t>(levelList_.size())) {
        const Text listed = T(std::to_string(levelList_.size()));
        LogWriteLine(u"only the first " + listed + u" are listed");
        ShowMessage(u"The archive holds " + T(std::to_string(listing.total)) +
                        u" levels; only the first " + listed + u" are listed.",
                    false);
    }
    LogWriteLine(u"");
}

void Viewer::ReadLevelList(const Text& archivePath, size_t most) {
    archivePath_ = archivePath;
    levelList_ = ReadDatDirectory(StreamSource(archivePath_), TypeCode(DatType::MapInfo), most);
}

std::optional<int> Viewer::Start() {
    const Text archive = ChooseArchive(context_);
    if (archive.empty()) return 0;
    title_ += u" - " + FilePart(archive);
    if (dialogBox_) dialogBox_->SetCaption(title_);
    log_->SetTitle(title_);
    // A damaged archive is told in a box before its stream error ends the viewer.
    try {
        return StartWith(archive);
    } catch (const TStreamException& error) {
        ShowDamage(error);
        throw;
    }
}

std::optional<int> Viewer::StartWith(const Text& archive) {
    ReadLevelList(archive);
    // An archive without levels has nothing to show; say so rather than open an empty
    // window.
    if (levelList_.empty()) {
        LogWriteLine(u"no level files to show");
        ShowMessage(u"ERROR: No levels found in " + archivePath_, true);
        return 0;
    }

    SelectLevel(StartLevel());

    WindowRequest request;
    request.width = ScreenWidth;
    request.height = ScreenHeight;
    request.depth = 0;
    request.hertz = 60;
    request.flags = 0;
    request.title = WindowTitle();
    CanvasPtr canvas = context_.windowSystem ? context_.windowSystem->OpenWindow(request) : nullptr;
    if (!canvas) {
        LogWriteLine(u"could not open the window");
        ShowMessage(u"ERROR: Couldn't open the viewer window!", true);
        return 1;
    }
    AttachScreen(canvas, context_.windowSystem->GetKeyboard());

    SetZoom(1);
    flagDigits_ = context_.flagDigitsPath.empty()
                      ? nullptr
                      : LoadFlagDigits(context_.flagDigitsPath, imageFlags_);
    if (level_.map && !level_.bgTiles) {
        ShowMessage(u"ERROR: Couldn't load tile graphics!", true);
        return 0;
    }
    screen_.SetClearColorRGB(kLevelClearColour);
    // A first level whose map cannot be loaded is told as a switch to it tells it, over
    // its notice picture; Page Up / Page Down lead to the other levels.
    if (!level_.map) {
        DrawLevel();
        ShowMessage(u"ERROR: Couldn't load level " + CurrentLevelName() + u"!", true);
        screen_.FlushKeysAndRepeats();
    }
    redraw_ = true;
    return std::nullopt;
}

int32_t Viewer::StartLevel() {
    if (!context_.level) return 0;
    std::vector<Text> names;
    for (const DatFileEntryPtr& entry : levelList_)
        names.push_back(entry ? entry->FFileName : Text());
    if (const std::optional<size_t> found = FindLevel(LevelReference(*context_.level), names))
        return static_cast<int32_t>(*found);
    ShowMessage(u"ERROR: No level " + EntryNameArgument(*context_.level) + u" in " +
                    FilePart(archivePath_) + u"; the first level is shown.",
                true);
    return 0;
}

int IdleWaitMs(const StepResult& step, uint64_t nowMs, int quietMs) {
    if (!step.dueMs) return quietMs;
    if (*step.dueMs <= nowMs) return 0;
    return static_cast<int>(std::min<uint64_t>(*step.dueMs - nowMs, kIdleWaitMs));
}

int RunViewer(Viewer& viewer) {
    if (const std::optional<int> status = viewer.Start()) return *status;
    for (;;) {
        const StepResult step = viewer.Step();
        if (!step.goOn) return 0;
        if (step.drew) viewer.GetScreen().GetCanvas()->WaitForFrame();
        if (!step.idle) continue;
        Clock& clock = *viewer.GetClock();
        Keyboard& keyboard = *viewer.GetScreen().GetKeyboard();
        const int wait = IdleWaitMs(step, clock.NowMs(),
                                    keyboard.WaitEndsAtInput() ? kQuietWaitMs : kIdleWaitMs);
        if (wait > 0) keyboard.WaitForInput(clock, wait);
    }
}

int RunViewer(const ViewerContext& context) {
    Viewer viewer(context);
    return RunViewer(viewer);
}

}  // namespace kelvarn
