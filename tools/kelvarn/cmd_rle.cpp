// Commands of the run-length codings: `rle decode|encode` (control-byte packets),
// `rleb decode` (flag byte), `rlew decode|expand` (flag word).
#include <CLI/CLI.hpp>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "archive/memory_stream.h"
#include "archive/rle_streams.h"
#include "tools/kelvarn/cmd_general.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

namespace {

// One struct serves all the codings. The flag stays empty for the `rle` commands, which neither
// register nor read it.
struct RunLengthOptions {
    std::string input;
    std::string output;
    std::string flag;
};

// Passes every byte that in delivers to out, in blocks.
void CopyStream(TStream& in, TStream& out) {
    // One block of 65536 bytes is reused for the whole copy, so memory use does not grow with the
    // stream.
    std::vector<uint8_t> block(1 << 16);
    // Holds the count of the latest read. Only that many bytes are written, so a short last block
    // adds nothing stale, and a count of 0 or less ends the loop.
    int n;
    while ((n = in.Read(block.data(), int(block.size()))) > 0) out.WriteBytes(block.data(), n);
}

// Opens the input as a decoding stream over the whole file read into memory (so that the
// decoder's many small reads stay off the file system), writes everything it delivers to
// the output and closes both.
template <class Open>
void WriteDecoded(const RunLengthOptions& o, Open open) {
    // The input is loaded before the output is opened, so a failed load leaves the output
    // untouched.
    MemoryStreamPtr coded = LoadInputFile(o.input);
    if (!coded) return;
    // The callers' lambdas return different kinds of reader; they are held here through their
    // common base, so one copy loop serves all three codings.
    std::shared_ptr<TRunLengthStream> decoded = open(coded);
    StreamPtr out = OpenByteOutput(o.output);
    // When the output cannot be opened, nothing is copied, but the decoder is still closed below.
    if (out) {
        CopyStream(*decoded, *out);
        out->Close();
    }
    decoded->Close();
}

void RunRleDecode(const RunLengthOptions& o) {
    WriteDecoded(o, [](const MemoryStreamPtr& in) { return ReadRLEStream(in); });
}

// Codes the whole input into memory first and opens the output only once the coding is complete.
void RunRleEncode(const RunLengthOptions& o) {
    StreamPtr in = OpenInputStream(ArgText(o.input));
    if (!in) {
        Fail("cannot open " + o.input);
        return;
    }
    // The coding is at most one control byte longer per 128 bytes, plus the length word.
    const int64_t capacity = int64_t(in->Size()) + in->Size() / 64 + 64;
    // The memory stream takes its capacity as an int, so a larger value would be cut by the cast
    // below.
    if (capacity > INT_MAX) {
        in->Close();
        Fail("input too large to encode: " + o.input);
        return;
    }
    MemoryStreamPtr coded = CreateMemoryStream(int(capacity));
    // The writer puts its packets into coded, which this function keeps hold of to read the result
    // from afterwards.
    RLEStreamPtr writer = WriteRLEStream(coded);
    CopyStream(*in, *writer);
    // Must come before coded is read, so that nothing the writer still has to put out is left
    // behind.
    writer->Close();
    in->Close();
    if (StreamPtr out = OpenByteOutput(o.output)) {
        out->WriteBytes(coded->Data(), coded->Size());
        out->Close();
    }
}

// The caller's max matches the type it casts to, 0xFF for a byte and 0xFFFF for a word, so no
// accepted flag is cut short.
std::optional<int64_t> Flag(const RunLengthOptions& o, int64_t max) {
    return NumberArgument(o.flag, "--flag", 0, max);
}

// The lambda may capture the flag by reference because WriteDecoded calls it before returning.
void RunRlebDecode(const RunLengthOptions& o) {
    if (std::optional<int64_t> flag = Flag(o, 0xFF))
        WriteDecoded(o,
                     [&](const MemoryStreamPtr& in) { return ReadRLEBStream(in, uint8_t(*flag)); });
}

void RunRlewDecode(const RunLengthOptions& o) {
    if (std::optional<int64_t> flag = Flag(o, 0xFFFF))
        WriteDecoded(
            o, [&](const MemoryStreamPtr& in) { return ReadRLEWStream(in, uint16_t(*flag)); });
}

// Skips WriteDecoded, because RlewExpand writes to the output by itself instead of acting as a
// stream to copy from. With N = 5 and one run of 3 words, decode delivers 5 bytes and expand all
// 6.
void RunRlewExpand(const RunLengthOptions& o) {
    std::optional<int64_t> flag = Flag(o, 0xFFFF);
    if (!flag) return;
    MemoryStreamPtr coded = LoadInputFile(o.input);
    if (!coded) return;
    if (StreamPtr out = OpenByteOutput(o.output)) {
        RlewExpand(coded, out, uint16_t(*flag));
        out->Close();
    }
}

// One subcommand over IN with -o, and --flag when flagHelp is given.
void AddCodingCommand(CLI::App& group, const std::string& name, const std::string& description,
                      const std::string& flagHelp, void (*run)(const RunLengthOptions&)) {
    // Each subcommand gets its own struct, so values parsed for one cannot show up in another.
    auto options = std::make_shared<RunLengthOptions>();
    CLI::App* cmd = group.add_subcommand(name, description);
    cmd->add_option("IN", options->input, "the input file")->required();
    // An empty help text marks a coding without a flag. Where the option exists it is required, so
    // Flag does not meet an empty text.
    if (!flagHelp.empty()) cmd->add_option("--flag", options->flag, flagHelp)->required();
    cmd->add_option("-o,--output", options->output, "file to write (default: stdout)");
    cmd->callback([options, run] { run(*options); });
}

}  // namespace

