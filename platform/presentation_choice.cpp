// The presentation choice: the KELVARN_RENDERER setting and the renderer string.
#include "platform/presentation_choice.h"

#include <string>

namespace kelvarn {

namespace {

// Only the ASCII letters A to Z change, whatever the C locale; other bytes pass as they are, so
// "OpenGL" becomes "opengl" and UTF-8 text stays intact.
std::string Lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

PresentationChoice ChoosePresentation(const char* setting, bool hasRenderNode) {
    const std::string asked = setting ? Lower(setting) : std::string();
    if (asked == "opengl") return kOpenGlPresentation;
    if (asked == "software") return kSoftwarePresentation;
    return {hasRenderNode ? Presentation::OpenGL : Presentation::Software, true};
}

bool IsSoftwareRasterizer(std::string_view renderer) {
    const std::string r = Lower(renderer);
    // The name may stand anywhere in the string, since drivers put versions and other details
    // around it.
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace kelvarn
