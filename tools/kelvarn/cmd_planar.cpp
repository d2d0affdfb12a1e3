// Commands of planar data without a container: `planar decode` (any decoder layout to a
// PNG) and `planar encode` (a PNG to block or interleaved planes).
#include <CLI/CLI.hpp>
#include <climits>
#include <memory>
#include <string>

#include "graphics/planar_decoders.h"
#include "graphics/planar_encoders.h"
#include "platform/message_box.h"
#include "platform/png_io.h"
#include "tools/kelvarn/cmd_general.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// One row of the layout table. RunDecode uses it to refuse options that the layout ignores and to
// turn bytes into pixels, so those checks need no tests on layout names.
struct Layout {
    const char* name;
    int pixelsPerByte;  // 8 for the 4-plane layouts, 4 for the 2-bit ones
    bool takesOptions;
    bool takesPlaneSize;
};

// The names must agree with the list in the --layout check of AddPlanarCommands and with the
// branches in RunDecode. A new layout needs all three; a name missing from the branches would fall
// into the last one and be decoded as cga-interlaced.
const Layout kLayouts[] = {
    {"planes", 8, true, false},      {"strided", 8, true, true},
    {"interleaved", 8, true, false}, {"gapped", 8, false, false},
    {"cga-masked", 4, true, false},  {"cga-interlaced", 4, false, false},
};

const Layout& FindLayout(const std::string& name) {
    // The left side is a std::string, so this compares characters, not pointers. The reference
    // returned points into the constant table and stays valid for the whole run.
    for (const Layout& layout : kLayouts)
        if (name == layout.name) return layout;
    return kLayouts[0];  // the option's check admits only the names above
}

struct DecodeOptions {
    std::string input, output, layout;
    std::string widthBytes, height;
    // These defaults are parsed by NumberArgument just like typed values. Since they are never
    // empty, the text cannot show whether an option was given; the three pointers below exist for
    // that.
    std::string options = "0", start = "-1", planeSize = "-1", palette = "default";
    CLI::Option* optionsGiven = nullptr;
    CLI::Option* planeSizeGiven = nullptr;
    CLI::Option* paletteGiven = nullptr;
};

// Fails when an option was given that the layout does not use.
bool OptionFits(const CLI::Option* given, bool used, const std::string& layout) {
    // An option left at its default has a count of 0 and passes for every layout. Only one
    // actually typed can be refused, even when its value equals the default.
    if (given->count() == 0 || used) return true;
    FailArgument(given->get_name() + " does not apply to --layout " + layout);
    return false;
}

