// The codes of the archive's LZW format, shared by the decoders (lzw.cpp, lzw_memory.cpp) and
// the encoder (lzw_encoder.cpp): 9- to 12-bit codes packed least significant bit first, 0-255
// literal bytes, 256 the end of the data, 257-4095 dictionary strings, each defined as
// the previous code's string and the first byte of the next; the decoded bytes then pass
// a run-length stage whose escape byte is 0x90.
#pragma once

namespace kelvarn::lzw {

inline constexpr int kEndCode = 256;
inline constexpr int kFirstEntry = 257;
inline constexpr int kLastEntry = 4095;
inline constexpr int kEscape = 0x90;
// Codes start 9 bits wide and widen by a bit when the entry just defined reaches
// kFirstWidening, then each doubling of it up to 2048 (12 bits).
inline constexpr int kFirstWidth = 9;
inline constexpr int kFirstWidening = 512;
inline constexpr int kLastWidth = 12;
// No string is longer than the number of entries plus its first byte.
inline constexpr int kMaxStringLength = kLastEntry - kFirstEntry + 2;

}  // namespace kelvarn::lzw
