// The viewer's message box for a damaged archive, shown before the stream error that ends
// the viewer.
#include "app/viewer.h"
#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "platform/process.h"

namespace kelvarn {

namespace {

// Whether the name can stand in a message as it is: not empty, no control characters. A
// name of garbage bytes most likely means that the file is no archive at all.
bool ShowableName(const Text& name) {
    if (name.empty()) return false;
    for (char16_t c : name)
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return false;
    return true;
}

}  // namespace

void Viewer::ShowDamage(const TStreamException& error) {
    const Text archive = FilePart(archivePath_);
    Text text;
    const auto* chain = dynamic_cast<const TDatDamageException*>(&error);
    if (chain && chain->GetKind() == TDatDamageException::Kind::PastEnd &&
        ShowableName(chain->EntryName())) {
        text = u"ERROR: the archive " + archive + u" is damaged: entry " + chain->EntryName() +
               u" reaches past its end";
    } else if (chain) {
        // A broken chain without a name to show.
        text = u"ERROR: " + archivePath_ + u": not a DAT archive, or damaged (" +
               TextFromBytes(chain->Describe()) + u")";
    } else if (const auto* expansion = dynamic_cast<const TEntryExpansionException*>(&error)) {
        text = u"ERROR: the archive " + archive + u" is damaged: entry " + expansion->EntryName() +
               u" expands beyond its declared size";
    } else {
        text = u"ERROR: the archive " + archive + u" could not be read while loading level " +
               CurrentLevelName() + u" (" + TextFromBytes(error.what()) + u")";
    }
    ShowMessage(text, true);
}

}  // namespace kelvarn
