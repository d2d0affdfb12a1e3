// The OpenGL drawing layer: textures for images and fonts, quad batches, presentation
// and read-back.
#include "platform/gl/gl_canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/gl/gl_api.h"

namespace kelvarn {

static const uint8_t kOpaqueWhite[4] = {255, 255, 255, 255};

// Quad k after a depth clear lies at depth 1 - (k + 1) / 2^16 (vertex z -1 + (k + 1) /
// 2^15 under the projection below): steps of 256 units of a 24-bit depth buffer, exact
// in float, so that no two quads share a depth value. A picture of the viewer has a few
// thousand quads; beyond 65535 the depth buffer is cleared once more.
constexpr int kDepthBits = 24;
constexpr uint32_t kQuadsPerDepthClear = (1u << 16) - 1;
constexpr float kDepthStep = 1.0f / (1 << 15);

GlCanvas::GlCanvas(std::unique_ptr<GlSurface> window, int hertz, bool depthOrder)
    : window_(std::move(window)), pacer_(hertz) {
    window_->MakeCurrent();
    window_->DrawableSize(pictureWidth_, pictureHeight_);
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    maxTextureSide_ = std::max<GLint>(side, 64);

    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    depthOrdered_ = depthOrder && depthBits >= kDepthBits;
    if (depthOrdered_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_LIGHTING);
    // A pixel is drawn where its alpha is at least one half, and then opaque.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    window_->SetSwapInterval(pacer_.On() ? 1 : 0);
    Begin();
    Discard();
}

GlCanvas::~GlCanvas() {
    window_->MakeCurrent();
    for (auto& [id, entry] : images_)
        if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
    for (auto& [font, entry] : fonts_)
        if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
}

int GlCanvas::WindowWidth() const {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    return w;
}

int GlCanvas::WindowHeight() const {
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    return h;
}

// Every operation starts here: the context current, and a projection in picture pixels
// with (0, 0) at the top left, so that pixel (px, py) has its centre at (px + 0.5,
// py + 0.5), over a viewport of the picture's place in the drawable; drawing is clipped
// to it.
void GlCanvas::Begin() {
    window_->MakeCurrent();
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    if (w == viewWidth_ && h == viewHeight_) return;
    Flush();
    viewWidth_ = w;
    viewHeight_ = h;
    fit_ = FitPicture(w, h, pictureWidth_, pictureHeight_);
    // OpenGL counts rows from the bottom.
    const int bottom = h - fit_.y - pictureHeight_ * fit_.scale;
    glViewport(fit_.x, bottom, pictureWidth_ * fit_.scale, pictureHeight_ * fit_.scale);
    glScissor(fit_.x, bottom, pictureWidth_ * fit_.scale, pictureHeight_ * fit_.scale);
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, pictureWidth_, pictureHeight_, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

GlCanvas::Texture GlCanvas::Upload(const PixelImage& pixels) {
    Texture texture;
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.Data());
    if (glGetError() != GL_NO_ERROR) {
        // Out of texture memory: the image draws nothing.
        glDeleteTextures(1, &texture.id);
        return Texture{};
    }
    texture.invWidth = 1.0f / static_cast<float>(pixels.Width());
    texture.invHeight = 1.0f / static_cast<float>(pixels.Height());
    // The batch in progress is bound to its own texture again when it is drawn.
    return texture;
}

const GlCanvas::ImageTexture& GlCanvas::TextureOf(const ImagePtr& image) {
    if (lastImage_ && lastImageId_ == image->Id()) return *lastImage_;
    auto found = images_.find(image->Id());
    if (found == images_.end()) {
        ImageTexture entry;
        entry.image = image;
        entry.layout = BuildFrameAtlas(*image, maxTextureSide_);
        if (entry.layout.pixels) {
            entry.texture = Upload(*entry.layout.pixels);
            entry.layout.pixels.reset();
        }
        found = images_.emplace(image->Id(), std::move(entry)).first;
    }
    lastImageId_ = image->Id();
    lastImage_ = &found->second;
    return found->second;
}

GlCanvas::FontTexture& GlCanvas::CurrentFontTexture() {
    FontTexture& entry = fonts_[font_.get()];
    if (entry.font.lock() != font_) {
        // A new font, or a new one at the address of a font that is gone.
        if (entry.texture.id) {
            Flush();
            glDeleteTextures(1, &entry.texture.id);
        }
        entry = FontTexture{};
        entry.font = font_;
        entry.layout = BuildGlyphAtlas(*font_, maxTextureSide_);
        if (entry.layout.pixels) {
            entry.texture = Upload(*entry.layout.pixels);
            entry.layout.pixels.reset();
        }
    }
    return entry;
}

void GlCanvas::UseBatch(const Texture& texture, bool filtered, bool tinted) {
    if (current_ && current_->texture == texture.id && current_->filtered == filtered &&
        current_->tinted == tinted)
        return;
    // Drawn in call order, a batch ends where the texture changes.
    if (!depthOrdered_) Flush();
    uint64_t key = uint64_t{texture.id} << 2 | uint64_t{filtered} << 1 | uint64_t{tinted};
    auto [found, added] = batchIndex_.try_emplace(key, batches_.size());
    if (added) batches_.push_back(Batch{texture.id, filtered, tinted, {}});
    current_ = &batches_[found->second];
}

void GlCanvas::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                       float v1, const uint8_t rgba[4]) {
    float z = 0;
    if (depthOrdered_) {
        if (quadsInOrder_ == kQuadsPerDepthClear) {
            // Everything so far to the picture; the order starts again above it.
            Flush();
            glClear(GL_DEPTH_BUFFER_BIT);
            quadsInOrder_ = 0;
        }
        z = -1.0f + static_cast<float>(quadsInOrder_ + 1) * kDepthStep;
    }
    ++quadsInOrder_;
    Vertex corners[4] = {{x0, y0, z, u0, v0, {}},
                         {x1, y0, z, u1, v0, {}},
                         {x1, y1, z, u1, v1, {}},
                         {x0, y1, z, u0, v1, {}}};
    for (Vertex& corner : corners) {
        std::memcpy(corner.rgba, rgba, 4);
        current_->vertices.push_back(corner);
    }
}

