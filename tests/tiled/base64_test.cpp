// Base64 both ways: the alphabet's test vectors, every byte value, the characters that
// decoding skips and the ones it refuses.
#include "tiled/base64.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

// Runs Base64Encoded and Base64Decoded against fixed texts and against each other, with BytesOf
// turning literals into the byte vectors that are compared. Decoded results are compared with
// plain vectors, while refused texts must give a result that tests as false.
std::vector<uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, digits] : vectors) {
        EXPECT_EQ(Base64Encoded(BytesOf(plain)), digits) << plain;
        EXPECT_EQ(Base64Decoded(digits), BytesOf(plain)) << digits;
    }
}

TEST(Base64Test, KeepsEveryByteValue) {
    std::vector<uint8_t> bytes;
    // The 256 values make 85 groups of three and one byte over, so the padded ending is covered
    // too.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(255 - i));
    const std::string digits = Base64Encoded(bytes);
    EXPECT_EQ(digits.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64Decoded(digits), bytes);
}

TEST(Base64Test, SkipsWhiteSpaceAndPaddingAnywhere) {
    EXPECT_EQ(Base64Decoded("\n  Zm9v\r\n\tYmE=\n"), BytesOf("fooba"));
    // Padding in the middle does not end the decoding: the four digits around it still form one
    // group.
    EXPECT_EQ(Base64Decoded("Zm=9v"), BytesOf("foo"));
}

TEST(Base64Test, RefusesOtherCharacters) {
    // '-' and '_' are digits of the URL variant of base64 only. "\x80" is negative where char is
    // signed, which matters if a decoder indexes a table with it.
    for (const char* text : {"Zm9v*", "Zm-9", "Zm_9", "Zm9v\x80", "Zm 9v."})
        EXPECT_FALSE(Base64Decoded(text)) << text;
}

}  // namespace
}  // namespace kelvarn
