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
    if (const auto* chain = dynamic_cast<const TDatDamageException*>(&error)) {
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
