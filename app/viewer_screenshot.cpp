// F12: the picture the window shows, drawn again by the software canvas at the picture's
// own size and saved as a PNG in the user's pictures folder.
#include <cstdio>

#include "app/viewer.h"
#include "platform/png_io.h"
#include "platform/process.h"
#include "platform/software_canvas.h"

namespace kelvarn {

namespace {

// The archive's file name without its extension.
Text ArchiveStem(const Text& path) {
    Text name = FilePart(path);
    const size_t dot = name.rfind(u'.');
    return dot == Text::npos || dot == 0 ? name : name.substr(0, dot);
}

Text Stamp(const std::tm& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    return T(text);
}

}  // namespace

Text Viewer::SaveScreenshot() {
    const CanvasPtr& shown = screen_.GetCanvas();
    if (!shown) return Text();
    Text folder = context_.picturesFolder.empty() ? PicturesFolder() : context_.picturesFolder;
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    const Text path = folder + ArchiveStem(archivePath_) + u"-" + CurrentLevelName() + u"-" +
                      Stamp(clock_->LocalTime()) + u".png";

    // The same picture on a software canvas: the screen's colours and font, the zoom's
    // virtual resolution; the screen itself is put back as it was.
    auto canvas = std::make_shared<SoftwareCanvas>(ScreenWidth, ScreenHeight);
    int r, g, b;
    shown->GetClearColor(r, g, b);
    canvas->SetClearColor(r, g, b);
    shown->GetColor(r, g, b);
    canvas->SetColor(r, g, b);
    canvas->SetFont(shown->GetFont());
    const Screen kept = screen_;
    screen_ = Screen(canvas, kept.GetKeyboard());
    screen_.SetVirtualResolution(ScreenWidth / view_.ZoomFactor, ScreenHeight / view_.ZoomFactor);
    ComposePicture();
    screen_ = kept;

    const bool saved = WritePng(canvas->Picture(), path, PngFormat::Opaque);
    if (saved) {
        LogWriteLine(u"screenshot saved to " + path);
        ShowNote(u"Saved " + path);
    } else {
        LogWriteLine(u"could not save the screenshot to " + path);
        ShowNote(u"Could not save " + path);
    }
    return saved ? path : Text();
}

}  // namespace kelvarn
