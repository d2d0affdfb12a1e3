// The PNG codec over Windows Imaging Component. A file's bytes are read whole and decoded
// from memory; a picture is encoded into a memory stream and then written to the file.
// WIC may store a picture in another pixel format than the one asked for (Wine turns
// 32bppRGBA into 32bppBGRA): the format SetPixelFormat gives back is the one written.
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/png_codec.h"

namespace kelvarn {

namespace {

// A COM interface pointer released when it goes.
template <class T>
class Com {
public:
    Com() = default;
    ~Com() {
        if (p_) p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** out() { return &p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// COM for the calling thread during one codec call; a thread on which COM already runs
// (in whatever mode) keeps it as it is.
class ComScope {
public:
    ComScope() : owned_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (owned_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool owned_;
};

bool MakeFactory(Com<IWICImagingFactory>& factory) {
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.out())));
}

PixelImagePtr Decode(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF) return nullptr;
    ComScope com;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    if (!MakeFactory(factory) || FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
        FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out())) ||
        FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder->GetFrame(0, frame.out())))
        return nullptr;
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > UINT(kMaxPixelImageSide) || height > UINT(kMaxPixelImageSide))
        return nullptr;
    // Deflate packs at most 1032 bytes into one, and a pixel takes at least one bit: a
    // few hundred damaged bytes cannot claim gigabytes.
    if (double(width) * double(height) / 8.0 > double(size) * 1032.0) return nullptr;

    Com<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), converted.out())))
        return nullptr;
    PixelImagePtr image = CreatePixelImage(static_cast<int>(width), static_cast<int>(height));
    if (!image) return nullptr;
    const UINT stride = width * 4;
    if (FAILED(converted->CopyPixels(nullptr, stride, stride * height, image->Data())))
        return nullptr;
    uint8_t* p = image->Data();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i, p += 4) std::swap(p[0], p[2]);
    return image;
}

// The rows of the picture in the pixel format given: RGBA or BGRA (4 bytes), BGR or RGB
// (3 bytes); empty for any other format.
std::vector<uint8_t> RowsIn(const PixelImage& image, const WICPixelFormatGUID& format,
                            UINT& stride) {
    const bool rgba = format == GUID_WICPixelFormat32bppRGBA;
    const bool bgra = format == GUID_WICPixelFormat32bppBGRA;
    const bool rgb = format == GUID_WICPixelFormat24bppRGB;
    const bool bgr = format == GUID_WICPixelFormat24bppBGR;
    if (!rgba && !bgra && !rgb && !bgr) return {};
    const int bytes = rgba || bgra ? 4 : 3;
    const bool swap = bgra || bgr;
    stride = static_cast<UINT>(image.Width()) * bytes;
    stride = (stride + 3) & ~3u;
    std::vector<uint8_t> rows(size_t(stride) * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* from = image.Data() + size_t(y) * image.Width() * 4;
        uint8_t* to = rows.data() + size_t(y) * stride;
        for (int x = 0; x < image.Width(); ++x, from += 4, to += bytes) {
            to[0] = swap ? from[2] : from[0];
            to[1] = from[1];
            to[2] = swap ? from[0] : from[2];
            if (bytes == 4) to[3] = from[3];
        }
    }
    return rows;
}

const WICPixelFormatGUID& IndexedFormat(int bitDepth) {
    switch (bitDepth) {
        case 1:
            return GUID_WICPixelFormat1bppIndexed;
        case 2:
            return GUID_WICPixelFormat2bppIndexed;
        case 4:
            return GUID_WICPixelFormat4bppIndexed;
        default:
            return GUID_WICPixelFormat8bppIndexed;
    }
}

