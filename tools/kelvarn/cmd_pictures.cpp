// Commands of the picture files: `pic` (a PIC file to PNG), `pics` (a picture archive's
// header and tables as JSON, or one of its images as PNG) and `rle-picture` (run-length
// coded gapped planes to PNG).
#include <CLI/CLI.hpp>
#include <climits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "graphics/picture_files.h"
#include "tools/kelvarn/cmd_general.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

using Json = nlohmann::ordered_json;

// ---- pic ----

struct PicOptions {
    // The palette is kept by name and looked up in RunPic, so a command line without --palette
    // takes the same path as one that names a palette.
    std::string input, output, palette = "default";
};

// Peeks at the header to refuse an oversized picture, then rewinds and lets LoadPicFile do the
// real parsing. The output name is checked before the input is opened, so an unusable name costs
// no reading.
void RunPic(const PicOptions& o) {
    if (!PictureOutputArgument(o.output)) return;
    MemoryStreamPtr in = LoadInputFile(o.input);
    if (!in) return;
    // The size in the header is refused before the decoder allocates anything.
    if (in->Size() >= 8 && in->ReadString(4) == Text(u"PIC\0", 4)) {
        // The signature takes 4 bytes and the two shorts 4 more, which is why the condition asks
        // for at least 8. Width comes first in the file, and the two initialisers run in that
        // order. The width counts bytes of 8 pixels: 40 gives 320 pixels.
        const int widthBytes = in->ReadShort(), height = in->ReadShort();
        if (!PictureFits(int64_t(widthBytes) * 8, height, o.input)) return;
    }
    // The peek has moved the position past the signature, and past the sizes too when it matched.
    // LoadPicFile gets the stream from its first byte, so the rewind must stay outside the block
    // above.
    in->Seek(0);
    PixelImagePtr image;
    image = LoadPicFile(in, NamedPalette(o.palette));
    if (!image) {
        // A file that is too short or has another signature skips the size check above and ends up
        // here too, so the message spells out the whole header rule.
        Fail("no PIC picture in " + o.input +
             ": it must start with PIC and a zero byte, then a width of 1 to 2048 bytes and a "
             "height of 1 to 16384 rows");
        return;
    }
    WritePicture(*image, o.output);
}

// ---- pics ----

struct PicsOptions {
    // The numbers stay text until WritePicsImage parses them, because an empty string is how "not
    // given" is told from a real value: --image 0 asks for the first image, and an empty base or
    // planeSize selects the header's positions.
    std::string input, output, image, base, planeSize, palette = "default";
    bool cga = false;
    // The palette text is never empty, so only the option's count() tells whether the user typed
    // --palette. AddPictureCommands must set this pointer before RunPics runs.
    CLI::Option* paletteGiven = nullptr;
};

// The header fields and both tables in the order of the structure; names with all their
// characters, zero characters included, as UTF-8 of the code points.
Json PicsJson(const TPicsStructure& pics) {
    // Starting from an explicit array makes an archive without entries print [] where a default
    // Json would print null. The sprites below follow the same rule.
    Json images = Json::array();
    for (const ImageEntryPtr& e : pics.Images) {
        // Each inner pair starts with a string, which is what makes the JSON library build an
        // object from the list rather than an array of arrays.
        images.push_back({{"Width", e->Width},
                          {"Height", e->Height},
                          {"Offset", e->Offset},
                          {"Name", Utf8FromText(e->Name)}});
    }
    Json sprites = Json::array();
    for (const SpriteEntryPtr& e : pics.Sprites) {
        sprites.push_back({{"Width", e->Width},
                           {"Height", e->Height},
                           {"Offset", e->Offset},
                           {"MaskOffset", e->MaskOffset},
                           {"HitBox", e->HitBox},
                           {"Name", Utf8FromText(e->Name)}});
    }
    // Json is the ordered variant, so keys are printed in the order they are assigned here. Moving
    // a line changes the output.
    Json json;
    json["FontStart"] = pics.FontStart;
    json["TileStart"] = pics.TileStart;
    json["ImageStart"] = pics.ImageStart;
    json["SpriteStart"] = pics.SpriteStart;
    json["ImageEntriesStart"] = pics.ImageEntriesStart;
    json["SpriteEntriesStart"] = pics.SpriteEntriesStart;
    json["BluePlaneStart"] = pics.BluePlaneStart;
    json["GreenPlaneStart"] = pics.GreenPlaneStart;
    json["RedPlaneStart"] = pics.RedPlaneStart;
    json["IntensityPlaneStart"] = pics.IntensityPlaneStart;
    json["FontCount"] = pics.FontCount;
    json["TileCount"] = pics.TileCount;
    json["ImageCount"] = pics.ImageCount;
    json["SpriteCount"] = pics.SpriteCount;
    json["Images"] = std::move(images);
    json["Sprites"] = std::move(sprites);
    return json;
}

