// The three run-length coded streams, their open functions and RlewExpand.
#include "archive/rle_streams.h"

#include <algorithm>
#include <cstring>

namespace kelvarn {

namespace {

// The next byte or word of a stream that may have been released; 0 past its end.
int NextByte(const StreamPtr& str) {
    return str ? str->ReadByte() : 0;
}
int NextWord(const StreamPtr& str) {
    return str ? str->ReadShort() : 0;
}

// Adds k to a position, wrapping in 32 bits as the stored fields do.
int32_t Advance(int32_t position, int k) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) + static_cast<uint32_t>(k));
}

}  // namespace

void TRunLengthStream::Close() {
    FSize = 0;
    FPos = -1;
    if (!str) return;
    // str is dropped whatever happens; when the flush raises, dropping it releases it
    // without a second error.
    struct Drop {
        StreamPtr& stream;
        ~Drop() { stream.reset(); }
    } drop{str};
    Flush();
    str->Close();
}

// ---- TRLEStream: reading ----

int TRLEStream::Eof() {
    if (!str || FPos >= FSize) return 1;
    return (FCounter == 0 && str->Eof() != 0) ? 1 : 0;
}

int TRLEStream::ReadOneByte() {
    if (FWriting) return 0;  // the state belongs to the packet being written
    switch (FState) {
        case 1: {
            const uint8_t v = FValue;
            if (--FCounter == 0) FState = 0;
            return v;
        }
        case 2: {
            const int v = NextByte(str);
            if (--FCounter == 0) FState = 0;
            return v;
        }
        default:
            break;
    }
    FValue = static_cast<uint8_t>(NextByte(str));
    if (FValue == 128) return NextByte(str);
    if (FValue > 128) {
        FState = 2;
        FCounter = static_cast<uint8_t>(FValue - 128);
        return NextByte(str);
    }
    FState = 1;
    FCounter = static_cast<uint8_t>(FValue + 2);
    FValue = static_cast<uint8_t>(NextByte(str));
    return FValue;
}

int TRLEStream::Read(void* buf, int count) {
    auto* out = static_cast<uint8_t*>(buf);
    // Copies k bytes of the current packet: the run's byte, or literal bytes from str.
    auto deliver = [&](int at, int k) {
        if (FState == 1) {
            std::memset(out + at, FValue, size_t(k));
        } else {
            std::memset(out + at, 0, size_t(k));
            str->ReadBytes(out + at, k);
        }
    };
    int done = 0;
    while (done < count && Eof() == 0) {
        // Not at Eof, so FPos < FSize; inside a packet Eof depends on FPos alone, so the
        // part of a packet that fits goes in one step.
        const int room = std::min(count - done, FSize - FPos);
        int k;
        if (FState != 1 && FState != 2) {
            // A new packet, as ReadOneByte starts it and the following calls go on.
            FValue = static_cast<uint8_t>(NextByte(str));
            int length;
            if (FValue >= 128) {
                FState = 2;
                length = FValue - 127;
            } else {
                FState = 1;
                length = FValue + 3;
                FValue = static_cast<uint8_t>(NextByte(str));
            }
            k = std::min(room, length);
            deliver(done, k);
            FCounter = static_cast<uint8_t>(length - k);
        } else {
            // Inside a packet at least one byte of it is left.
            k = std::min(room, int(FCounter));
            deliver(done, k);
            FCounter = static_cast<uint8_t>(FCounter - k);
        }
        if (FCounter == 0) FState = 0;
        done += k;
        FPos = Advance(FPos, k);
    }
    return done;
}

// ---- TRLEStream: writing ----

void TRLEStream::WriteRepeatPacket() {
    const uint8_t packet[2] = {static_cast<uint8_t>(FCounter - 3), FValue};
    str->WriteBytes(packet, 2);
}

void TRLEStream::AppendPendingCopies() {
    for (int i = 0; i < FCounter && bufpos < sizeof(buffer); ++i) buffer[bufpos++] = FValue;
}