// Sets the indexed format and the palette; false (nothing set for good) when WIC offers
// another format.
bool UseIndexed(IWICImagingFactory* factory, IWICBitmapFrameEncode* frame,
                const PngPalettePicture& indexed) {
    WICPixelFormatGUID format = IndexedFormat(indexed.bitDepth);
    if (FAILED(frame->SetPixelFormat(&format)) || format != IndexedFormat(indexed.bitDepth))
        return false;
    std::vector<WICColor> colours;
    for (const auto& c : indexed.palette)
        colours.push_back(0xFF000000u | UINT(c[0]) << 16 | UINT(c[1]) << 8 | c[2]);
    Com<IWICPalette> palette;
    return SUCCEEDED(factory->CreatePalette(palette.out())) &&
           SUCCEEDED(palette->InitializeCustom(colours.data(), UINT(colours.size()))) &&
           SUCCEEDED(frame->SetPalette(palette.get()));
}

// The PNG of a width x height picture, or empty on any error: the palette picture when
// indexed is given (empty when WIC will not take the indexed format), else the image.
std::vector<uint8_t> Encode(int width, int height, const PixelImage* image, PngFormat format,
                            const PngPalettePicture* indexed) {
    ComScope com;
    Com<IWICImagingFactory> factory;
    Com<IStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    if (!MakeFactory(factory) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.out(), options.out())) ||
        FAILED(frame->Initialize(options.get())) ||
        FAILED(frame->SetSize(UINT(width), UINT(height))))
        return {};

    std::vector<uint8_t> rows;
    UINT stride = 0;
    if (indexed) {
        if (!UseIndexed(factory.get(), frame.get(), *indexed)) return {};
        rows.assign(indexed->indices.begin(), indexed->indices.end());
        stride = static_cast<UINT>(indexed->stride);
    } else {
        WICPixelFormatGUID pixels =
            format == PngFormat::Rgba ? GUID_WICPixelFormat32bppRGBA : GUID_WICPixelFormat24bppBGR;
        if (!image || FAILED(frame->SetPixelFormat(&pixels))) return {};
        rows = RowsIn(*image, pixels, stride);
        if (rows.empty()) return {};
    }
    if (FAILED(frame->WritePixels(UINT(height), stride, UINT(rows.size()), rows.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return {};

    STATSTG info{};
    if (FAILED(stream->Stat(&info, STATFLAG_NONAME)) || info.cbSize.QuadPart == 0 ||
        info.cbSize.QuadPart > 0x7FFFFFFF)
        return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(info.cbSize.QuadPart));
    const LARGE_INTEGER start{};
    ULONG got = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(bytes.data(), ULONG(bytes.size()), &got)) || got != bytes.size())
        return {};
    return bytes;
}

}  // namespace

PixelImagePtr DecodePng(FILE* file, size_t fileSize) {
    if (!file || fileSize == 0 || fileSize > 0x7FFFFFFF) return nullptr;
    std::vector<uint8_t> bytes(fileSize);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return nullptr;
    return Decode(bytes.data(), bytes.size());
}

PixelImagePtr DecodePngMemory(const void* data, size_t size) {
    return Decode(static_cast<const uint8_t*>(data), size);
}

bool PngCodecWritesPalettes() {
    return true;
}

size_t PngCodecRowLead() {
    return 0;
}

namespace {

bool WriteAll(FILE* file, const std::vector<uint8_t>& bytes) {
    return !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

bool EncodePng(FILE* file, const PixelImage& image, PngFormat format) {
    if (!file || image.Width() <= 0 || image.Height() <= 0) return false;
    return WriteAll(file, Encode(image.Width(), image.Height(), &image, format, nullptr));
}

PngBuffer EncodePalettePng(int width, int height, const PngPalettePicture& picture) {
    if (width <= 0 || height <= 0 ||
        picture.indices.size() < picture.stride * static_cast<size_t>(height))
        return {};
    std::vector<uint8_t> bytes = Encode(width, height, nullptr, PngFormat::Opaque, &picture);
    if (bytes.empty()) {
        // A WIC that will not write the indexed formats takes the RGB pixels.
        const PixelImagePtr expanded = ExpandPalettePicture(width, height, picture);
        if (!expanded) return {};
        bytes = Encode(width, height, expanded.get(), PngFormat::Opaque, nullptr);
    }
    return PngBuffer(bytes.begin(), bytes.end());
}

}  // namespace kelvarn
