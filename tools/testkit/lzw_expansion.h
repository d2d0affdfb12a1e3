// One LZW expansion from packed bytes into a fresh memory stream, and what it leaves
// behind: the tests and the fuzz target expand the same data in place (the memory
// streams read and written straight) and through stream views (one ReadInt and WriteByte
// at a time), which must leave the same bytes, positions and write error.
#pragma once

#include <ostream>

#include "tools/testkit/archive_writer.h"

namespace kelvarn::testkit {

struct LzwOutcome {
    Bytes output;  // the destination's bytes up to its Size
    int outPos = 0, inPos = 0;
    bool writeError = false;
    bool operator==(const LzwOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LzwOutcome& o);

// The source stands at inStart, the destination (capacity bytes) at outStart; with
// prefilled the destination holds old bytes everywhere first, which must stay where no
// output goes. With viaViews both streams are given as views.
LzwOutcome ExpandLzw(const Bytes& packed, int inStart, int outStart, int capacity, int expected,
                     bool viaViews, bool prefilled = false);

}  // namespace kelvarn::testkit
