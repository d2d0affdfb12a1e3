// What the desktop tests share: the X display check, quiet GTK settings, running
// xdotool beside a modal call, and finding windows by their caption.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/pixel_image.h"

namespace kelvarn::desktop_test {

inline bool HaveDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    // GTK and its accessibility bridge stay quiet and local.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    setenv("GTK_USE_PORTAL", "0", 0);
    return true;
}

#define KELVARN_REQUIRE_DISPLAY()                                \
    do {                                                         \
        if (!::kelvarn::desktop_test::HaveDisplay())             \
            GTEST_SKIP() << "no X display (DISPLAY is not set)"; \
    } while (0)

struct CommandResult {
    int status = -1;
    std::string output;  // standard output, trailing line breaks removed
};

// Runs a shell command and collects its standard output.
inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r'))
        result.output.pop_back();
    return result;
}

// One look at the visible windows with that caption (xdotool search, its error output
// with the ids): true with their ids when the look completed, false when an X error cut
// it short. GTK and SDL make and destroy windows of their own, and a window that goes
// while xdotool walks the window tree ends that xdotool run with BadWindow.
inline bool LookForWindows(const std::string& caption, std::vector<std::string>& ids) {
    const CommandResult look =
        RunCommand("xdotool search --onlyvisible --name '^" + caption + "$' 2>&1");
    ids.clear();
    std::size_t start = 0;
    while (start < look.output.size()) {
        std::size_t end = look.output.find('\n', start);
        if (end == std::string::npos) end = look.output.size();
        const std::string line = look.output.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (line.find_first_not_of("0123456789") != std::string::npos) {
            ids.clear();
            return false;
        }
        ids.push_back(line);
    }
    return true;
}

// The id of the first visible window with that caption, looked for again and again (never
// with xdotool's --sync, whose first X error ends its wait) for up to 20 s; empty when
// none appeared.
inline std::string FindWindow(const std::string& caption) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> ids;
    for (;;) {
        if (LookForWindows(caption, ids) && !ids.empty()) return ids.front();
        if (std::chrono::steady_clock::now() >= deadline) return std::string();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Whether a visible window with that caption exists now. A look cut short by an X error
// is made again (for up to 20 s, after which the window counts as there), so that it
// never passes for a window gone.
inline bool WindowVisible(const std::string& caption) {
    std::vector<std::string> ids;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!LookForWindows(caption, ids)) {
        if (std::chrono::steady_clock::now() >= deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !ids.empty();
}

// Whether the window with that caption is gone from the screen within the time. The
// caller is the GTK thread: between the looks it hands GTK its pending work and flushes
// the display, since an unmap may still wait in GTK's queue when a modal call returns.
inline bool WindowGoneWithin(const std::string& caption, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
        if (!WindowVisible(caption)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Waits for the window with that caption, focuses it and runs each xdotool command
// against it in turn (e.g. "key Return"; "type" takes the rest of its command as text,
// so it stands alone), on a helper thread, so that the caller can sit in a modal call
// meanwhile. The future tells whether every step succeeded.
inline std::future<bool> DriveWindow(const std::string& caption,
                                     std::vector<std::string> commands) {
    return std::async(std::launch::async, [caption, commands = std::move(commands)] {
        std::string id = FindWindow(caption);
        if (id.empty()) return false;
        // The dialog takes its focus a moment after it is mapped.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (RunCommand("xdotool windowfocus --sync " + id).status != 0) return false;
        for (const std::string& command : commands) {
            if (RunCommand("xdotool " + command).status != 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return true;
    });
}

// Answers every open GTK dialog with Cancel when it is still open after the time, so that
// a test whose xdotool steps failed ends instead of waiting in the modal loop. Create it
// on the GTK thread before the dialog runs.
class DialogWatchdog {
public:
    explicit DialogWatchdog(unsigned seconds) {
        source_ = g_timeout_add_seconds(seconds, &DialogWatchdog::Fire, this);
    }
    ~DialogWatchdog() {
        if (!fired_) g_source_remove(source_);
    }
    DialogWatchdog(const DialogWatchdog&) = delete;
    DialogWatchdog& operator=(const DialogWatchdog&) = delete;
    bool Fired() const { return fired_; }

private:
    static gboolean Fire(gpointer self) {
        static_cast<DialogWatchdog*>(self)->fired_ = true;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_DIALOG(w->data))
                gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
        g_list_free(windows);
        return G_SOURCE_REMOVE;
    }
    guint source_ = 0;
    bool fired_ = false;
};

// A caption unique to this process, so that parallel runs on one display do not meet.
inline std::string UniqueCaption(const std::string& base) {
    return base + " " + std::to_string(getpid());
}

// The X server's copy of the window's contents (read with ImageMagick's import), opaque;
// null when it cannot be read or is not width x height.
inline PixelImagePtr ReadWindowPixels(const std::string& id, int width, int height) {
    std::string file = "/tmp/kelvarn-window-shot-" + std::to_string(getpid()) + ".rgb";
    if (RunCommand("import -window " + id + " -depth 8 rgb:" + file).status != 0) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::string shot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(file.c_str());
    if (shot.size() != size_t(width) * size_t(height) * 3) return nullptr;
    PixelImagePtr pixels = CreatePixelImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* rgb = reinterpret_cast<const uint8_t*>(shot.data()) + (y * width + x) * 3;
            pixels->WritePixel(
                x, y, 0xFF000000 | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2]);
        }
    return pixels;
}

// Pixels that differ between two pictures of the same size.
inline int DifferingPixels(const PixelImage& a, const PixelImage& b) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.ReadPixel(x, y) != b.ReadPixel(x, y);
    return differing;
}

}  // namespace kelvarn::desktop_test
