// The module of the web page (kelvarn-viewer.js + .wasm): the functions its script calls,
// over one ViewerPage per handle. Texts cross as UTF-8; the script owns nothing it gets
// back beyond the next call on the same handle.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "app/web/viewer_page.h"

namespace {

struct PageHandle {
    explicit PageHandle(const char* folder) : page(folder) {}
    kelvarn::ViewerPage page;
    std::string text;  // the last text handed out

    const char* Hand(const kelvarn::Text& value) {
        text = kelvarn::Utf8FromText(value);
        return text.c_str();
    }
};

PageHandle* Of(void* handle) {
    return static_cast<PageHandle*>(handle);
}

}  // namespace

extern "C" {

// A page whose files live in folder; released with page_free.
EMSCRIPTEN_KEEPALIVE void* page_create(const char* folder) {
    return new PageHandle(folder);
}
EMSCRIPTEN_KEEPALIVE void page_free(void* page) {
    delete Of(page);
}

EMSCRIPTEN_KEEPALIVE int page_put_file(void* page, const char* name, const uint8_t* data,
                                       int size) {
    return size >= 0 && Of(page)->page.PutFile(name, data, static_cast<size_t>(size)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void page_open(void* page, const char* name, const uint8_t* data, int size) {
    Of(page)->page.Open(name, data, size > 0 ? static_cast<size_t>(size) : 0);
}

// 1 when a picture was drawn (page_picture has it).
EMSCRIPTEN_KEEPALIVE int page_frame(void* page, double nowMs) {
    return Of(page)->page.Frame(nowMs) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void page_key(void* page, int vk, int down) {
    Of(page)->page.Key(vk, down != 0);
}
EMSCRIPTEN_KEEPALIVE void page_release_keys(void* page) {
    Of(page)->page.ReleaseKeys();
}
// The mouse over the canvas, in picture pixels.
EMSCRIPTEN_KEEPALIVE void page_pointer_move(void* page, int x, int y, int inside) {
    Of(page)->page.PointerMove(x, y, inside != 0);
}
EMSCRIPTEN_KEEPALIVE void page_pointer_button(void* page, int x, int y, int down) {
    Of(page)->page.PointerButton(x, y, down != 0);
}
EMSCRIPTEN_KEEPALIVE void page_wheel(void* page, int steps) {
    Of(page)->page.Wheel(steps);
}

// 0 loading, 1 ready, 2 message, 3 error.
EMSCRIPTEN_KEEPALIVE int page_state(void* page) {
    return static_cast<int>(Of(page)->page.GetState());
}
EMSCRIPTEN_KEEPALIVE const char* page_box_caption(void* page) {
    return Of(page)->Hand(Of(page)->page.Box().caption);
}
EMSCRIPTEN_KEEPALIVE const char* page_box_text(void* page) {
    return Of(page)->Hand(Of(page)->page.Box().text);
}
EMSCRIPTEN_KEEPALIVE int page_box_error(void* page) {
    return Of(page)->page.Box().error ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void page_close_box(void* page) {
    Of(page)->page.CloseBox();
}

// 640 x 480 RGBA bytes, or 0 before the first picture.
EMSCRIPTEN_KEEPALIVE const uint8_t* page_picture(void* page) {
    const kelvarn::PixelImage* picture = Of(page)->page.Picture();
    return picture ? picture->Data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int page_level_index(void* page) {
    return Of(page)->page.LevelIndex();
}
EMSCRIPTEN_KEEPALIVE const char* page_level_name(void* page) {
    return Of(page)->Hand(Of(page)->page.LevelName());
}
EMSCRIPTEN_KEEPALIVE const char* page_title(void* page) {
    return Of(page)->Hand(Of(page)->page.Title());
}
EMSCRIPTEN_KEEPALIVE const char* page_archive_name(void* page) {
    return Of(page)->Hand(Of(page)->page.ArchiveName());
}
EMSCRIPTEN_KEEPALIVE const char* page_log(void* page) {
    return Of(page)->Hand(Of(page)->page.LogText());
}

}  // extern "C"
