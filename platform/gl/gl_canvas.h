// The OpenGL backend of the drawing layer: draws through the GL 2.1 context of a window
// (SDL on the desktop, WGL on Windows), one texture per image, quads batched per texture,
// and presents paced to a refresh rate by a software timer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/gl/gl_surface.h"
#include "platform/gl/texture_atlas.h"
#include "platform/picture_fit.h"
#include "platform/present_pacer.h"

namespace kelvarn {

// Quads are collected per texture and drawn together. So that a picture of interleaved
// images (background tile, foreground tile, next background tile...) still needs only
// one draw per texture, every quad carries its place in the drawing order as its depth,
// and the depth test lets the later quad win wherever two overlap, as drawing them in
// order would. Without a depth buffer of 24 bits (or when asked) the batches are drawn
// in call order instead, one whenever the texture changes.
class GlCanvas : public Canvas {
public:
    // Takes over the window and its context. WaitForFrame paces to hertz (0 or less:
    // unpaced). depthOrder false draws the batches in call order even where a depth
    // buffer exists.
    GlCanvas(std::unique_ptr<GlSurface> window, int hertz, bool depthOrder = true);
    // Deletes the textures, then the context and the window.
    ~GlCanvas() override;

    // The picture's size in pixels: the drawable size when the canvas was made. The
    // picture is shown at the largest whole multiple of it that fits the drawable, centred
    // on black margins (FitPicture), whatever size the window takes later.
    int Width() const override { return pictureWidth_; }
    int Height() const override { return pictureHeight_; }
    // The drawable size in pixels now.
    int WindowWidth() const override;
    int WindowHeight() const override;
    // The surface's SetFullscreen and Fullscreen.
    bool SetFullscreen(bool on) override { return window_->SetFullscreen(on); }
    bool Fullscreen() const override { return window_->Fullscreen(); }
    // The surface's SetTitle.
    void SetTitle(const Text& title) override { window_->SetTitle(title); }

    void Clear() override;
    // As the software canvas: scales of 0 or less draw no image or text, and a rectangle
    // whose scaled width or height is 0 or less draws nothing. An image whose frames do
    // not fit the largest texture draws nothing.
    void DrawImage(const ImagePtr& image, float x, float y, int frame) override;
    void DrawRect(float x, float y, float w, float h) override;
    void DrawText(const Text& text, float x, float y) override;
    // Draws the pending quads, swaps the buffers and deletes the textures of images that no
    // longer exist.
    void Present() override;
    // When paced: sleeps until the next tick of the refresh rate, with a software timer
    // (so the rate holds without vsync, e.g. under Xvfb); a host more than a tick late
    // counts the ticks on from now.
    void WaitForFrame() override;

    // Pacing on (the default when a rate was given) or off, e.g. for measurements.
    void SetPacing(bool on);
    // The time WaitForFrame reads and sleeps with (PresentPacer::SetTime; null: the
    // steady clock), e.g. a test's own that records the waits.
    void SetPacerTime(std::shared_ptr<PresentPacer::Time> time) { pacer_.SetTime(std::move(time)); }
    // The picture drawn since the last Present, pending quads included: Width() x
    // Height() (one pixel of each scaled block), top row first, every pixel opaque.
    PixelImagePtr ReadPixels();
    // Draws the pending quads and waits until OpenGL has finished them.
    void Finish();
    // Textures held for images (the font's not counted).
    size_t ImageTextureCount() const { return images_.size(); }
    // Whether quads are ordered by depth (see above) rather than drawn in order.
    bool DepthOrdered() const { return depthOrdered_; }

private:
    struct Vertex {
        float x, y, z, u, v;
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
    struct Batch {
        unsigned texture = 0;
        bool filtered = false;  // GL_LINEAR, else GL_NEAREST
        bool tinted = false;    // texels times the vertex colour, else as they are
        std::vector<Vertex> vertices;
    };

    void Begin();
    bool PositiveScale() const { return scaleX_ > 0 && scaleY_ > 0; }
    const ImageTexture& TextureOf(const ImagePtr& image);
    FontTexture& CurrentFontTexture();
    Texture Upload(const PixelImage& pixels);
    // Makes the batch of that texture and sampling the one that quads go to.
    void UseBatch(const Texture& texture, bool filtered, bool tinted);
    void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const uint8_t rgba[4]);
    void AddColourQuad(float x0, float y0, float x1, float y1);
    void Draw(Batch& batch);
    // Draws every pending quad.
    void Flush();
    // Forgets every pending quad and starts the drawing order again.
    void Discard();
    void Sweep();

    std::unique_ptr<GlSurface> window_;
    int maxTextureSide_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    int viewWidth_ = -1, viewHeight_ = -1;  // the drawable size the viewport was set for
    PictureFit fit_;
    bool depthOrdered_ = false;

    std::vector<Batch> batches_;
    std::unordered_map<uint64_t, size_t> batchIndex_;  // by texture and sampling
    Batch* current_ = nullptr;
    uint32_t quadsInOrder_ = 0;  // quads since the depth buffer was last cleared

    std::unordered_map<uint64_t, ImageTexture> images_;
    uint64_t lastImageId_ = 0;
    const ImageTexture* lastImage_ = nullptr;
    std::unordered_map<const Font*, FontTexture> fonts_;

    PresentPacer pacer_;
};

}  // namespace kelvarn
