// The viewer as the web page runs it: files kept in the module's file system, start-up,
// paced turns, the queued boxes and what the page shows beside the picture.
#include "app/web/viewer_page.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/process.h"

namespace kelvarn {

namespace {

// Writes the bytes as the file; false when any part of it cannot be written.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // With size 0 data is not touched, so an empty file succeeds even with a null pointer.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Buffered bytes may reach the file only on closing, so a failed close counts as a failed
    // write too.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

// Where an archive of that name is kept, relative to the viewer's folder.
std::string ArchiveFileName(const std::string& name) {
    // Either kind of slash ends the folder part: "maps\A.DAT" and "maps/A.DAT" both give "A.DAT".
    const size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const bool unnamed = base.empty() || base == "." || base == "..";
    // An archive called log.txt would share its path with the viewer's log, so it becomes
    // files/log.txt; "maps/" has an empty last part and becomes files/archive.DAT.
    if (!unnamed && base != "log.txt" && base != "hexdigits.png") return base;
    std::string kept = "files/";
    kept.append(unnamed ? "archive.DAT" : base);
    return kept;
}

}  // namespace

ViewerPage::ViewerPage(const std::string& folder)
    : window_(std::make_shared<WebWindowSystem>()),
      dialogs_(std::make_shared<WebDialogs>()),
      clock_(std::make_shared<SystemClock>()) {
    // Without the folder the files are kept in the working directory as it is.
    mkdir(folder.c_str(), 0755);
    // The result of mkdir is not looked at because it also fails for a folder that already exists;
    // chdir tells whether the folder can be used.
    if (chdir(folder.c_str()) != 0) return;
}

bool ViewerPage::PutFile(const std::string& name, const uint8_t* data, size_t size) {
    return WriteFile(name, data, size);
}

// Drops the run but keeps the window, dialogs and clock objects for the next viewer. Open calls it
// before writing the new archive: the removal below would otherwise delete a new file of the same
// name.
void ViewerPage::EndRun() {
    viewer_ = nullptr;
    log_ = nullptr;
    dialogs_->Clear();
    window_->CloseWindow();
    window_->Keys()->Flush();
    if (!archiveFile_.empty()) std::remove(archiveFile_.c_str());
    archiveFile_.clear();
    running_ = false;
}

void ViewerPage::Open(const std::string& name, const uint8_t* data, size_t size) {
    EndRun();
    opened_ = true;
    name_ = name;
    const std::string file = ArchiveFileName(name);
    if (file.rfind("files/", 0) == 0) mkdir("files", 0755);
    if (!WriteFile(file, data, size)) {
        dialogs_->Message(
            kViewerName, u"ERROR: Couldn't keep " + TextFromBytes(name) + u" in the page's memory!",
            true);
        return;
    }
    // Set only after a complete write, so EndRun has a file to remove just when one was kept.
    archiveFile_ = file;

    ViewerContext context;
    context.arguments = {u"kelvarn-viewer", TextFromBytes(file)};
    context.windowSystem = window_;
    context.dialogs = dialogs_;
    context.clock = clock_;
    log_ = std::make_shared<ViewerLog>(clock_);
    context.log = log_;
    // Stored before Start runs, because EndOnStreamError takes the box's title from viewer_.
    viewer_ = std::make_unique<Viewer>(std::move(context));
    try {
        // An empty result from Start means the run goes on; a value means it is already over, and
        // the log is closed at once.
        running_ = !viewer_->Start().has_value();
        if (!running_) CloseLog();
    } catch (const std::exception& e) {
        EndOnStreamError(e);
    }
    // Clears the pause left by the previous archive, so the first Frame takes a turn whatever its
    // nowMs is.
    idle_ = false;
    nextTurnMs_ = 0;
}

// Needs log_ and viewer_ set. Both stay in place afterwards, so the title and archive name can
// still be read once the run is over.
void ViewerPage::CloseLog() {
    try {
        log_->Close();
    } catch (const std::exception& e) {
        dialogs_->Message(viewer_->Title(), TextFromBytes(e.what()), true);
    }
}

void ViewerPage::EndOnStreamError(const std::exception& error) {
    dialogs_->Message(viewer_->Title(), TextFromBytes(error.what()), true);
    running_ = false;
    CloseLog();
}

bool ViewerPage::Frame(double nowMs) {
    if (!running_ || dialogs_->HasBox()) return false;
    if (idle_ && nowMs < nextTurnMs_) return false;
    StepResult step;
    try {
        step = viewer_->Step();
    } catch (const std::exception& e) {
        EndOnStreamError(e);
        return false;
    }
    running_ = step.goOn;
    if (!running_) CloseLog();
    idle_ = step.idle;
    // IdleWaitMs works on the viewer's clock and gives a duration, which is added to the page's
    // own time, so the two scales need not agree. With nowMs 1000 and a wait of 50, an idle viewer
    // skips the frames at 1016 and 1033 and steps at 1050.
    nextTurnMs_ = nowMs + IdleWaitMs(step, clock_->NowMs());
    return step.drew;
}

void ViewerPage::Key(int vk, bool down) {
    if (dialogs_->HasBox()) return;
    // Esc on the map would end the run, and a page is closed by its tab: its press reaches
    // the viewer only to close the level list or the tile browser.
    const bool mapShown = !viewer_ || viewer_->OpenPage() == InspectionPage::Map;
    // Only the press is dropped. When Esc has closed the level list, its release arrives with the
    // map shown and must still pass, or the key would stay down.
    if (down && vk == KeyCode(kelvarn::Key::Escape) && mapShown) return;
    window_->Keys()->KeyEvent(static_cast<kelvarn::Key>(vk), down);
}

void ViewerPage::ReleaseKeys() {
    window_->Keys()->ReleaseAll();
}

void ViewerPage::PointerMove(int x, int y, bool inside) {
    if (!dialogs_->HasBox()) window_->Keys()->PointerMove(x, y, inside);
}

void ViewerPage::PointerButton(int x, int y, bool down) {
    if (!dialogs_->HasBox()) window_->Keys()->PointerButton(x, y, down);
}

void ViewerPage::Wheel(int steps) {
    if (!dialogs_->HasBox()) window_->Keys()->PointerWheel(steps);
}

ViewerPage::State ViewerPage::GetState() const {
    // The box is tested first: a failed start reads as Message until its box is closed, and then
    // as Error.
    if (dialogs_->HasBox()) return State::Message;
    if (running_) return State::Ready;
    return opened_ ? State::Error : State::Loading;
}

void ViewerPage::CloseBox() {
    dialogs_->CloseFront();
    window_->Keys()->Flush();
}

const PixelImage* ViewerPage::Picture() const {
    const SoftwareCanvasPtr& canvas = window_->Window();
    return canvas ? &canvas->Picture() : nullptr;
}

int ViewerPage::LevelIndex() const {
    // Tests running_ and not viewer_, since the viewer object outlives its run; while running_ is
    // true viewer_ is set.
    return running_ ? viewer_->CurrentLevel() : -1;
}

Text ViewerPage::LevelName() const {
    const int index = LevelIndex();
    // A negative index also covers a missing viewer, so this test must come before viewer_ is
    // used.
    if (index < 0 || static_cast<size_t>(index) >= viewer_->LevelList().size()) return Text();
    const DatFileEntryPtr& entry = viewer_->LevelList()[static_cast<size_t>(index)];
    return entry ? entry->FFileName : Text();
}

Text ViewerPage::Title() const {
    return viewer_ ? viewer_->WindowTitle() : Text(kViewerName);
}

Text ViewerPage::ArchiveName() const {
    // Without a viewer, as when the archive could not be written, the name comes from what was
    // last passed to Open.
    return viewer_ ? FilePart(viewer_->ArchivePath()) : FilePart(TextFromBytes(name_));
}

Text ViewerPage::LogText() const {
    // Read from the working directory at each call and not through log_, so the text is still
    // there after the log is closed.
    std::ifstream in("log.txt", std::ios::binary);
    if (!in) return Text();
    return TextFromBytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace kelvarn
