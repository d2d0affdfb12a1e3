// The viewer's level: loading the current level with its log lines, and level switching
// with wrap-around.
#include "app/viewer.h"

namespace kelvarn {

void Viewer::LoadCurrentLevel() {
    // Emptied before the checks, so an index out of range, a null entry or a throwing load leaves
    // nothing of the previous level.
    level_ = LoadedLevel();
    if (currentLevel_ < 0 || static_cast<size_t>(currentLevel_) >= levelList_.size()) return;
    const DatFileEntryPtr& entry = levelList_[static_cast<size_t>(currentLevel_)];
    if (!entry) return;
    // SwitchLevel sets switching_ around this call and afterwards reports a null map itself; any
    // other load asks for Raise.
    level_ = LoadLevel(StreamSource(archivePath_), entry->FFileName, log_.get(), imageFlags_,
                       *messages_, switching_ ? MapDamage::Unloadable : MapDamage::Raise);
}

// The index is stored unchecked; one out of range stays and gives an empty level.
void Viewer::SelectLevel(int32_t index) {
    currentLevel_ = index;
    LoadCurrentLevel();
}

void Viewer::SelectPreviousLevel() {
    const auto n = static_cast<int32_t>(levelList_.size());
    // Adding n - 1 keeps the dividend from going negative: with 5 levels, 0 becomes 4 % 5 = 4. An
    // empty list skips the division by zero.
    if (n > 0) currentLevel_ = (currentLevel_ + n - 1) % n;
    LoadCurrentLevel();
}

void Viewer::SelectNextLevel() {
    const auto n = static_cast<int32_t>(levelList_.size());
    if (n > 0) currentLevel_ = (currentLevel_ + 1) % n;
    LoadCurrentLevel();
}

Text Viewer::WindowTitle() const {
    const Text level = CurrentLevelName();
    return level.empty() ? title_ : title_ + u" - " + level;
}

Text Viewer::CurrentLevelName() const {
    if (currentLevel_ < 0 || static_cast<size_t>(currentLevel_) >= levelList_.size()) return Text();
    const DatFileEntryPtr& entry = levelList_[static_cast<size_t>(currentLevel_)];
    return entry ? entry->FFileName : Text();
}

}  // namespace kelvarn
