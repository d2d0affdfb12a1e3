// The headless window system.
#include "platform/headless_window_system.h"

#include <cstring>

namespace kelvarn {

HeadlessWindowSystem::HeadlessWindowSystem(KeyboardPtr keyboard, bool keepAllPictures)
    : keyboard_(keyboard ? std::move(keyboard)
                         : std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{})),
      kept_(std::make_shared<Kept>()) {
    // Fixed here for good: Keep either copies into one reused picture or adds each picture to the
    // list.
    kept_->keepAll = keepAllPictures;
}

CanvasPtr HeadlessWindowSystem::OpenWindow(const WindowRequest& request) {
    requests_.push_back(request);
    // The request is already recorded at this point. A refused size returns before canvas_ is
    // assigned, so Window() still gives the window opened earlier.
    if (!FitsPixelImage(request.width, request.height)) return nullptr;
    canvas_ = std::make_shared<SoftwareCanvas>(request.width, request.height);
    canvas_->SetTitle(request.title);
    std::weak_ptr<Kept> kept = kept_;
    canvas_->SetPresentHook([kept](const PixelImage& picture) {
        if (auto alive = kept.lock()) alive->Keep(picture);
    });
    return canvas_;
}

void HeadlessWindowSystem::Kept::Keep(const PixelImage& picture) {
    ++count;
    // The last copy is reused when nobody else holds it and the size still fits.
    const bool reuse = !keepAll && last && last.use_count() == 1 &&
                       last->Width() == picture.Width() && last->Height() == picture.Height();
    // A caller that copied the pointer from LastPicture raises the use count above 1, so its
    // picture stays as it was and a new one is allocated. Holding only the returned reference does
    // not raise the count, and those pixels may be overwritten by the next present.
    PixelImagePtr copy =
        reuse ? last : std::make_shared<PixelImage>(picture.Width(), picture.Height());
    std::memcpy(copy->Data(), picture.Data(),
                static_cast<size_t>(picture.Width()) * picture.Height() * 4);
    last = copy;
    if (keepAll) all.push_back(std::move(copy));
}

}  // namespace kelvarn
