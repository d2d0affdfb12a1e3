// The OpenGL backend of the drawing layer: draws through the GL 2.1 context of an SDL
// window, one texture per image, quads batched per texture, and presents paced to a
// refresh rate by a software timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"
#include "platform/desktop/sdl_window.h"
#include "platform/desktop/texture_atlas.h"

namespace kelvarn {

class GlCanvas : public Canvas {
public:
    // Takes over the window and its context. Present paces itself to hertz (0 or less:
    // unpaced).
    GlCanvas(std::unique_ptr<SdlWindow> window, int hertz);
    // Deletes the textures, then the context and the window.
    ~GlCanvas() override;

    // The drawable size in pixels.
    int Width() const override;
    int Height() const override;

    void Clear() override;
    // As the software canvas: scales of 0 or less draw no image or text, and a rectangle
    // whose scaled width or height is 0 or less draws nothing.
    void DrawImage(const ImagePtr& image, float x, float y, int frame) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const Text& text, float x, float y) override;
    // Draws the pending quads, waits for the next tick of the refresh rate (when paced),
    // swaps the buffers and deletes the textures of images that no longer exist.
    void Present() override;

    // Pacing on (the default when a rate was given) or off, e.g. for measurements.
    void SetPacing(bool on);
    // The picture drawn since the last Present, pending quads included: Width() x
    // Height(), top row first, every pixel opaque.
    PixelImagePtr ReadPixels();
    // Draws the pending quads and waits until OpenGL has finished them.
    void Finish();
    // Textures held for images (the font's not counted).
    size_t ImageTextureCount() const { return images_.size(); }
    SDL_Window* Window() const { return window_->Handle(); }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    struct Texture {
        unsigned id = 0;  // 0: nothing to draw (the image did not fit a texture)
        float invWidth = 0, invHeight = 0;
    };
    struct ImageTexture {
        std::weak_ptr<Image> image;
        Texture texture;
        FrameAtlas layout;  // pixels dropped after upload
    };
    struct FontTexture {
        std::weak_ptr<const Font> font;
        Texture texture;
        GlyphAtlas layout;  // pixels dropped after upload
    };

    void Begin();
    bool PositiveScale() const { return scaleX_ > 0 && scaleY_ > 0; }
    const ImageTexture& TextureOf(const ImagePtr& image);
    FontTexture& CurrentFontTexture();
    Texture Upload(const PixelImage& pixels);
    // Starts a batch of quads on that texture unless the current one matches.
    void UseTexture(const Texture& texture, bool filtered, bool tinted);
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const uint8_t rgba[4]);
    void AddColourQuad(float x0, float y0, float x1, float y1);
    void Flush();
    void Sweep();

    std::unique_ptr<SdlWindow> window_;
    int maxTextureSide_ = 0;
    int viewWidth_ = -1, viewHeight_ = -1;

    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;
    bool batchFiltered_ = false;
    bool batchTinted_ = false;

    std::unordered_map<uint64_t, ImageTexture> images_;
    uint64_t lastImageId_ = 0;
    const ImageTexture* lastImage_ = nullptr;
    std::unordered_map<const Font*, FontTexture> fonts_;

    using Clock = std::chrono::steady_clock;
    Clock::duration period_{};
    bool paced_ = false;
    Clock::time_point nextPresent_;
};

}  // namespace kelvarn
