// The viewer's message box for a damaged archive, shown before the stream error that ends
// the viewer.
#include "app/viewer.h"
#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "platform/process.h"

namespace kelvarn {

void Viewer::ShowDamage(const TStreamException& error) {
    const Text archive = FilePart(archivePath_);
    Text text;
    const auto* chain = dynamic_cast<const TDatDamageException*>(&error);
    if (chain && chain->GetKind() == TDatDamageException::Kind::PastEnd &&
        !chain->EntryName().empty()) {
        text = u"ERROR: the archive " + archive + u" is damaged: entry " + chain->EntryName() +
               u" reaches past its end";
    } else if (chain) {
        // A broken chain without a name to tell: most likely no archive at all.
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
