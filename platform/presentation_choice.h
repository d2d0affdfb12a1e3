// Which presentation the viewer's window gets: OpenGL where a GPU draws it, the software
// canvas on a window surface where OpenGL would only be a software rasterizer (which
// costs start-up time and tens of MiB for the same picture). Shared by the desktop (SDL)
// and Windows window systems.
#pragma once

#include <cstdlib>
#include <string_view>

namespace kelvarn {

// How a window shows its pictures.
enum class Presentation {
    OpenGL,    // an OpenGL 2.1 context, drawn by GlCanvas
    Software,  // no OpenGL at all: pictures copied to the window (the software canvas)
};

struct PresentationChoice {
    Presentation presentation = Presentation::OpenGL;
    // Whether an OpenGL context that turns out to be a software rasterizer is given up for
    // the software presentation (not when the setting asked for OpenGL).
    bool fallBackFromSoftwareGl = true;
};

// OpenGL whatever its renderer, as KELVARN_RENDERER=opengl asks (tests and benchmarks of
// the OpenGL canvas).
constexpr PresentationChoice kOpenGlPresentation{Presentation::OpenGL, false};
// The software canvas on a window surface, as KELVARN_RENDERER=software asks.
constexpr PresentationChoice kSoftwarePresentation{Presentation::Software, false};

// setting: the value of KELVARN_RENDERER (null when unset): "opengl" or "software"
// decide (letter case aside); anything else is ignored. Without a decision: OpenGL when
// the machine has a GPU render node, software otherwise.
PresentationChoice ChoosePresentation(const char* setting, bool hasRenderNode);

// Whether a GPU render node (/dev/dri/renderD*) exists; looked at before any OpenGL
// library is loaded (presentation_choice_linux.cpp). Windows has no such nodes to look
// at: there it is true, and the renderer string of the context decides
// (presentation_choice_win32.cpp). The web build has no window system that asks.
bool HasGpuRenderNode();

// The choice for this process: KELVARN_RENDERER and the render nodes (for the window
// systems of the Linux desktop and Windows builds).
inline PresentationChoice ProcessPresentation() {
    return ChoosePresentation(std::getenv("KELVARN_RENDERER"), HasGpuRenderNode());
}

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasterizer: llvmpipe,
// softpipe or swrast, in any letter case.
bool IsSoftwareRasterizer(std::string_view renderer);

}  // namespace kelvarn