// Decodes image index of the archive in file with the base and plane size given, or the
// defaults from the header's plane positions.
void WritePicsImage(const PicsOptions& o, const TPicsStructure& pics, const StreamPtr& file) {
    // This has to come before the index is parsed: with no images the upper limit below would be
    // -1, leaving an empty range.
    if (pics.Images.empty()) {
        Fail("the archive has no images: " + o.input);
        return;
    }
    const auto index = NumberArgument(o.image, "--image", 0, int64_t(pics.Images.size()) - 1);
    if (!index) return;
    const int64_t defaultBase = pics.BluePlaneStart;
    // The subtraction is done in 64 bits so that positions far apart cannot overflow; the result
    // is narrowed only when it is passed to the decoder.
    const int64_t defaultPlaneSize = int64_t(pics.GreenPlaneStart) - pics.BluePlaneStart;
    auto base = o.base.empty() ? std::optional<int64_t>(defaultBase)
                               : NumberArgument(o.base, "--base", INT_MIN, INT_MAX);
    auto planeSize = o.planeSize.empty()
                         ? std::optional<int64_t>(defaultPlaneSize)
                         : NumberArgument(o.planeSize, "--plane-size", INT_MIN, INT_MAX);
    if (!base || !planeSize) return;
    if (*planeSize < INT_MIN || *planeSize > INT_MAX) {
        Fail("the header's plane positions give no usable plane size; give --plane-size");
        return;
    }
    // The index was limited to 0 through size - 1 above, so the cast and the lookup stay within
    // the table.
    const ImageEntryPtr& entry = pics.Images[size_t(*index)];
    // The entry's width is in bytes, and a byte holds 4 pixels with --cga and 8 otherwise: 5 bytes
    // make 20 or 40 pixels. Widening before the multiplication keeps a large width from
    // overflowing.
    if (!PictureFits(int64_t(entry->Width) * (o.cga ? 4 : 8), entry->Height,
                     o.input + ": image " + o.image))
        return;
    PixelImagePtr image;
    // The 2-bit decoder takes neither a plane size nor a palette, which is why RunPics refuses
    // those options together with --cga.
    if (o.cga) {
        image = DecodeCgaImageEntry(file, entry, int32_t(*base));
    } else {
        image = DecodeImageEntry(file, entry, int32_t(*base), int32_t(*planeSize),
                                 NamedPalette(o.palette));
    }
    if (!image) {
        Fail("image " + o.image + " (" + std::to_string(entry->Width) + " bytes x " +
             std::to_string(entry->Height) + " rows) cannot be decoded");
        return;
    }
    WritePicture(*image, o.output);
}

// Settles which options go together before touching the file, then either decodes one image or
// prints the tables. The argument checks depend only on the command line, so a wrong combination
// is reported even when the input does not exist.
void RunPics(const PicsOptions& o) {
    const bool imageWanted = !o.image.empty();
    // These options affect only the decoding of an image. Without --image they would have no
    // effect on the JSON, so they are refused rather than ignored.
    if (!imageWanted &&
        (o.cga || !o.base.empty() || !o.planeSize.empty() || o.paletteGiven->count() > 0)) {
        FailArgument("--cga, --base, --plane-size and --palette need --image");
        return;
    }
    if (o.cga && (!o.planeSize.empty() || o.paletteGiven->count() > 0)) {
        FailArgument("--plane-size and --palette do not apply to --cga images");
        return;
    }
    if (imageWanted && o.output.empty()) {
        FailArgument("--image needs -o FILE.png");
        return;
    }
    // Only the image path demands a picture name; without --image the same option names a JSON
    // file or is left out for stdout.
    if (imageWanted && !PictureOutputArgument(o.output)) return;
    MemoryStreamPtr file = LoadInputFile(o.input);
    if (!file) return;
    PicsStructurePtr pics = ReadPicsStructure(file);
    if (imageWanted) {
        // The structure holds only sizes and positions, so the stream goes along with it for the
        // pixel bytes.
        WritePicsImage(o, *pics, file);
        return;
    }
    // dump() without an indent gives the whole object on one line, and the newline added here ends
    // it.
    const std::string text = ForOutput(o.output, PicsJson(*pics).dump()) + "\n";
    WriteOutput(o.output, text.data(), text.size());
}

// ---- rle-picture ----

struct RlePictureOptions {
    std::string input, output, widthBytes, height, palette = "default";
};

