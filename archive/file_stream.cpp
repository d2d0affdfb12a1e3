// The file stream, the stream view and the open functions.
#include "archive/file_stream.h"

#include <climits>

#include <sys/stat.h>

namespace kelvarn {

TFileStream::TFileStream(std::FILE* file, bool writing) : FFile(file), FWriting(writing) {
    if (FFile && !FWriting && std::fseek(FFile, 0, SEEK_END) == 0) {
        long end = std::ftell(FFile);
        FSize = end < 0 ? 0 : (end > INT_MAX ? INT_MAX : static_cast<int>(end));
        std::fseek(FFile, 0, SEEK_SET);
    }
}

TFileStream::~TFileStream() { Close(); }

int TFileStream::Seek(int position) {
    if (!FFile) return -1;
    std::fseek(FFile, position, SEEK_SET);
    long at = std::ftell(FFile);
    FPos = at < 0 ? FPos : (at > INT_MAX ? INT_MAX : static_cast<int>(at));
    return FPos;
}

int TFileStream::Flush() {
    if (FFile) std::fflush(FFile);
    return 0;
}

int TFileStream::Close() {
    if (!FFile) return 0;
    Flush();
    std::fclose(FFile);
    FFile = nullptr;
    FPos = 0;
    FSize = 0;
    return 0;
}

int TFileStream::Read(void* buffer, int count) {
    if (!FFile || FWriting || count <= 0) return 0;
    size_t n = std::fread(buffer, 1, static_cast<size_t>(count), FFile);
    FPos += static_cast<int>(n);
    return static_cast<int>(n);
}

int TFileStream::Write(const void* buffer, int count) {
    if (!FFile || !FWriting || count <= 0) return 0;
    size_t n = std::fwrite(buffer, 1, static_cast<size_t>(count), FFile);
    FPos += static_cast<int>(n);
    if (FPos > FSize) FSize = FPos;
    return static_cast<int>(n);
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
    std::string native = NativePath(path);
    if (native.empty()) return nullptr;
    std::FILE* f = std::fopen(native.c_str(), writing ? "wb" : "rb");
    if (!f) return nullptr;
    struct stat info {};
    if (fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(f);  // a directory opens under Linux but holds no bytes to read
        return nullptr;
    }
    return std::make_shared<TFileStream>(f, writing);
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
