// The SDL2 window and its OpenGL context.
#include "platform/desktop/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/text.h"
#include "platform/desktop/compose_table.h"
#include "platform/desktop/x11_wakeup_errors.h"
#include "platform/gl/gl_api.h"

namespace kelvarn {

// The video subsystem starts with an empty Compose table (platform/desktop/compose_table.h)
// and, on X11, drops the errors of wakeups sent to a window that has gone
// (platform/desktop/x11_wakeup_errors.h).
static bool InitSubsystem(uint32_t flags) {
    // Other subsystems, such as the keyboard's SDL_INIT_EVENTS, start without the video
    // preparations below.
    if (!(flags & SDL_INIT_VIDEO)) return SDL_InitSubSystem(flags) == 0;
    // Stays in scope until the return, so it is still in place while SDL_InitSubSystem runs.
    EmptyComposeTable compose;
    // Has to precede the start: once SDL's video is initialised this call returns without setting
    // its handler.
    DropSendEventsToGoneWindows();
    return SDL_InitSubSystem(flags) == 0;
}

SdlSubsystem::SdlSubsystem(uint32_t flags) : flags_(flags), ok_(InitSubsystem(flags)) {}

SdlSubsystem::~SdlSubsystem() {
    // Only a start that succeeded is given back; otherwise SDL's count would drop by one that
    // another holder still needs.
    if (ok_) SDL_QuitSubSystem(flags_);
}

// Prints SDL's current error, so callers run it before any cleanup that could replace that text,
// and set the text themselves where the failure is their own finding. The null result lets them
// return it directly.
static std::unique_ptr<SdlWindow> Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
    std::fflush(stderr);
    return nullptr;
}

// Without a display SDL falls back to drivers whose windows nobody sees, which would
// leave the viewer running where it cannot be closed; they serve only when the user
// asks for them by SDL_VIDEODRIVER.
static bool ShowsWindows(const char* driver) {
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    // A search rather than a comparison, so a list counts too: with "x11,dummy" the dummy driver
    // is accepted, with "x11" alone it is refused.
    return wanted && std::strstr(wanted, driver);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowRequest& request,
                                           Presentation presentation) {
    // Each early return below drops this last reference and stops video again; on success it moves
    // into the window, which keeps video running for its own lifetime.
    auto video = std::make_shared<SdlSubsystem>(SDL_INIT_VIDEO);
    if (!video->Ok()) return Fail("Cannot start the video system");
    if (!ShowsWindows(SDL_GetCurrentVideoDriver())) {
        SDL_SetError("no display (video driver %s)", SDL_GetCurrentVideoDriver());
        return Fail("Cannot open the window");
    }
    if (request.width <= 0 || request.height <= 0) {
        SDL_SetError("window size %d x %d", request.width, request.height);
        return Fail("Cannot open the window");
    }

    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (request.depth != 0) flags |= SDL_WINDOW_FULLSCREEN;
    std::string caption = DisplayUtf8(request.title);
    if (presentation == Presentation::Software) {
        // Otherwise SDL backs the window surface with an OpenGL renderer where it can,
        // which loads the very driver this presentation does without.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Window* window =
            SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             request.width, request.height, flags);
        if (!window) return Fail("Cannot open the window");
        // Never smaller than the picture, which is shown at whole multiples of its size.
        SDL_SetWindowMinimumSize(window, request.width, request.height);
        // The null context marks a surface window: MakeCurrent, DrawableSize and the destructor
        // all branch on it.
        return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(video), window, nullptr));
    }
    flags |= SDL_WINDOW_OPENGL;
    SDL_Window* window = nullptr;
    // SDL reads these attributes when it creates the window, so each try sets them anew first. If
    // no window comes with 24 depth bits, the second pass asks for 0, and a failure there leaves
    // window null for the check after the loop.
    for (int depth : {24, 0}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  request.width, request.height, flags);
        if (window || depth == 0) break;
    }
    if (!window) return Fail("Cannot open the window");
    SDL_SetWindowMinimumSize(window, request.width, request.height);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // Reported before the window is destroyed, so that the message gives the reason the
        // context failed.
        auto result = Fail("Cannot create the OpenGL context");
        SDL_DestroyWindow(window);
        return result;
    }
    // Comes after the context is created, which also makes it current; on some platforms functions
    // can be looked up only then.
    if (!LoadGlFunctions(SDL_GL_GetProcAddress)) {
        auto result = Fail("Cannot load the OpenGL functions");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return result;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(video), window, context));
}

SdlWindow::~SdlWindow() {
    if (context_) {
        // Released only if it is the current one, so closing this window leaves another window's
        // context current.
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    // Runs before the members are destroyed, so video_ still keeps the video subsystem up here.
    SDL_DestroyWindow(window_);
}

void SdlWindow::MakeCurrent() {
    if (context_ && SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    if (context_)
        SDL_GL_GetDrawableSize(window_, &width, &height);
    else
        SDL_GetWindowSize(window_, &width, &height);
}

int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    return h;
}

bool SdlWindow::SetFullscreen(bool on) {
    // Passing 0 also leaves the full screen mode that Open sets for a nonzero depth.
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindow::Fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this is true for
    // either kind of full screen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::SetTitle(const Text& title) {
    SDL_SetWindowTitle(window_, DisplayUtf8(title).c_str());
}

void SdlWindow::SetSwapInterval(int interval) {
    // SDL applies the interval to the current context, which could be another window's.
    MakeCurrent();
    SDL_GL_SetSwapInterval(interval);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace kelvarn
