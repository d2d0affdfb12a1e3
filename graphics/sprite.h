// The sprite decoder: one record of a sprite entry (type 64) as a drawable image whose
// handle is the sprite's hot spot.
#pragma once

#include "archive/dat_entry_source.h"
#include "archive/message_sink.h"
#include "archive/stream.h"
#include "platform/image.h"

namespace kelvarn {

// The pixel image of record index of the entry and the record's drawing offset.
struct DecodedSprite {
    PixelImagePtr pixels;
    int offsetX = 0;
    int offsetY = 0;
};

// Decodes record index (counted from 0; a negative index is the first) of the sprite
// entry (type 64) name, colours from GamePalette, without making a drawable image (the
// tool writes it as PNG). A leading flag byte other than 255 shows "WARNING: wrong
// flag in sprite file" on warnings and decoding goes on. pixels is null when the entry is missing,
// the index lies beyond its records, or the record's width or height is 0.
DecodedSprite DecodeSprite(const DatEntrySource& entries, const Text& name, int index,
                           MessageSink& warnings);
// The same with OpenDatEntry on the archive (a path or a stream, from its position).
DecodedSprite DecodeSprite(const StreamSource& archive, const Text& name, int index,
                           MessageSink& warnings);

// The drawable image (with imageFlags) with its handle at (-offset x, -offset y), or null.
ImagePtr LoadSprite(const DatEntrySource& entries, const Text& name, int index, uint32_t imageFlags,
                    MessageSink& warnings);
ImagePtr LoadSprite(const StreamSource& archive, const Text& name, int index, uint32_t imageFlags,
                    MessageSink& warnings);

}  // namespace kelvarn
