// SDL2 subsystems started and stopped by reference count, and the drawing window: an
// SDL2 window with its OpenGL 2.1 compatibility context, or one presented through its
// window surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/gl/gl_surface.h"
#include "platform/presentation_choice.h"
#include "platform/window_system.h"

namespace kelvarn {

// Starts SDL subsystems (SDL_INIT_VIDEO, SDL_INIT_EVENTS...) for the life of the object;
// SDL counts starts and stops per subsystem, so any number may live at once.
class SdlSubsystem {
public:
    explicit SdlSubsystem(uint32_t flags);
    ~SdlSubsystem();
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;
    // False when SDL could not start them (for video: no display).
    bool Ok() const { return ok_; }

private:
    uint32_t flags_;
    bool ok_;
};
using SdlSubsystemPtr = std::shared_ptr<SdlSubsystem>;

class SdlWindow : public GlSurface {
public:
    // Opens a request.width x request.height window (resizable, never smaller), centred,
    // windowed when request.depth is 0 and full screen at that size otherwise. With
    // Presentation::Software: the window alone, no OpenGL library loaded. Otherwise with
    // a double-buffered RGB context and a 24-bit depth buffer (which orders the canvas's
    // quads; when the display has none, the window opens without one). The caption is the title's
    // DisplayUtf8. Null, with SDL's reason on standard error, when video is unavailable
    // (also when SDL finds only its offscreen or dummy driver and SDL_VIDEODRIVER does
    // not ask for it) or the window or context cannot be made.
    static std::unique_ptr<SdlWindow> Open(const WindowRequest& request,
                                           Presentation presentation = Presentation::OpenGL);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window_; }
    // Null for a window presented through its surface.
    SDL_GLContext Context() const { return context_; }
    // Makes the context current on this thread if it is not.
    void MakeCurrent() override;
    // Drawable size in pixels.
    void DrawableSize(int& width, int& height) const override;
    int DrawableWidth() const;
    int DrawableHeight() const;
    // SDL's full screen at the desktop's size, or the window again; false when SDL refuses.
    bool SetFullscreen(bool on) override;
    bool Fullscreen() const override;
    // The caption: the title's DisplayUtf8, as Open sets it.
    void SetTitle(const Text& title) override;
    // Asks for swaps synchronised to the display (1) or not (0); ignored where the
    // driver cannot.
    void SetSwapInterval(int interval) override;
    void Swap() override;

private:
    SdlWindow(SdlSubsystemPtr video, SDL_Window* window, SDL_GLContext context)
        : video_(std::move(video)), window_(window), context_(context) {}
    SdlSubsystemPtr video_;
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace kelvarn
