// The file stream, the stream view and the open functions.
#include "archive/file_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace kelvarn {

TFileStream::TFileStream(std::unique_ptr<FileHandle> file, bool writing)
    : FFile(std::move(file)), FWriting(writing) {
    // A null handle leaves a stream that behaves as closed. The length is taken once, here, and a
    // negative one counts as 0; in write mode FSize stays 0 until Write raises it.
    if (FFile && !FWriting) {
        const int64_t length = FFile->Length();
        FSize = std::clamp<int64_t>(length, 0, kMaxPosition);
    }
}

TFileStream::~TFileStream() {
    if (!FFile) return;
    // WritePending reports failure by its result, where Flush would throw, and an exception
    // leaving a destructor ends the program.
    if (FWriting) WritePending();
    FFile->Close();
}

int TFileStream::Seek(int position) {
    if (!FFile) return -1;
    if (position < 0) return Pos();
    // Write only appends to the pending bytes, so while any wait, FPos must equal bufferStart_ +
    // bufferLength_. With bufferStart_ 100 and 20 bytes pending, Seek(120) keeps them, but
    // Seek(110) writes them out first; if that raises, the position is unchanged.
    if (FWriting && bufferLength_ > 0 && position != bufferStart_ + bufferLength_) Flush();
    FPos = position;
    return Pos();
}

bool TFileStream::WritePending() {
    // WriteAt may take fewer bytes than offered. Start and length shift by the same n, so the end
    // of the pending bytes stays at FPos even when a later round fails.
    while (bufferLength_ > 0) {
        const int n = FFile->WriteAt(buffer_.data(), bufferLength_, bufferStart_);
        if (n <= 0) return false;
        // What was written leaves the buffer, so that a retry writes only the rest.
        std::memmove(buffer_.data(), buffer_.data() + n, static_cast<size_t>(bufferLength_ - n));
        bufferLength_ -= n;
        bufferStart_ += n;
    }
    bufferStart_ = FPos;
    return true;
}

void TFileStream::Flush() {
    if (!FFile || !FWriting) return;
    if (!WritePending()) throw TStreamWriteException();
}

void TFileStream::Close() {
    if (!FFile) return;
    const bool written = !FWriting || WritePending();
    // The call stands before the || so that the file is closed in both modes; a failure counts
    // only after writing. The throw waits until all state is cleared, so a failed Close still
    // leaves the stream closed.
    const bool closed = FFile->Close() || !FWriting;
    FFile.reset();
    FPos = 0;
    FSize = 0;
    std::vector<uint8_t>().swap(buffer_);
    bufferLength_ = 0;
    if (!written || !closed) throw TStreamWriteException();
}

int TFileStream::Read(void* buffer, int count) {
    if (!FFile || FWriting || count <= 0) return 0;
    // At position 2147483640 a request for 100 bytes is cut to 7; at the limit itself it becomes 0
    // and the loop does not run.
    if (count > kMaxPosition - FPos) count = static_cast<int>(kMaxPosition - FPos);
    auto* out = static_cast<uint8_t*>(buffer);
    int done = 0;
    while (done < count) {
        int64_t at = FPos;
        // The buffer is matched by file offset, so it stays usable across seeks. With bytes 0 to
        // 8191 buffered, reading 500 at 8000 copies 192, refills at 8192 and copies the other 308.
        if (at >= bufferStart_ && at < bufferStart_ + bufferLength_) {
            int offset = static_cast<int>(at - bufferStart_);
            int n = std::min(count - done, bufferLength_ - offset);
            std::memcpy(out + done, buffer_.data() + offset, static_cast<size_t>(n));
            done += n;
            FPos += n;
            continue;
        }
        if (count - done >= kBufferSize) {
            // Large reads (entry data) go straight to the caller.
            const int n = FFile->ReadAt(out + done, count - done, at);
            if (n <= 0) break;
            done += n;
            FPos += n;
            continue;
        }
        if (buffer_.empty()) buffer_.resize(kBufferSize);
        const int n = FFile->ReadAt(buffer_.data(), kBufferSize, at);
        bufferStart_ = at;
        // A failed or empty read leaves length 0, so no later read matches stale bytes.
        bufferLength_ = n > 0 ? n : 0;
        if (n <= 0) break;
    }
    return done;
}

int TFileStream::Write(const void* buffer, int count) {
    if (!FFile || !FWriting || count <= 0) return 0;
    if (count > kMaxPosition - FPos) count = static_cast<int>(kMaxPosition - FPos);
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    if (bufferLength_ == 0) bufferStart_ = FPos;
    int done = 0;
    while (done < count) {
        // The test comes before the copy, so an exactly filled buffer waits for the next byte.
        // Writing 10000 bytes into an empty buffer stores 8192, flushes, then stores 1808.
        if (bufferLength_ == kBufferSize) Flush();
        int n = std::min(count - done, kBufferSize - bufferLength_);
        std::memcpy(buffer_.data() + bufferLength_, in + done, static_cast<size_t>(n));
        bufferLength_ += n;
        done += n;
        FPos += n;
        if (FPos > FSize) FSize = FPos;
    }
    return done;
}

// The view: every primitive goes to the viewed stream while the view is open.
int TStreamView::Eof() {
    return FTarget ? FTarget->Eof() : 1;
}
int TStreamView::Pos() {
    return FTarget ? FTarget->Pos() : -1;
}
int TStreamView::Size() {
    return FTarget ? FTarget->Size() : 0;
}
int TStreamView::Seek(int position) {
    return FTarget ? FTarget->Seek(position) : -1;
}
void TStreamView::Flush() {
    if (FTarget) FTarget->Flush();
}
void TStreamView::Close() {
    FTarget.reset();
}
int TStreamView::Read(void* b, int n) {
    return FTarget ? FTarget->Read(b, n) : 0;
}
int TStreamView::Write(const void* b, int n) {
    return FTarget ? FTarget->Write(b, n) : 0;
}

std::string NativePath(const Text& path) {
    std::string native;
    native.reserve(path.size());
    for (char16_t c : path) {
        // A unit such as U+0100 has a low byte of 0, which would end a C string early; the empty
        // result makes OpenFile return null.
        if ((c & 0xFF) == 0) return std::string();
        native.push_back(c == u'\\' ? '/' : static_cast<char>(c & 0xFF));
    }
    return native;
}

static StreamPtr OpenFile(const Text& path, bool writing) {
    std::string native = NativePath(path);
    if (native.empty()) return nullptr;
    std::unique_ptr<FileHandle> file = FileHandle::Open(native, writing);
    if (!file) return nullptr;
    return std::make_shared<TFileStream>(std::move(file), writing);
}

StreamPtr OpenInputStream(const StreamSource& source) {
    if (source.IsPath()) return OpenFile(source.Path(), false);
    // The view lets callers close what they get here while the given stream stays open.
    if (source.Stream()) return std::make_shared<TStreamView>(source.Stream());
    return nullptr;
}

StreamPtr OpenOutputStream(const StreamSource& source) {
    if (source.IsPath()) return OpenFile(source.Path(), true);
    if (source.Stream()) return std::make_shared<TStreamView>(source.Stream());
    return nullptr;
}

}  // namespace kelvarn
