// The file stream, the stream view and the open functions.
#include "archive/file_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "archive/file_io.h"

namespace kelvarn {

TFileStream::TFileStream(FileId file, bool writing) : FFile(file), FWriting(writing) {
    if (FFile != kNoFile && !FWriting) {
        const int64_t size = FileIdSize(FFile);
        FSize = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    }
}

TFileStream::~TFileStream() { Close(); }

int TFileStream::Seek(int position) {
    if (FFile == kNoFile) return -1;
    if (position < 0) return FPos;
    if (FWriting && bufferLength_ > 0 && position != bufferStart_ + bufferLength_) Flush();
    FPos = position;
    return FPos;
}

int TFileStream::Flush() {
    if (FFile == kNoFile || !FWriting) return 0;
    int written = 0;
    while (written < bufferLength_) {
        const int64_t n = WriteFileIdAt(FFile, buffer_.data() + written,
                                        static_cast<size_t>(bufferLength_ - written),
                                        bufferStart_ + written);
        if (n <= 0) break;  // the bytes are lost, as with any buffered file whose disk fails
        written += static_cast<int>(n);
    }
    bufferLength_ = 0;
    bufferStart_ = FPos;
    return 0;
}

int TFileStream::Close() {
    if (FFile == kNoFile) return 0;
    Flush();
    CloseFileId(FFile);
    FFile = kNoFile;
    FPos = 0;
    FSize = 0;
    std::vector<uint8_t>().swap(buffer_);
    bufferLength_ = 0;
    return 0;
}

int TFileStream::Read(void* buffer, int count) {
    if (FFile == kNoFile || FWriting || count <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int done = 0;
    while (done < count) {
        int64_t at = FPos;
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
            const int64_t n = ReadFileIdAt(FFile, out + done, static_cast<size_t>(count - done), at);
            if (n <= 0) break;
            done += static_cast<int>(n);
            FPos += static_cast<int>(n);
            continue;
        }
        if (buffer_.empty()) buffer_.resize(kBufferSize);
        const int64_t n = ReadFileIdAt(FFile, buffer_.data(), kBufferSize, at);
        bufferStart_ = at;
        bufferLength_ = n > 0 ? static_cast<int>(n) : 0;
        if (n <= 0) break;
    }
    return done;
}

int TFileStream::Write(const void* buffer, int count) {
    if (FFile == kNoFile || !FWriting || count <= 0) return 0;
    if (count > INT_MAX - FPos) count = INT_MAX - FPos;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    if (bufferLength_ == 0) bufferStart_ = FPos;
    int done = 0;
    while (done < count) {
        if (bufferLength_ == kBufferSize) {
            Flush();
            bufferStart_ = FPos;
        }
        int n = std::min(count - done, kBufferSize - bufferLength_);
        std::memcpy(buffer_.data() + bufferLength_, in + done, static_cast<size_t>(n));
        bufferLength_ += n;
        done += n;
        FPos += n;
    }
    if (FPos > FSize) FSize = FPos;
    return done;
}

// The view: every call goes to the viewed stream while the view is open.
int TStreamView::Eof() { return FTarget ? FTarget->Eof() : 1; }
int TStreamView::Pos() { return FTarget ? FTarget->Pos() : -1; }
int TStreamView::Size() { return FTarget ? FTarget->Size() : 0; }
int TStreamView::Seek(int position) { return FTarget ? FTarget->Seek(position) : -1; }
int TStreamView::Flush() { return FTarget ? FTarget->Flush() : 0; }
int TStreamView::Close() {
    FTarget.reset();
    return 0;
}
int TStreamView::Read(void* b, int n) { return FTarget ? FTarget->Read(b, n) : 0; }
int TStreamView::Write(const void* b, int n) { return FTarget ? FTarget->Write(b, n) : 0; }
int TStreamView::ReadBytes(void* b, int n) { return FTarget ? FTarget->ReadBytes(b, n) : 0; }
int TStreamView::WriteBytes(const void* b, int n) {
    return FTarget ? FTarget->WriteBytes(b, n) : 0;
}
int TStreamView::SkipBytes(int n) { return FTarget ? FTarget->SkipBytes(n) : 0; }
int TStreamView::ReadByte() { return FTarget ? FTarget->ReadByte() : 0; }
int TStreamView::WriteByte(int v) { return FTarget ? FTarget->WriteByte(v) : 0; }
int TStreamView::ReadShort() { return FTarget ? FTarget->ReadShort() : 0; }
int TStreamView::WriteShort(int v) { return FTarget ? FTarget->WriteShort(v) : 0; }
int TStreamView::ReadInt() { return FTarget ? FTarget->ReadInt() : 0; }
int TStreamView::WriteInt(int v) { return FTarget ? FTarget->WriteInt(v) : 0; }
int64_t TStreamView::ReadLong() { return FTarget ? FTarget->ReadLong() : 0; }
int TStreamView::WriteLong(int64_t v) { return FTarget ? FTarget->WriteLong(v) : 0; }
float TStreamView::ReadFloat() { return FTarget ? FTarget->ReadFloat() : 0.0f; }
int TStreamView::WriteFloat(float v) { return FTarget ? FTarget->WriteFloat(v) : 0; }
double TStreamView::ReadDouble() { return FTarget ? FTarget->ReadDouble() : 0.0; }
int TStreamView::WriteDouble(double v) { return FTarget ? FTarget->WriteDouble(v) : 0; }
Text TStreamView::ReadLine() { return FTarget ? FTarget->ReadLine() : Text(); }
int TStreamView::WriteLine(const Text& t) { return FTarget ? FTarget->WriteLine(t) : 0; }
Text TStreamView::ReadString(int n) { return FTarget ? FTarget->ReadString(n) : Text(); }
int TStreamView::WriteString(const Text& t) { return FTarget ? FTarget->WriteString(t) : 0; }
ObjectPtr TStreamView::ReadObject() { return FTarget ? FTarget->ReadObject() : nullptr; }
int TStreamView::WriteObject(const ObjectPtr& o) { return FTarget ? FTarget->WriteObject(o) : 0; }

std::string NativePath(const Text& path) {
    std::string native;
    native.reserve(path.size());
    for (char16_t c : path) {
        if ((c & 0xFF) == 0) return std::string();
        native.push_back(c == u'\\' ? '/' : static_cast<char>(c & 0xFF));
    }
    return native;
}

static StreamPtr OpenFile(const Text& path, bool writing) {
    const FileId file = OpenFileId(path, writing);
    if (file == kNoFile) return nullptr;
    return std::make_shared<TFileStream>(file, writing);
}

StreamPtr OpenInputStream(const StreamSource& source) {
    if (source.IsPath()) return OpenFile(source.Path(), false);
    if (source.Stream()) return std::make_shared<TStreamView>(source.Stream());
    return nullptr;
}

StreamPtr OpenOutputStream(const StreamSource& source) {
    if (source.IsPath()) return OpenFile(source.Path(), true);
    if (source.Stream()) return std::make_shared<TStreamView>(source.Stream());
    return nullptr;
}

}  // namespace kelvarn