void GlCanvas::Draw(Batch& batch) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    GLint filter = batch.filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Images show their texels as they are; the font atlas is white and takes the
    // drawing colour from the vertices.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, batch.tinted ? GL_MODULATE : GL_REPLACE);
    const Vertex* base = batch.vertices.data();
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &base->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &base->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), base->rgba);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.vertices.size()));
    batch.vertices.clear();
}

void GlCanvas::Flush() {
    for (Batch& batch : batches_)
        if (!batch.vertices.empty()) Draw(batch);
}

void GlCanvas::Discard() {
    for (Batch& batch : batches_) batch.vertices.clear();
    quadsInOrder_ = 0;
}

void GlCanvas::Clear() {
    Begin();
    // Whatever was pending would be covered anyway.
    Discard();
    if (viewWidth_ != pictureWidth_ * fit_.scale || viewHeight_ != pictureHeight_ * fit_.scale) {
        // The margins black, outside the picture's scissor.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }
    glClearColor(clear_[0] / 255.0f, clear_[1] / 255.0f, clear_[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | (depthOrdered_ ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlCanvas::DrawImage(const ImagePtr& image, float x, float y, int frame) {
    if (!image || !image->HasFrame(frame) || !PositiveScale()) return;
    Begin();
    const ImageTexture& entry = TextureOf(image);
    if (!entry.texture.id) return;
    UseBatch(entry.texture, (image->Flags() & IMAGE_FILTERED) != 0, false);
    const FrameAtlas& layout = entry.layout;
    float x0 = x - static_cast<float>(image->HandleX()) * scaleX_;
    float y0 = y - static_cast<float>(image->HandleY()) * scaleY_;
    float x1 = x0 + static_cast<float>(layout.cellWidth) * scaleX_;
    float y1 = y0 + static_cast<float>(layout.cellHeight) * scaleY_;
    float u0 = static_cast<float>(layout.FrameX(frame)) * entry.texture.invWidth;
    float v0 = static_cast<float>(layout.FrameY(frame)) * entry.texture.invHeight;
    float u1 = static_cast<float>(layout.FrameX(frame) + layout.cellWidth) * entry.texture.invWidth;
    float v1 =
        static_cast<float>(layout.FrameY(frame) + layout.cellHeight) * entry.texture.invHeight;
    AddQuad(x0, y0, x1, y1, u0, v0, u1, v1, kOpaqueWhite);
}

void GlCanvas::AddColourQuad(float x0, float y0, float x1, float y1) {
    const FontTexture& atlas = CurrentFontTexture();
    if (!atlas.texture.id) return;
    UseBatch(atlas.texture, false, true);
    float u = GlyphAtlas::kWhiteU * atlas.texture.invWidth;
    float v = GlyphAtlas::kWhiteV * atlas.texture.invHeight;
    const uint8_t rgba[4] = {color_[0], color_[1], color_[2], 255};
    AddQuad(x0, y0, x1, y1, u, v, u, v, rgba);
}

void GlCanvas::DrawRect(float x, float y, float w, float h) {
    float width = w * scaleX_, height = h * scaleY_;
    if (!(width > 0) || !(height > 0)) return;
    Begin();
    AddColourQuad(x, y, x + width, y + height);
}

void GlCanvas::DrawText(const Text& text, float x, float y) {
    if (text.empty() || !PositiveScale()) return;
    Begin();
    const FontTexture& atlas = CurrentFontTexture();
    if (!atlas.texture.id) return;
    UseBatch(atlas.texture, false, true);
    const GlyphAtlas& layout = atlas.layout;
    const uint8_t rgba[4] = {color_[0], color_[1], color_[2], 255};
    const float iw = atlas.texture.invWidth, ih = atlas.texture.invHeight;
    int pen = 0;  // unscaled pixels from x
    for (char16_t code : text) {
        float gx = x + static_cast<float>(pen) * scaleX_;
        if (code < 256 && layout.glyphs[code].stored) {
            const GlyphAtlas::Glyph& glyph = layout.glyphs[code];
            AddQuad(gx, y, gx + static_cast<float>(glyph.width) * scaleX_,
                    y + static_cast<float>(layout.height) * scaleY_,
                    static_cast<float>(glyph.x) * iw, static_cast<float>(glyph.y) * ih,
                    static_cast<float>(glyph.x + glyph.width) * iw,
                    static_cast<float>(glyph.y + layout.height) * ih, rgba);
            pen += glyph.width;
            continue;
        }
        // A glyph outside the atlas: one quad per set pixel.
        int width = font_->CharWidth(code), height = font_->Height();
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
                if (font_->GlyphPixel(code, px, py)) {
                    float x0 = gx + static_cast<float>(px) * scaleX_;
                    float y0 = y + static_cast<float>(py) * scaleY_;
                    AddColourQuad(x0, y0, x0 + scaleX_, y0 + scaleY_);
                }
        pen += std::max(width, 0);
    }
}

void GlCanvas::SetPacing(bool on) {
    pacer_.SetOn(on);
    window_->SetSwapInterval(pacer_.On() ? 1 : 0);
}

void GlCanvas::Present() {
    Begin();
    Flush();
    window_->Swap();
    Sweep();
}

void GlCanvas::WaitForFrame() {
    pacer_.Wait();
}

void GlCanvas::Sweep() {
    lastImage_ = nullptr;
    lastImageId_ = 0;
    bool deleted = false;
    auto drop = [&deleted](auto& textures, auto gone) {
        for (auto it = textures.begin(); it != textures.end();) {
            if (!gone(it->second)) {
                ++it;
                continue;
            }
            if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
            it = textures.erase(it);
            deleted = true;
        }
    };
    drop(images_, [](const ImageTexture& entry) { return entry.image.expired(); });
    drop(fonts_, [](const FontTexture& entry) { return entry.font.expired(); });
    // The batches are empty after a present; those of deleted textures go with them.
    if (deleted) {
        batches_.clear();
        batchIndex_.clear();
        current_ = nullptr;
    }
}

void GlCanvas::Finish() {
    Begin();
    Flush();
    glFinish();
}

PixelImagePtr GlCanvas::ReadPixels() {
    Begin();
    Flush();
    PixelImagePtr picture = CreatePixelImage(pictureWidth_, pictureHeight_);
    if (!picture) return nullptr;
    const int k = fit_.scale;
    const int w = pictureWidth_ * k, h = pictureHeight_ * k;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(fit_.x, viewHeight_ - fit_.y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < pictureHeight_; ++y) {
        // OpenGL's rows run from the bottom; the centre-most pixel of each k x k block.
        const uint8_t* from = rows.data() + static_cast<size_t>(h - 1 - (y * k + k / 2)) * stride;
        uint8_t* to = picture->Data() + static_cast<size_t>(y) * pictureWidth_ * 4;
        for (int x = 0; x < pictureWidth_; ++x) {
            std::memcpy(to + x * 4, from + static_cast<size_t>(x * k + k / 2) * 4, 3);
            to[x * 4 + 3] = 255;
        }
    }
    return picture;
}

}  // namespace kelvarn