void TRLEStream::WriteOneByte(int value) {
    if (!FWriting || !str) return;
    const auto b = static_cast<uint8_t>(value);
    bytecount = Advance(bytecount, 1);
    switch (FState) {
        case 2:
            if (b == FValue) {
                if (++FCounter == 3) {
                    FState = 1;
                    if (bufpos > 1) {
                        buffer[0] = static_cast<uint8_t>(bufpos + 126);
                        str->WriteBytes(buffer, bufpos);
                        bufpos = 1;
                    }
                }
                return;
            }
            AppendPendingCopies();
            FValue = b;
            FCounter = 1;
            if (bufpos >= 129) {
                // 128 literal bytes make a full packet; a 129th waits for the next one.
                buffer[0] = 255;
                str->WriteBytes(buffer, 129);
                if (bufpos == 130) {
                    buffer[1] = buffer[129];
                    bufpos = 2;
                } else {
                    bufpos = 1;
                }
            }
            return;
        case 1:
            if (b == FValue) {
                if (++FCounter == 130) {
                    WriteRepeatPacket();
                    FState = 0;
                }
                return;
            }
            WriteRepeatPacket();
            break;
        default:
            break;
    }
    FState = 2;
    FValue = b;
    FCounter = 1;
    bufpos = 1;
}

int TRLEStream::Write(const void* buf, int count) {
    if (!FWriting || !str || count <= 0) return 0;
    const auto* in = static_cast<const uint8_t*>(buf);
    for (int i = 0; i < count; ++i) WriteOneByte(in[i]);
    return count;
}

void TRLEStream::Flush() {
    if (!FWriting || !str || bytecount == 0) return;
    if (FState == 1) {
        WriteRepeatPacket();
    } else if (FState == 2) {
        AppendPendingCopies();
        const int m = std::min(int(bufpos), 129);
        buffer[0] = static_cast<uint8_t>(m + 126);
        str->WriteBytes(buffer, m);
        if (bufpos == 130) {
            const uint8_t last[2] = {128, buffer[129]};
            str->WriteBytes(last, 2);
        }
    }
    FState = 0;
    const int end = str->Pos();
    if (end >= 0 && FLengthPos >= 0 && str->Seek(FLengthPos) == FLengthPos) {
        str->WriteInt(bytecount);
        str->Seek(end);
    }
}

// ---- TRLEBStream ----

int TRLEBStream::Eof() {
    return (!str || FPos >= FSize) ? 1 : 0;
}

int TRLEBStream::ReadOneByte() {
    if (FState == 1) {
        if (--FCounter == 0) FState = 0;
    } else {
        FValue = static_cast<uint8_t>(NextByte(str));
        if (FValue == FlagValue) {
            FCounter = static_cast<uint8_t>(NextByte(str) - 1);
            if (FCounter != 0) FState = 1;
            FValue = static_cast<uint8_t>(NextByte(str));
        }
    }
    FPos = Advance(FPos, 1);
    return FValue;
}

int TRLEBStream::Read(void* buf, int count) {
    auto* out = static_cast<uint8_t*>(buf);
    int done = 0;
    while (done < count && Eof() == 0) {
        if (FState == 1 && FCounter > 0) {
            const int k = std::min({count - done, FSize - FPos, int(FCounter)});
            std::memset(out + done, FValue, size_t(k));
            FCounter = static_cast<uint8_t>(FCounter - k);
            if (FCounter == 0) FState = 0;
            done += k;
            FPos = Advance(FPos, k);
        } else {
            out[done++] = static_cast<uint8_t>(ReadOneByte());
        }
    }
    return done;
}

// ---- TRLEWStream ----

int TRLEWStream::Eof() {
    return (!str || FPos >= FSize) ? 1 : 0;
}