// Checks the options against the layout, parses the numbers, tests the output name and picture
// size, and only then loads the file and picks a decoder. Nothing is read from the input for a
// command line that is refused.
void RunDecode(const DecodeOptions& o) {
    const Layout& layout = FindLayout(o.layout);
    // A palette is used only by the 4-plane layouts, so 8 pixels per byte serves as the test for
    // it; the 2-bit decoders below are called without one.
    if (!OptionFits(o.optionsGiven, layout.takesOptions, o.layout) ||
        !OptionFits(o.planeSizeGiven, layout.takesPlaneSize, o.layout) ||
        !OptionFits(o.paletteGiven, layout.pixelsPerByte == 8, o.layout))
        return;
    // The limit depends on the layout so that the width in pixels stays within the side limit: the
    // same number of bytes gives half as many pixels in the 2-bit layouts as in the 4-plane ones.
    const auto widthBytes =
        NumberArgument(o.widthBytes, "--width-bytes", 1, kMaxPixelImageSide / layout.pixelsPerByte);
    const auto height = NumberArgument(o.height, "--height", 1, kMaxPixelImageSide);
    const auto options = NumberArgument(o.options, "--options", 0, 255);
    const auto start = NumberArgument(o.start, "--start", -1, INT_MAX);
    const auto planeSize = NumberArgument(o.planeSize, "--plane-size", INT_MIN, INT_MAX);
    // The optionals must be tested before PictureFits dereferences two of them; the short-circuit
    // order guarantees that.
    if (!widthBytes || !height || !options || !start || !planeSize ||
        !PictureOutputArgument(o.output) ||
        !PictureFits(*widthBytes * layout.pixelsPerByte, *height, o.input))
        return;

    MemoryStreamPtr in = LoadInputFile(o.input);
    if (!in) return;
    // The ranges given to NumberArgument make these narrowing casts lossless; widening a range
    // above means looking at the casts again. The same holds for the options, limited to 0 through
    // 255 for one byte.
    const int w = int(*widthBytes), h = int(*height), s = int(*start);
    const auto opt = uint8_t(*options);
    PixelImagePtr image;
    {
        const Palette& palette = NamedPalette(o.palette);
        // The copy into a std::string makes the comparisons below work on characters; comparing
        // the table's pointer with a literal would compare addresses.
        const std::string name = layout.name;
        // The four decoders named in this chain take the start position as an argument, -1
        // included. The last branch serves the two layouts that take neither options nor a start.
        if (name == "planes") {
            image = DecodePlanes(in, opt, w, h, s, palette);
        } else if (name == "strided") {
            image = DecodePlanesStrided(in, opt, w, h, s, int(*planeSize), palette);
        } else if (name == "interleaved") {
            image = DecodeInterleavedPlanes(in, opt, w, h, s, palette);
        } else if (name == "cga-masked") {
            image = DecodeCgaMasked(in, opt, w, h, s);
        } else {
            // These two read from the current position.
            if (s != -1) in->Seek(s);
            image = name == "gapped" ? DecodeGappedPlanes(in, w, h, palette)
                                     : DecodeCgaInterlaced(in, w, h);
        }
    }
    if (!image) {
        Fail("no picture decoded from " + o.input);
        return;
    }
    WritePicture(*image, o.output);
}

struct EncodeOptions {
    std::string input, output, layout;
    std::string options = "0", palette = "default";
    CLI::Option* optionsGiven = nullptr;
};

// Counts the error messages shown, printing every message on standard error.
class ErrorCounter : public StderrMessageBox {
public:
    void Show(const Text& text, bool error) override {
        // Only messages flagged as errors are counted; others are printed without affecting the
        // exit status.
        errors += error ? 1 : 0;
        StderrMessageBox::Show(text, error);
    }
    // RunEncode reads this after the encoder returns, as the encoders are called without using any
    // result.
    int errors = 0;
};

// Reads the PNG before opening the output, so an unreadable picture never gets as far as the
// output file. The encoder reports through the counter, which then decides the exit status.
void RunEncode(const EncodeOptions& o) {
    const bool interleaved = o.layout == "interleaved";
    // Only the interleaved layout uses the options byte, so typing --options with planes is an
    // argument error even for the value 0.
    if (!OptionFits(o.optionsGiven, interleaved, o.layout)) return;
    const auto options = NumberArgument(o.options, "--options", 0, 255);
    if (!options) return;
    PixelImagePtr image = ReadPng(ArgText(o.input));
    if (!image) {
        Fail("cannot read a PNG picture from " + o.input + " (damaged, or larger than " +
             std::to_string(kMaxPixelImageSide) + " pixels a side or " +
             std::to_string(kMaxPixelImagePixels) + " pixels)");
        return;
    }
    StreamPtr out = OpenByteOutput(o.output);
    if (!out) return;
    // The encoders report on standard error.
    ErrorCounter counter;
    const Palette& palette = NamedPalette(o.palette);
    if (interleaved)
        EncodeInterleavedPlanes(image, uint8_t(*options), out, palette, counter);
    else
        EncodePlanes(image, out, palette, counter);
    // A picture that cannot be encoded leaves no file: the output is dropped unclosed.
    if (image->Width() % 8 == 0) out->Close();
    // A width of 322 leaves a remainder of 2 and is refused here with its own message. In the
    // other branch the counter has already printed the encoder's errors, so only the exit status
    // is set.
    if (image->Width() % 8 != 0)
        Fail("the picture is " + std::to_string(image->Width()) +
             " pixels wide, not a multiple of 8; nothing written");
    else if (counter.errors > 0)
        ExitStatus() = 1;
}

}  // namespace

