// The LZW encoder of the archive's compressed entries (run-length stage, then 9- to
// 12-bit codes): the counterpart of LzwExpand, used by the archive writer.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvarn {

using Bytes = std::vector<uint8_t>;

// The run-length stage alone: a byte 0x90 becomes 0x90 0x00; a run of 3 to 255 equal
// bytes becomes the byte, 0x90 and the run's length (longer runs are split).
Bytes RunLengthEncode(const Bytes& data);

// Run-length stage then LZW codes of 9 to 12 bits, packed least significant bit first,
// so that LzwExpand(result, data.size()) gives data back byte for byte. The end code
// follows the last code while the dictionary is not full; after that the data ends
// exactly with the last code. Empty data gives the end code alone.
Bytes LzwCompress(const Bytes& data);

// Codes packed least significant bit first with the decoder's widths (the 1st to 256th
// code 9 bits, up to the 768th 10, up to the 1792nd 11, then 12): for hand-made code
// sequences (tests of the decoder), valid or not. Values are cut to their code's width.
Bytes PackLzwCodes(const std::vector<int>& codes);

}  // namespace kelvarn