// Builds three groups, each of which needs exactly one subcommand.
void AddRunLengthCommands(CLI::App& app) {
    CLI::App* rle = app.add_subcommand(
        "rle", "The control-byte run-length coding: N (s32) decoded bytes, then packets");
    rle->require_subcommand(1);
    // The two ranges give runs of 3 to 130 and literal stretches of 1 to 128 bytes. A control byte
    // of 5 repeats the next byte 8 times, and one of 200 is followed by 73 plain bytes.
    rle->footer(
        "A packet's control byte c of 0-127 is followed by one byte, repeated c + 3 times; "
        "c of 128-255 by c - 127 bytes taken as they are.");
    AddCodingCommand(*rle, "decode", "Write the decoded bytes", "", RunRleDecode);
    AddCodingCommand(*rle, "encode",
                     "Write the coding of the input's bytes (runs of 3 or more equal bytes become "
                     "repeat packets)",
                     "", RunRleEncode);

    CLI::App* rleb = app.add_subcommand(
        "rleb", "The flag-byte run-length coding: N (s32) decoded bytes, then coded bytes");
    rleb->require_subcommand(1);
    // A data byte equal to the flag cannot stand for itself and has to be coded as a run, with a
    // count of 1 if it occurs once.
    rleb->footer(
        "The flag byte is followed by a count byte n and a value byte: n copies of the value "
        "(n = 0: 256). Any other byte stands for itself. A file that ends early decodes as "
        "zero bytes until N bytes are written.");
    AddCodingCommand(*rleb, "decode", "Write the decoded bytes",
                     "the flag byte, 0-255 (decimal or 0x hexadecimal)", RunRlebDecode);

    CLI::App* rlew = app.add_subcommand(
        "rlew", "The flag-word run-length coding: N (s32) decoded bytes, then u16 words");
    rlew->require_subcommand(1);
    rlew->footer(
        "The flag word is followed by a count word n and a value word: n copies of the value. "
        "decode takes n = 0 as 65536 copies and stops after exactly N bytes (an odd N ends on "
        "a low byte); expand writes nothing for n = 0 and writes whole words, a run whole even "
        "where it passes N. A file that ends early decodes as zero words until N bytes are "
        "written (expand with flag 0 stops where the file ends).");
    // Shared by both subcommands, which accept the same range through Flag.
    const std::string wordFlag = "the flag word, 0-65535 (decimal or 0x hexadecimal)";
    AddCodingCommand(*rlew, "decode", "Write the decoded bytes (the stream reader)", wordFlag,
                     RunRlewDecode);
    AddCodingCommand(*rlew, "expand", "Write the expanded words (whole u16 words, no length word)",
                     wordFlag, RunRlewExpand);
}

}  // namespace kelvarn::tool