void RunRlePicture(const RlePictureOptions& o) {
    // Dividing the side limit by 8 keeps the width in pixels within that limit, since each byte
    // becomes 8 pixels.
    const auto widthBytes =
        NumberArgument(o.widthBytes, "--width-bytes", 1, kMaxPixelImageSide / 8);
    const auto height = NumberArgument(o.height, "--height", 1, kMaxPixelImageSide);
    // The order matters: the two numbers are dereferenced in the PictureFits call, so the tests
    // that they exist must come first. The input is probed separately because the decoder below
    // takes a path, not an opened stream.
    if (!widthBytes || !height || !PictureOutputArgument(o.output) ||
        !PictureFits(*widthBytes * 8, *height, o.input) || !CanOpenInput(o.input))
        return;
    PixelImagePtr image;
    image = DecodeGappedPlanesRle(ArgText(o.input), int(*widthBytes), int(*height),
                                  NamedPalette(o.palette));
    if (!image) {
        Fail("no picture decoded from " + o.input);
        return;
    }
    WritePicture(*image, o.output);
}

}  // namespace

void AddPictureCommands(CLI::App& app) {
    // CLI11 keeps references to the bound fields and fills them during parsing, after this
    // function has returned. The callback's copy of the shared pointer keeps the options alive
    // until then; the other two commands do the same.
    auto pic = std::make_shared<PicOptions>();
    CLI::App* picCmd = app.add_subcommand("pic", "Decode a PIC picture file into an RGBA PNG");
    picCmd->add_option("IN", pic->input, "the PIC file")->required();
    AddPaletteOption(*picCmd, pic->palette);
    picCmd->add_option("-o,--output", pic->output, "the PNG file to write")->required();
    picCmd->footer(
        "A PIC file: \"PIC\" and a zero byte, the width in bytes (u16, 8 pixels each), the "
        "height (u16), then colour planes 0 to 3 of width x height bytes each. Bytes past the "
        "end of the file read as 0. Exit status 1 when the file is no PIC file.");
    picCmd->callback([pic] { RunPic(*pic); });

    auto pics = std::make_shared<PicsOptions>();
    CLI::App* cmd = app.add_subcommand(
        "pics", "Print a picture archive's header and tables as JSON, or decode one image");
    cmd->add_option("IN", pics->input, "the picture archive")->required();
    cmd->add_option("--image", pics->image, "index of the image to decode (0 is the first)");
    cmd->add_flag("--cga", pics->cga, "decode the image as 4 colours (2 bits a pixel)");
    cmd->add_option("--base", pics->base,
                    "position of colour plane 0 (default: the header's BluePlaneStart)");
    cmd->add_option("--plane-size", pics->planeSize,
                    "bytes from one colour plane to the next (default: GreenPlaneStart - "
                    "BluePlaneStart)");
    AddPaletteOption(*cmd, pics->palette);
    // The lookup works only after AddPaletteOption has registered the option, because get_option
    // throws for an unknown name.
    pics->paletteGiven = cmd->get_option("--palette");
    cmd->add_option("-o,--output", pics->output,
                    "the PNG file to write with --image; the JSON file otherwise (default: "
                    "stdout)");
    cmd->footer(
        "Without --image: one JSON object with the header fields (positions in bytes), "
        "Images (Width, Height, Offset, Name) and Sprites (Width, Height, Offset, MaskOffset, "
        "HitBox, Name); names keep all their 8 or 12 characters, zero characters included. "
        "With --image N: image N's Width x Height bytes are read from base + k x plane-size + "
        "Offset for colour plane k (with --cga: Width x Height bytes of 2-bit pixels from "
        "base + Offset), into a picture of Width x 8 (--cga: x 4) by Height pixels. Bytes "
        "past the end of the file read as 0.");
    cmd->callback([pics] { RunPics(*pics); });

    auto rle = std::make_shared<RlePictureOptions>();
    CLI::App* rleCmd =
        app.add_subcommand("rle-picture",
                           "Decode a picture of four gapped planes in the control-byte run-length "
                           "coding into an RGBA PNG");
    rleCmd->add_option("IN", rle->input, "the run-length coded file")->required();
    rleCmd->add_option("--width-bytes", rle->widthBytes, "bytes in one row of a plane")->required();
    rleCmd->add_option("--height", rle->height, "rows")->required();
    AddPaletteOption(*rleCmd, rle->palette);
    rleCmd->add_option("-o,--output", rle->output, "the PNG file to write")->required();
    // For the 320 x 200 example a plane is 40 x 200 = 8000 bytes; with the 192-byte gap the planes
    // start at 0, 8192, 16384 and 24576 of the decoded data.
    rleCmd->footer(
        "The decoded bytes hold colour planes 0 to 3 of width-bytes x height bytes, with 192 "
        "bytes between one plane and the next (a 320 x 200 picture: --width-bytes 40 "
        "--height 200).");
    rleCmd->callback([rle] { RunRlePicture(*rle); });
}

}  // namespace kelvarn::tool
