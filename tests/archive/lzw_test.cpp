// LzwExpand: the decoding of packed code streams, the run-length stage, the full
// dictionary, damaged data, and round trips through the test kit's encoder.
#include "archive/lzw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "archive/lzw_encoder.h"
#include "archive/memory_stream.h"
#include "tests/archive/archive_files.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/lzw_expansion.h"

namespace kelvarn {
namespace {

using testkit::Bytes;
using testkit::Contents;
using testkit::ExpandLzw;
using testkit::LzwOutcome;
using testkit::StreamOf;

// Expands packed into a destination of capacity expected + room and returns its bytes.
Bytes Expand(const Bytes& packed, int expected, int room = 256) {
    MemoryStreamPtr in = StreamOf(packed);
    MemoryStreamPtr out = CreateMemoryStream(std::max(1, expected + room));
    LzwExpand(in, out, expected);
    return Contents(out);
}

Bytes Ascii(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

struct VectorCase {
    const char* what;
    Bytes packed;
    int expected;
    Bytes output;
};

void PrintTo(const VectorCase& c, std::ostream* os) {
    *os << c.what;
}

class LzwVectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(LzwVectors, ExpandsToTheKnownBytes) {
    const VectorCase& c = GetParam();
    EXPECT_EQ(Expand(c.packed, c.expected), c.output) << c.what;
}

// Codes 0..255 are literals, the codes after the first define 257 upwards, one behind.
INSTANTIATE_TEST_SUITE_P(
    KnownStreams, LzwVectors,
    ::testing::Values(
        // 65 66 257 259 256: 259 is the entry being defined when it is read.
        VectorCase{"ABABABA", {0x41, 0x84, 0x04, 0x1C, 0x08, 0x10}, 7, Ascii("ABABABA")},
        // 65 144 6 66 256: escape with count 6 across two strings.
        VectorCase{"run of A", {0x41, 0x20, 0x19, 0x10, 0x02, 0x10}, 7, Ascii("AAAAAAB")},
        // 144 0 144 3 81 256: an escaped 0x90, then a run of it to three.
        VectorCase{"escaped 0x90 run",
                   {0x90, 0x00, 0x40, 0x1A, 0x10, 0x05, 0x20},
                   4,
                   {0x90, 0x90, 0x90, 0x51}},
        // 65 144 200 256 with expected 10: the run stops at the expected size.
        VectorCase{"run cut at the expected size", PackLzwCodes({65, 144, 200, 256}), 10,
                   Bytes(10, 'A')},
        // 260 is A 0x90 5 (A, then A repeated until it occurs 5 times): its second copy
        // is cut at the expected size like its first pass through the run-length stage.
        VectorCase{"a repeated run cut at the expected size",
                   PackLzwCodes({65, 144, 5, 257, 5, 260, 260, 256}), 17, Bytes(17, 'A')},
        // Packed data that ends early: missing bits are codes 0 up to the expected size.
        VectorCase{"data cut short", PackLzwCodes({66}), 5, {'B', 0, 0, 0, 0}},
        // An end code while bytes are still expected ends the data (no second copy of
        // the pending string, no zero padding).
        VectorCase{"early end code", PackLzwCodes({65, 66, 256}), 9, Ascii("AB")},
        // A code above the entry being defined ends the data after the pending string.
        VectorCase{"code above the entry being defined", PackLzwCodes({65, 66, 300, 67}), 9,
                   Ascii("AB")},
        // A self-referring entry: code 258 read while 257 is being defined.
        VectorCase{"code one above", PackLzwCodes({65, 258, 66}), 5, Ascii("A")},
        // A first code that is no literal: no data at all.
        VectorCase{"first code 256", PackLzwCodes({256, 65, 256}), 3, {}},
        VectorCase{"first code 257", PackLzwCodes({257, 65, 256}), 3, {}},
        VectorCase{"expected size 0", PackLzwCodes({65, 256}), 0, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// 3840 codes that fill the dictionary (the 3840th defines entry 4095) and write "B" and
// 3839 letters A; entry 257 is "BA".
std::vector<int> FillingCodes() {
    std::vector<int> codes{66};
    codes.resize(3840, 65);
    return codes;
}

// After the dictionary is full, codes are written as soon as they are read, and 256 is
// the value 256 of the run-length stage.
TEST(LzwFullDictionary, CodesAreWrittenAtOnceAnd256IsAValue) {
    struct Case {
        const char* what;
        int lastFilling;        // the 3840th code, written as soon as the dictionary is full
        std::vector<int> tail;  // codes after the 3840 that fill the dictionary
        int extra;              // expected bytes beyond the first 3840
        Bytes end;              // the last bytes of the output
        int letterB;            // letters B in the whole output
    };
    Bytes run = Ascii("A");
    run.resize(257, 'B');
    const Case cases[] = {
        {"literal", 65, {66}, 1, Ascii("AB"), 2},
        {"256 outside an escape is a zero byte", 65, {256, 67}, 2, {'A', 0, 'C'}, 1},
        {"256 as an escape count repeats 255 times", 65, {66, 144, 256}, 256, run, 257},
        {"a dictionary code", 65, {257}, 2, Ascii("ABA"), 2},
        // The escape pending as the dictionary fills counts the run with the next code
        // (and more codes behind it, so that they are not the last bytes of the data).
        {"an escape pending across the fill",
         144,
         {65, 66, 257, 66, 66, 66, 66, 66, 66},
         72,
         Ascii("AABBABBBBBB"),
         9},
    };
    for (const Case& c : cases) {
        std::vector<int> codes = FillingCodes();
        codes.back() = c.lastFilling;
        codes.insert(codes.end(), c.tail.begin(), c.tail.end());
        const int expected = 3840 + c.extra;
        Bytes out = Expand(PackLzwCodes(codes), expected);
        ASSERT_EQ(out.size(), size_t(expected)) << c.what;
        ASSERT_GE(out.size(), c.end.size());
        EXPECT_EQ(Bytes(out.end() - c.end.size(), out.end()), c.end) << c.what;
        EXPECT_EQ(out[0], 'B');
        EXPECT_EQ(std::count(out.begin(), out.end(), 'B'), c.letterB) << c.what;
    }
}

// Codes that fill the dictionary (FillingCodes, the last one given), then tail.
std::vector<int> Filled(std::vector<int> tail, int lastFilling = 65) {
    std::vector<int> codes = FillingCodes();
    codes.back() = lastFilling;
    codes.insert(codes.end(), tail.begin(), tail.end());
    return codes;
}

// count copies of code, then tail.
std::vector<int> Repeated(int code, int count, std::vector<int> tail = {}) {
    std::vector<int> codes(static_cast<size_t>(count), code);
    codes.insert(codes.end(), tail.begin(), tail.end());
    return codes;
}

// The code sequences one after the other.
std::vector<int> Then(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// 31 counts of 1 (an escape and 1: no output).
std::vector<int> CountsOfOne() {
    std::vector<int> codes;
    for (int i = 0; i < 31; ++i) codes.insert(codes.end(), {144, 1});
    return codes;
}

// Hand-made streams at the edges of the run-length stage, of the dictionary and of the
// output (the expected size, the room, the end of the data): in place and through views
// (two decoders of their own) they must leave the same bytes, positions and error, in a
// destination full of old bytes, and the output where it is given.
struct EdgeCase {
    const char* what;
    std::vector<int> codes;
    int expected;
    int capacity;  // of the destination, written from byte 2 on
    Bytes output;  // the bytes written, when given
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.what;
}

Bytes Letters(size_t count, char letter) {
    return Bytes(count, static_cast<uint8_t>(letter));
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class LzwEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LzwEdges, InPlaceAsThroughViews) {
    const EdgeCase& c = GetParam();
    const Bytes packed = PackLzwCodes(c.codes);
    const LzwOutcome direct = ExpandLzw(packed, 0, 2, c.capacity, c.expected, false, true);
    const LzwOutcome viewed = ExpandLzw(packed, 0, 2, c.capacity, c.expected, true, true);
    ASSERT_EQ(direct, viewed);
    if (!c.output.empty()) {
        const Bytes written(direct.output.begin() + 2, direct.output.begin() + direct.outPos);
        EXPECT_EQ(written, c.output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LzwEdges,
    ::testing::Values(
        // 257 is "A" 0x90: its escape counts with the first byte of the next string.
        EdgeCase{"an escape at the end of a dictionary string",
                 {65, 144, 2, 257, 3, 66, 256}, 60, 100, Joined({Letters(5, 'A'), Ascii("B")})},
        EdgeCase{"an escape as the last byte of the data", {65, 144, 256}, 60, 100, Ascii("A")},
        EdgeCase{"count 0: one byte 0x90", {66, 144, 0, 67, 256}, 60, 100, {'B', 0x90, 'C'}},
        EdgeCase{"count 1: no repeat", {66, 144, 1, 67, 256}, 60, 100, Ascii("BC")},
        EdgeCase{"count 2: one repeat", {66, 144, 2, 67, 256}, 60, 100, Ascii("BBC")},
        EdgeCase{"count 255", {66, 144, 255, 67, 256}, 600, 700,
                 Joined({Letters(255, 'B'), Ascii("C")})},
        EdgeCase{"a count before any byte repeats 0", {144, 5, 65, 256}, 60, 100,
                 {0, 0, 0, 0, 'A'}},
        // Each code is the entry being defined: strings of 1 to 20 letters.
        EdgeCase{"codes for the entry being defined, beyond a piece",
                 {65, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271,
                  272, 273, 274, 275, 256},
                 400, 500, Letters(210, 'A')},
        // 257 is 0x90 0x90: its first byte counts 144 zeros, its second waits for 65.
        EdgeCase{"the entry being defined holds an escape", {144, 257, 65, 256}, 400, 500,
                 Bytes(207, 0)},
        EdgeCase{"the rest of the string after the expected size", {65, 66, 257, 67, 256}, 3,
                 100, Ascii("ABAB")},
        EdgeCase{"a run cut at the expected size, the string's rest written",
                 {65, 144, 9, 66, 258, 67, 256}, 4, 100, Ascii("AAAA")},
        // The code that defines entry 4095 is written with the one before it.
        EdgeCase{"the expected size one code before the dictionary fills", FillingCodes(), 3839,
                 5000, Joined({Ascii("B"), Letters(3839, 'A')})},
        EdgeCase{"the expected size two codes before the dictionary fills", FillingCodes(), 3838,
                 5000, Joined({Ascii("B"), Letters(3837, 'A')})},
        EdgeCase{"the room ends inside a run", {66, 144, 200, 67, 256}, 300, 52, {}},
        EdgeCase{"the room ends inside a string", {65, 66, 257, 258, 259, 256}, 300, 7, {}},
        EdgeCase{"no room at all", {65, 66, 256}, 5, 2, {}},
        EdgeCase{"the room ends at the expected size", {66, 144, 200, 67, 256}, 50, 52, {}},
        // The data ends after output whose last bytes give none (counts of 1).
        EdgeCase{"the data ends after many counts of 1",
                 Then({Repeated(65, 200), CountsOfOne(), {256}}), 900, 1000, Letters(200, 'A')},
        EdgeCase{"the data ends after more counts of 1 than output",
                 Then({Repeated(65, 20), CountsOfOne(), {256}}), 900, 1000, Letters(20, 'A')},
        EdgeCase{"the data ends one letter after many counts of 1",
                 Then({Repeated(65, 300), CountsOfOne(), {67, 256}}), 900, 1000,
                 Joined({Letters(300, 'A'), Ascii("C")})},
        // The run's stores may reach 256 bytes on: past the end of the data's output.
        EdgeCase{"the data ends 64 letters after a run",
                 Then({Repeated(65, 300), {66, 144, 20}, Repeated(67, 64), {256}}), 900, 1000,
                 Joined({Letters(300, 'A'), Letters(20, 'B'), Letters(64, 'C')})},
        EdgeCase{"the data ends with an escape after a long string",
                 Repeated(65, 300, {144, 256}), 900, 1000, Letters(300, 'A')},
        EdgeCase{"the data cut short reads zeros", {65, 66, 67}, 40, 100, {}},
        // The full dictionary (there is no reset): 256 is a value of the run-length stage.
        EdgeCase{"256 counts after an escape left by the filling code", Filled({256, 67}, 144),
                 3840 + 255 + 1, 4500, {}},
        EdgeCase{"256 twice, then after an escape", Filled({256, 256, 144, 256, 67}),
                 3840 + 2 + 255 + 1, 4500, {}},
        EdgeCase{"a full dictionary's run cut at the expected size", Filled({66, 144, 200, 67}),
                 3900, 4500, {}},
        EdgeCase{"a full dictionary's room ends inside a run", Filled({66, 144, 200, 67}), 4500,
                 3900, {}},
        // Stores of a long run reach up to 63 bytes past it, here beyond the expected size.
        EdgeCase{"a full dictionary's run ending just before the expected size",
                 Filled(Then({{66, 144, 200}, Repeated(67, 40)})), 4070, 4500, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// With a full dictionary the strings go through the run-length stage a few KiB at a
// time: an escape whose count is the next code, and the value 256, at every place around
// the end of the first such batch (after 4096 literal codes or so).
TEST(LzwFullDictionary, EscapesAndValuesAroundABatchEnd) {
    for (int letters = 4080; letters <= 4104; ++letters) {
        for (const std::vector<int>& tail :
             {std::vector<int>{144, 9, 66, 66}, std::vector<int>{256, 144, 256, 67, 67},
              std::vector<int>{144, 256, 67, 67}}) {
            const std::vector<int> codes = Filled(Repeated(65, letters, tail));
            const Bytes packed = PackLzwCodes(codes);
            const int expected = 3840 + letters + 300;
            const LzwOutcome direct = ExpandLzw(packed, 0, 1, expected + 100, expected, false, true);
            const LzwOutcome viewed = ExpandLzw(packed, 0, 1, expected + 100, expected, true, true);
            ASSERT_EQ(direct, viewed) << letters << " letters";
        }
    }
}

// A full dictionary's runs go out in stores of up to 256 bytes from where they start: with
// the expected size anywhere around a run and the letters after it, no store may show
// beyond the output, nor beyond a room that ends there.
TEST(LzwFullDictionary, RunsCloseToTheEndOfTheOutput) {
    for (int count : {17, 100, 200, 255}) {
        const Bytes packed = PackLzwCodes(Filled(Then({{66, 144, count}, Repeated(67, 300)})));
        for (int expected = 3842; expected < 3841 + count + 300; expected += 3) {
            for (const int capacity : {expected + 301, expected + 2}) {
                const LzwOutcome direct = ExpandLzw(packed, 0, 2, capacity, expected, false, true);
                const LzwOutcome viewed = ExpandLzw(packed, 0, 2, capacity, expected, true, true);
                ASSERT_EQ(direct, viewed) << "count " << count << ", expected " << expected;
            }
        }
    }
}

// The encoder's output expands back byte for byte.
class LzwRoundTrip : public ::testing::TestWithParam<std::string> {};

Bytes MakeData(const std::string& kind, size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes data(size);
    if (kind == "random") {
        for (auto& b : data) b = static_cast<uint8_t>(rng());
    } else if (kind == "escape-heavy") {
        // Mostly 0x90, single and in runs, mixed with other bytes.
        for (auto& b : data) b = (rng() % 4 != 0) ? 0x90 : static_cast<uint8_t>(rng() % 3);
    } else if (kind == "runs") {
        for (size_t i = 0; i < size;) {
            size_t run = 1 + rng() % 700;
            uint8_t v = static_cast<uint8_t>(rng() % 4 == 0 ? 0x90 : rng());
            for (size_t k = 0; k < run && i < size; ++k) data[i++] = v;
        }
    } else {  // "tiles": few byte values in repeating patterns, like planar pictures
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(((i / 40) % 7 == 0) ? rng() % 4 : (i * 3) % 16);
    }
    return data;
}

TEST_P(LzwRoundTrip, ExpandsToTheOriginal) {
    const std::string kind = GetParam();
    const size_t sizes[] = {0, 1, 2, 3, 255, 256, 257, 1000, 4095, 12345, 40000, 65535};
    uint32_t seed = 1;
    for (size_t size : sizes) {
        Bytes data = MakeData(kind, size, seed++);
        Bytes packed = LzwCompress(data);
        Bytes out = Expand(packed, static_cast<int>(size));
        ASSERT_EQ(out, data) << kind << " size " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(DataKinds, LzwRoundTrip,
                         ::testing::Values("random", "escape-heavy", "runs", "tiles"));

// n bytes (up to 9900) whose byte pairs never repeat, without 0x90 or runs: LZW finds
// no string longer than one byte, so the data takes exactly n codes. The pairs of
// 0 1 0 2 ... 0 99 1 2 1 3 ... are all different.
Bytes OneCodePerByte(size_t n) {
    Bytes data;
    for (int i = 0; i < 100; ++i)
        for (int j = i + 1; j < 100; ++j) {
            data.push_back(static_cast<uint8_t>(i));
            data.push_back(static_cast<uint8_t>(j));
        }
    data.resize(std::min(n, data.size()));
    return data;
}

// The decoder defines its last entry while it reads the 3840th code: one code fewer and
// the data needs its end code, from there on it must end with its last code.
TEST(LzwRoundTripEdges, DataEndsRightAtTheFullDictionary) {
    for (size_t codes : {3838, 3839, 3840, 3841, 5000}) {
        const Bytes data = OneCodePerByte(codes);
        ASSERT_EQ(data.size(), codes);
        EXPECT_EQ(Expand(LzwCompress(data), static_cast<int>(codes)), data) << codes << " codes";
    }
}

TEST(LzwStreams, InPlaceAndThroughViewsGiveTheSameResult) {
    std::mt19937 rng(5);
    for (int round = 0; round < 120; ++round) {
        Bytes data = MakeData(round % 2 ? "escape-heavy" : "runs", rng() % 3000, rng());
        Bytes packed = LzwCompress(data);
        if (round % 3 == 1)
            for (int k = 0; k < 4 && !packed.empty(); ++k) packed[rng() % packed.size()] = rng();
        if (round % 3 == 2) packed.resize(rng() % (packed.size() + 1));
        const int expected = static_cast<int>(data.size()) + static_cast<int>(rng() % 50) - 25;
        const int capacity = 1 + static_cast<int>(rng() % (data.size() + 300));
        const int inStart = static_cast<int>(rng() % 3), outStart = static_cast<int>(rng() % 4);
        const bool prefilled = round % 4 < 2;
        LzwOutcome direct =
            ExpandLzw(packed, inStart, outStart, capacity, expected, false, prefilled);
        LzwOutcome viewed =
            ExpandLzw(packed, inStart, outStart, capacity, expected, true, prefilled);
        ASSERT_EQ(direct, viewed) << "round " << round;
    }
}

// Past the full dictionary strings are copied in whole 16-byte pieces into the memory
// stream: the bytes behind the output, and every byte on damaged or cut data, must still
// be those that byte-by-byte writing through views leaves, into a destination full of
// old bytes, also where the room ends before the expected size.
TEST(LzwStreams, FullDictionaryCopiesTouchNoByteBeyondTheOutput) {
    std::mt19937 rng(11);
    for (int round = 0; round < 24; ++round) {
        const char* kinds[] = {"random", "tiles", "runs", "escape-heavy"};
        Bytes data = MakeData(kinds[round % 4], 20000 + rng() % 40000, rng());
        Bytes packed = LzwCompress(data);
        if (round % 3 == 1)
            for (int k = 0; k < 4; ++k)
                packed[packed.size() / 2 + rng() % (packed.size() / 2)] = rng();
        if (round % 3 == 2) packed.resize(packed.size() * 3 / 4);
        const int expected = static_cast<int>(data.size());
        // Room for all, for exactly the expected bytes, or ending short of them.
        const int capacities[] = {expected + 300, expected, expected - 1000};
        const int capacity = capacities[round % 3 == 0 ? rng() % 3 : round % 3];
        LzwOutcome direct = ExpandLzw(packed, 0, 3, capacity, expected, false, true);
        LzwOutcome viewed = ExpandLzw(packed, 0, 3, capacity, expected, true, true);
        ASSERT_EQ(direct, viewed) << "round " << round;
    }
}

// Escape-dense data: runs (of 0x90 too) and single bytes 0x90 among a few other bytes,
// so that strings that begin with an escape, follow a pending one or leave one pending
// recur after different bytes, before and after the dictionary is full.
Bytes EscapeDense(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes data;
    while (data.size() < size) {
        const unsigned draw = rng() % 8;
        const uint8_t b = draw < 2 ? 0x90 : static_cast<uint8_t>(rng() % 5);
        data.insert(data.end(), draw % 2 ? 3 + rng() % 20 : 1, b);
    }
    data.resize(size);
    return data;
}

// Such data at sizes whose dictionary fills close to their end and well before it: the
// whole expansion is the data, an expected size that ends anywhere (inside runs too)
// gives at least that many bytes, those of the data (a run cut short may be followed by
// the rest of its string), and in place the bytes, positions and errors are those of the
// views, also where the room ends early.
TEST(LzwStreams, EscapeDenseDataAtTheDictionarysEdges) {
    std::mt19937 rng(17);
    for (int round = 0; round < 48; ++round) {
        const size_t size = round % 2 ? 5000 + rng() % 5000 : 20000 + rng() % 30000;
        const Bytes data = EscapeDense(size, rng());
        const Bytes packed = LzwCompress(data);
        ASSERT_EQ(Expand(packed, static_cast<int>(size)), data) << "round " << round;
        const int expected = 1 + static_cast<int>(rng() % size);
        const Bytes cut = Expand(packed, expected);
        ASSERT_GE(cut.size(), static_cast<size_t>(expected)) << "round " << round;
        ASSERT_TRUE(std::equal(cut.begin(), cut.begin() + expected, data.begin()))
            << "round " << round;
        const int capacity =
            round % 3 == 0 ? 1 + static_cast<int>(rng() % size) : static_cast<int>(size) + 300;
        const int outStart = static_cast<int>(rng() % 4);
        LzwOutcome direct = ExpandLzw(packed, 0, outStart, capacity, expected, false, true);
        LzwOutcome viewed = ExpandLzw(packed, 0, outStart, capacity, expected, true, true);
        ASSERT_EQ(direct, viewed) << "round " << round;
    }
}

TEST(LzwStreams, DestinationEndsBehindTheLastByteAndTheSourceStaysOpen) {
    const Bytes data = MakeData("tiles", 500, 3);
    MemoryStreamPtr in = StreamOf(LzwCompress(data));
    MemoryStreamPtr out = CreateMemoryStream(1000);
    out->WriteShort(0x2211);
    LzwExpand(in, out, 500);
    EXPECT_EQ(out->Pos(), 502);
    EXPECT_EQ(out->Size(), 502);
    EXPECT_EQ(out->Data()[0], 0x11);
    EXPECT_EQ(Bytes(out->Data() + 2, out->Data() + 502), data);
    EXPECT_GT(in->Capacity(), 0);
    EXPECT_TRUE(in->Pos() % 4 == 0 || in->Pos() == in->Size());  // read in 32-bit words
}

TEST(LzwStreams, NoRoomLeftRaisesTheWriteErrorAfterTheBytesThatFit) {
    const Bytes data = MakeData("tiles", 100, 4);
    LzwOutcome o = ExpandLzw(LzwCompress(data), 0, 0, 50, 100, false);
    EXPECT_TRUE(o.writeError);
    EXPECT_EQ(o.output, Bytes(data.begin(), data.begin() + 50));
    EXPECT_EQ(o.outPos, 50);
}

TEST(LzwStreams, SourceAndDestinationMayBeFiles) {
    const Bytes data = MakeData("runs", 3000, 6);
    TempArchive packed(LzwCompress(data));
    TempArchive target({});
    LzwExpand(packed.PathText(), target.PathText(), 3000);
    MemoryStreamPtr back = CopyToMemoryStream(target.PathText(), 0, 3000);
    ASSERT_TRUE(back);
    EXPECT_EQ(Bytes(back->Data(), back->Data() + back->Size()), data);
}

TEST(LzwStreams, AMissingSourceOrDestinationWritesNothing) {
    MemoryStreamPtr in = StreamOf(PackLzwCodes({65, 256}));
    MemoryStreamPtr out = CreateMemoryStream(10);
    LzwExpand(nullptr, out, 1);
    LzwExpand(u"/nonexistent/kelvarn.lzw", out, 1);
    EXPECT_EQ(out->Size(), 0);
    LzwExpand(in, nullptr, 1);
    LzwExpand(in, u"/nonexistent/dir/out", 1);
    EXPECT_EQ(in->Pos(), 0);  // nothing was read
    EXPECT_GT(in->Capacity(), 0);
}

// The deepest chain a valid stream can build: every code is the entry being defined,
// so entry 4095 is 3840 letters long; written without recursion.
TEST(LzwStreams, TheDeepestChainExpands) {
    std::vector<int> codes{65};
    for (int c = 257; c <= 4095; ++c) codes.push_back(c);
    const int total = 3839 * 3840 / 2 + 3840;
    Bytes out = Expand(PackLzwCodes(codes), total);
    ASSERT_EQ(out.size(), size_t(total));
    EXPECT_EQ(std::count(out.begin(), out.end(), 'A'), total);
}

// Arbitrary packed bytes: decoding ends, and within the destination's room.
TEST(LzwStreams, RandomDataEnds) {
    std::mt19937 rng(9);
    for (int round = 0; round < 300; ++round) {
        Bytes packed(rng() % 2000);
        for (auto& b : packed) b = static_cast<uint8_t>(round % 2 ? rng() : rng() % 8);
        const int expected = static_cast<int>(rng() % 65536);
        MemoryStreamPtr out = CreateMemoryStream(expected + 256);
        try {
            LzwExpand(StreamOf(packed), out, expected);
            EXPECT_LE(out->Size(), expected + 256);
        } catch (const TStreamWriteException&) {
            EXPECT_EQ(out->Size(), expected + 256);
        }
    }
}

}  // namespace
}  // namespace kelvarn
