// Base64 (RFC 4648, standard alphabet), the encoding of Tiled's binary layer data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarn {

// The digits of the bytes, padded with '=' to a multiple of four, on one line.
std::string Base64Encoded(std::span<const uint8_t> bytes);

// The bytes of base64 text; white space (space, tab, line feed, carriage return) and '='
// are skipped wherever they stand, and trailing bits that make no whole byte are dropped.
// nullopt when the text holds any other character.
std::optional<std::vector<uint8_t>> Base64Decoded(std::string_view text);
// The number of bytes that Base64Decoded gives for the text, counted without decoding it;
// nullopt where Base64Decoded gives nullopt.
std::optional<size_t> Base64DecodedSize(std::string_view text);

}  // namespace kelvarn
