// The presentation choice: the KELVARN_RENDERER setting, the GPU render nodes and the
// renderer string.
#include "platform/desktop/presentation_choice.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kelvarn {

namespace {

// Only the bytes A to Z change, so the result does not depend on the locale, and UTF-8 bytes pass
// through as they are.
std::string Lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

PresentationChoice ChoosePresentation(const char* setting, bool hasRenderNode) {
    // A null setting becomes the empty string, which matches neither name and so leaves the choice
    // to hasRenderNode, as a misspelt setting does.
    const std::string asked = setting ? Lower(setting) : std::string();
    if (asked == "opengl") return kOpenGlPresentation;
    if (asked == "software") return kSoftwarePresentation;
    return {hasRenderNode ? Presentation::OpenGL : Presentation::Software, true};
}

bool HasGpuRenderNode() {
    std::error_code error;
    // With the error code, a missing or unreadable /dev/dri ends the loop and gives false instead
    // of throwing.
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
         it.increment(error)) {
        // A prefix test: "renderD128" matches, "card0" does not.
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

PresentationChoice ProcessPresentation() {
    return ChoosePresentation(std::getenv("KELVARN_RENDERER"), HasGpuRenderNode());
}

bool IsSoftwareRasterizer(std::string_view renderer) {
    const std::string r = Lower(renderer);
    // Searched as substrings because the driver adds details after the name, as in "llvmpipe (LLVM
    // ...)".
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace kelvarn
