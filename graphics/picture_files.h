// Readers of the picture archive (header, image and sprite tables, 16- and 4-colour
// images), of PIC picture files and of run-length coded gapped-plane pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/object.h"
#include "archive/stream.h"
#include "graphics/palette.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// One image of the archive: Width in bytes of a plane row (8 pixels each for 16 colours,
// 4 for 4 colours), Height in rows, Offset of the image within each plane, and Name with
// all 8 of its characters (zero characters kept).
class TImageEntry : public TObject {
public:
    uint16_t Width = 0;
    uint16_t Height = 0;
    int32_t Offset = 0;
    Text Name;
};
using ImageEntryPtr = std::shared_ptr<TImageEntry>;

// One sprite of the archive; Name keeps all 12 of its characters.
class TSpriteEntry : public TObject {
public:
    uint16_t Width = 0;
    uint16_t Height = 0;
    int32_t Offset = 0;
    int32_t MaskOffset = 0;
    int64_t HitBox = 0;
    Text Name;
};
using SpriteEntryPtr = std::shared_ptr<TSpriteEntry>;

// The archive header with both tables. Positions are in bytes (stored in 16-byte units).
class TPicsStructure : public TObject {
public:
    int32_t FontStart = 0;
    int32_t TileStart = 0;
    int32_t ImageStart = 0;
    int32_t SpriteStart = 0;
    int32_t ImageEntriesStart = 0;
    int32_t SpriteEntriesStart = 0;
    int32_t BluePlaneStart = 0;
    int32_t GreenPlaneStart = 0;
    int32_t RedPlaneStart = 0;
    int32_t IntensityPlaneStart = 0;  // stored in 16 bits: at most 0xFFFF0
    uint16_t FontCount = 0;
    int32_t TileCount = 0;
    int32_t ImageCount = 0;
    int32_t SpriteCount = 0;
    std::vector<ImageEntryPtr> Images;
    std::vector<SpriteEntryPtr> Sprites;
};
using PicsStructurePtr = std::shared_ptr<TPicsStructure>;

// Picture archive layout, little-endian:
//   0  u16  ignored
//   2  9 x s32  FontStart, TileStart, ImageStart, SpriteStart, ImageEntriesStart,
//               SpriteEntriesStart, BluePlaneStart, GreenPlaneStart, RedPlaneStart,
//               each times 16 (a shift left by 4 in 32 bits)
//   38 u16  IntensityPlaneStart, times 16
//   40 4 x u16  FontCount, TileCount, ImageCount, SpriteCount
//   48 ImageCount image entries of 16 bytes, then SpriteCount sprite entries of 32 bytes
// The tables are read straight on from the header; the stored table positions are not
// used. A short file reads as zeros (entries of zeros, names of characters 0). The
// source (a path or a stream) is opened with OpenInputStream and closed when done;
// null when it cannot be opened.
PicsStructurePtr ReadPicsStructure(const StreamSource& source);

// 0 u16 Width, 2 u16 Height, 4 s32 Offset, 8 Name (8 bytes). Null for a null stream.
ImageEntryPtr ReadImageEntry(const StreamPtr& stream);
// 0 u16 Width, 2 u16 Height, 4 s32 Offset, 8 s32 MaskOffset, 12 s64 HitBox, 20 Name
// (12 bytes). Null for a null stream.
SpriteEntryPtr ReadSpriteEntry(const StreamPtr& stream);

// A 16-colour image of Width x 8 by Height pixels: colour bit k from Width x Height
// bytes at base + k x planeSize + Offset (positions computed in 64 bits and held to the
// 32-bit range), looked up in the palette, every pixel opaque. The stream stays
// open, after the bit-3 plane. Null for a null stream or entry, or a size the decoders
// refuse (0, or wider or higher than kMaxPixelImageSide), checked before anything is
// read. Reads past the data are the stream's (zeros on memory streams).
PixelImagePtr DecodeImageEntry(const StreamPtr& stream, const ImageEntryPtr& entry, int32_t base,
                               int32_t planeSize, const Palette& palette);
// A 4-colour image of Width x 4 by Height pixels from Width x Height bytes at
// base + Offset, bits 7-6 leftmost, colours from CgaPalette, every pixel opaque. Null
// as for DecodeImageEntry.
PixelImagePtr DecodeCgaImageEntry(const StreamPtr& stream, const ImageEntryPtr& entry,
                                  int32_t base);

// PIC file: 0 magic "PIC" and a zero byte, 4 u16 width in bytes, 6 u16 height, 8 four
// planes of width x height bytes (colour bit 0 first), the palette given, opaque. Null when
// the source cannot be opened, lacks the magic or has a size the decoders refuse. A
// path is closed when done; a stream is left after the last plane.
PixelImagePtr LoadPicFile(const StreamSource& source, const Palette& palette);
// The part of a PIC file from the width field on, read from the source's position.
PixelImagePtr ReadPicBody(const StreamSource& source, const Palette& palette);

// Four planes of widthBytes x height bytes with 192-byte gaps, stored in the
// control-byte run-length coding: opened with ReadRLEStream and decoded with
// DecodeGappedPlanes. Null when the source cannot be opened or the size is refused.
PixelImagePtr DecodeGappedPlanesRle(const StreamSource& source, int widthBytes, int height,
                                    const Palette& palette);

}  // namespace kelvarn