void AddPlanarCommands(CLI::App& app) {
    CLI::App* planar =
        app.add_subcommand("planar", "Planar picture data without a header: decode and encode");
    // Exactly one of decode and encode must follow; `planar` alone is a parse error.
    planar->require_subcommand(1);

    auto dec = std::make_shared<DecodeOptions>();
    CLI::App* decode = planar->add_subcommand("decode", "Decode planar data into an RGBA PNG");
    decode->add_option("IN", dec->input, "the planar data file")->required();
    // The check runs during parsing, so RunDecode sees only these names and FindLayout always
    // finds its row.
    decode
        ->add_option("--layout", dec->layout,
                     "planes: mask (options 1) and 4 planes packed; strided: the same planes "
                     "--plane-size bytes apart; interleaved: mask and plane bytes per 8 pixels; "
                     "gapped: 4 planes with 192 bytes between them; cga-masked: mask and 2-bit "
                     "pixels; cga-interlaced: even rows, 192 bytes, odd rows")
        ->required()
        ->check(CLI::IsMember(
            {"planes", "strided", "interleaved", "gapped", "cga-masked", "cga-interlaced"}));
    decode->add_option("--width-bytes", dec->widthBytes, "bytes in one row of a plane")->required();
    decode->add_option("--height", dec->height, "rows")->required();
    // The chained calls each return the option itself, so the pointer kept is the one whose
    // count() OptionFits reads. capture_default_str copies the field's present value into the help
    // text, so the default is written only once, in DecodeOptions.
    dec->optionsGiven =
        decode
            ->add_option("--options", dec->options,
                         "1 mask present, 2 opaque where the mask is clear, 4 all opaque "
                         "(sums allowed); not for gapped and cga-interlaced")
            ->capture_default_str();
    decode
        ->add_option("--start", dec->start,
                     "position of the first byte to read; -1 is the start of the file")
        ->capture_default_str();
    // With -1 and a mask, the file is taken as five equal parts: 40000 bytes give planes 8000
    // apart. Without a mask 32000 bytes give the same distance.
    dec->planeSizeGiven =
        decode
            ->add_option("--plane-size", dec->planeSize,
                         "strided only: bytes from one plane to the next; -1 takes the file "
                         "size / 5 with a mask, / 4 without")
            ->capture_default_str();
    AddPaletteOption(*decode, dec->palette);
    // Must follow AddPaletteOption, which registers the option looked up here.
    dec->paletteGiven = decode->get_option("--palette");
    decode->add_option("-o,--output", dec->output, "the PNG file to write")->required();
    decode->footer(
        "Output is widthBytes x 8 pixels wide (x 4 for the cga layouts); transparent pixels "
        "keep their colour with alpha 0. Bytes past the end of the file read as 0.");
    decode->callback([dec] { RunDecode(*dec); });

    auto enc = std::make_shared<EncodeOptions>();
    CLI::App* encode = planar->add_subcommand(
        "encode",
        "Encode a PNG (width a multiple of 8) into planar data, colours matched to "
        "the nearest palette entry");
    encode->add_option("IN", enc->input, "the PNG file")->required();
    // With just two names admitted, RunEncode can reduce the layout to one bool; a third layout
    // would be encoded as planes until that is changed.
    encode
        ->add_option("--layout", enc->layout,
                     "planes: the 4 planes one after another (what decode --layout planes "
                     "reads); interleaved: per 8 pixels a mask byte (when --options is not 0) "
                     "and the 4 plane bytes")
        ->required()
        ->check(CLI::IsMember({"planes", "interleaved"}));
    enc->optionsGiven =
        encode
            ->add_option("--options", enc->options,
                         "interleaved only: 0 no mask byte; otherwise a mask byte, bit set "
                         "where alpha >= 0x80, inverted when the value holds 2")
            ->capture_default_str();
    AddPaletteOption(*encode, enc->palette);
    // Not required, unlike the output of decode: when left out, RunEncode passes an empty name to
    // OpenByteOutput.
    encode->add_option("-o,--output", enc->output, "file to write (default: stdout)");
    encode->callback([enc] { RunEncode(*enc); });
}

}  // namespace kelvarn::tool
