/*
 * Runs one LZW expansion between two memory streams, directly or through views, then gathers the
 * output bytes, both end positions and the write-error flag into one value, so that two runs can
 * be compared with ==.
 */
#include "tools/testkit/lzw_expansion.h"

#include <memory>

#include "archive/file_stream.h"
#include "archive/lzw.h"

namespace kelvarn::testkit {

std::ostream& operator<<(std::ostream& os, const LzwOutcome& o) {
    return os << o.output.size() << " bytes, out pos " << o.outPos << ", in pos " << o.inPos
              << (o.writeError ? ", write error" : "");
}

LzwOutcome ExpandLzw(const Bytes& packed, int inStart, int outStart, int capacity, int expected,
                     bool viaViews, bool prefilled) {
    MemoryStreamPtr in = StreamOf(packed);
    in->Seek(inStart);
    MemoryStreamPtr out = CreateMemoryStream(capacity);
    if (prefilled) {
        Bytes old(static_cast<size_t>(capacity));
        // The fill changes with the index (0xA5, 0xA4, 0xA7, ...), so a shifted or stray write
        // shows up better than over a constant.
        for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(0xA5 ^ i);
        out->Write(old.data(), capacity);
    }
    out->Seek(outStart);
    LzwOutcome o;
    try {
        if (viaViews)
            LzwExpand(std::make_shared<TStreamView>(in), std::make_shared<TStreamView>(out),
                      expected);
        else
            LzwExpand(in, out, expected);
    } catch (const TStreamWriteException&) {
        // A failed write is a result too: the partial output and positions are still collected
        // below.
        o.writeError = true;
    }
    o.output = Contents(out);
    o.outPos = out->Pos();
    o.inPos = in->Pos();
    return o;
}

}  // namespace kelvarn::testkit