int TRLEWStream::ReadOneByte() {
    int result;
    if ((FPos & 1) != 0) {
        result = FValue >> 8;
    } else {
        if (FState == 1) {
            if (--FCounter == 0) FState = 0;
        } else {
            FValue = static_cast<uint16_t>(NextWord(str));
            if (FValue == FlagValue) {
                FCounter = static_cast<uint16_t>(NextWord(str) - 1);
                if (FCounter != 0) FState = 1;
                FValue = static_cast<uint16_t>(NextWord(str));
            }
        }
        result = FValue & 0xFF;
    }
    FPos = Advance(FPos, 1);
    return result;
}

int TRLEWStream::Read(void* buf, int count) {
    auto* out = static_cast<uint8_t*>(buf);
    int done = 0;
    while (done < count && Eof() == 0) out[done++] = static_cast<uint8_t>(ReadOneByte());
    return done;
}

// ---- Open functions ----

RLEStreamPtr TRLEStream::Reader(StreamPtr str, int32_t size) {
    return RLEStreamPtr(new TRLEStream(std::move(str), size, false, -1));
}

RLEStreamPtr TRLEStream::Writer(StreamPtr str, int32_t lengthPos) {
    return RLEStreamPtr(new TRLEStream(std::move(str), 0, true, lengthPos));
}

RLEStreamPtr ReadRLEStream(const StreamSource& source) {
    StreamPtr str = OpenInputStream(source);
    if (!str) return nullptr;
    const int32_t size = str->ReadInt();
    return TRLEStream::Reader(std::move(str), size);
}

RLEStreamPtr WriteRLEStream(const StreamSource& target) {
    StreamPtr str = OpenOutputStream(target);
    if (!str) return nullptr;
    const int32_t lengthPos = str->Pos();
    str->WriteInt(0);
    return TRLEStream::Writer(std::move(str), lengthPos);
}

RLEBStreamPtr ReadRLEBStream(const StreamSource& source, uint8_t flag) {
    StreamPtr str = OpenInputStream(source);
    if (!str) return nullptr;
    const int32_t size = str->ReadInt();
    return std::make_shared<TRLEBStream>(std::move(str), size, flag);
}

RLEWStreamPtr ReadRLEWStream(const StreamSource& source, uint16_t flag) {
    StreamPtr str = OpenInputStream(source);
    if (!str) return nullptr;
    const int32_t size = str->ReadInt();
    return std::make_shared<TRLEWStream>(std::move(str), size, flag);
}

// ---- RlewExpand ----

namespace {

// Collects u16 words (low byte first) and hands them to the stream in blocks.
class WordWriter {
public:
    explicit WordWriter(TStream& out) : out_(out) {}
    void Put(uint16_t word, int copies) {
        for (int i = 0; i < copies; ++i) {
            if (used_ == sizeof(block_)) Flush();
            block_[used_++] = static_cast<uint8_t>(word);
            block_[used_++] = static_cast<uint8_t>(word >> 8);
        }
    }
    void Flush() {
        if (used_ > 0) out_.WriteBytes(block_, used_);
        used_ = 0;
    }

private:
    TStream& out_;
    uint8_t block_[8192];
    int used_ = 0;
};

}  // namespace

void RlewExpand(const StreamSource& source, const StreamSource& destination, uint16_t flag) {
    // A stream error that passes through drops both streams, which releases them.
    const StreamPtr inStream = OpenInputStream(source);
    if (!inStream) return;
    const StreamPtr outStream = OpenOutputStream(destination);
    if (!outStream) return;
    TStream& in = *inStream;
    WordWriter out(*outStream);

    const int64_t total = in.ReadInt();
    int64_t written = 0;  // 64 bits: a run may carry the count past 2^31
    while (written < total) {
        // With flag 0 the zero words past the end would be empty runs without end.
        if (flag == 0 && in.Eof() != 0) break;
        const auto word = static_cast<uint16_t>(in.ReadShort());
        if (word == flag) {
            const int copies = in.ReadShort();
            const auto value = static_cast<uint16_t>(in.ReadShort());
            out.Put(value, copies);
            written += 2 * int64_t(copies);
        } else {
            out.Put(word, 1);
            written += 2;
        }
    }
    out.Flush();
    inStream->Close();
    outStream->Close();
}

}  // namespace kelvarn
