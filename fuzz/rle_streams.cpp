// Fuzzes the run-length streams. Byte 0 chooses the reader (mod 5: control byte, flag
// byte, flag word, RlewExpand, writer round trip) and the block size of the reads;
// bytes 1-2 are the flag; the rest is the coded data in a memory stream. Reading goes
// on until Eof or 8 KiB, so corrupt lengths cannot make a run last long.
#include "archive/rle_streams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/memory_stream.h"
#include "tools/testkit/archive_writer.h"

namespace {

using namespace kelvarn;

constexpr int kMaxDecoded = 1 << 13;

// Reads until Eof or the bound, with single-byte calls in between, and checks that Pos
// counts what was delivered.
void Drain(TRunLengthStream& stream, int block, bool countsOneByte) {
    std::vector<uint8_t> buffer(static_cast<size_t>(block));
    int delivered = 0;
    while (stream.Eof() == 0 && delivered < kMaxDecoded) {
        const int n = stream.Read(buffer.data(), block);
        if (n <= 0 || n > block) __builtin_trap();
        delivered += n;
        if (stream.Eof() == 0 && delivered % 7 == 0) {
            stream.ReadOneByte();
            if (countsOneByte) ++delivered;
        }
        if (stream.Pos() != delivered) __builtin_trap();
    }
    if (stream.Size() >= 0 && stream.Pos() > stream.Size()) __builtin_trap();
    stream.Close();
}

// The writer's coding of the bytes decodes to the same bytes.
void RoundTrip(const testkit::Bytes& input) {
    MemoryStreamPtr coded = CreateMemoryStream(int(input.size()) * 2 + 16);
    RLEStreamPtr writer = WriteRLEStream(coded);
    // Flush in the middle as well: the output stays one valid coding.
    const size_t half = input.size() / 2;
    if (half > 0) writer->WriteBytes(input.data(), int(half));
    writer->Flush();
    if (input.size() > half) writer->WriteBytes(input.data() + half, int(input.size() - half));
    writer->Close();
    coded->Seek(0);
    RLEStreamPtr reader = ReadRLEStream(coded);
    std::vector<uint8_t> back(input.size() + 1);
    const int n = reader->Read(back.data(), int(back.size()));
    if (n != int(input.size()) || reader->Eof() == 0) __builtin_trap();
    for (size_t i = 0; i < input.size(); ++i)
        if (back[i] != input[i]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int mode = data[0] % 5;
    const int block = 1 + data[0] / 5 * 7;
    const auto flag = uint16_t(data[1] | data[2] << 8);
    const testkit::Bytes coded(data + 3, data + size);
    switch (mode) {
        case 0:
            Drain(*ReadRLEStream(testkit::StreamOf(coded)), block, false);
            break;
        case 1:
            Drain(*ReadRLEBStream(testkit::StreamOf(coded), uint8_t(flag)), block, true);
            break;
        case 2:
            Drain(*ReadRLEWStream(testkit::StreamOf(coded), flag), block, true);
            break;
        case 3: {
            MemoryStreamPtr out = CreateMemoryStream(kMaxDecoded);
            try {
                RlewExpand(testkit::StreamOf(coded), out, flag);
            } catch (const TStreamWriteException&) {
                // More output than the bound: the defined outcome of a full stream.
            }
            break;
        }
        default:
            RoundTrip(coded);
            break;
    }
    return 0;
}
