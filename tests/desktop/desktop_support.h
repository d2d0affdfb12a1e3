// What the desktop tests share: the X display check, quiet GTK settings, waiting by
// polling with a deadline, running xdotool beside a modal call, and finding windows by
// their caption.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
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

// How long a test waits for something to happen before it gives up: generous, since a
// busy machine may take long; a test that passes does not wait for it.
inline constexpr std::chrono::seconds kPatience{10};

// Looks at the condition every 10 ms until it holds or the limit has passed; whether it
// held. The condition does whatever brings the awaited change in (reading SDL's or GTK's
// pending events, asking the X server).
template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The id of the first visible window with that caption, looked for again and again (never
// with xdotool's --sync, whose first X error ends its wait) for up to 20 s; empty when
// none appeared.
inline std::string FindWindow(const std::string& caption) {
    std::string found;
    WaitUntil(
        [&] {
            std::vector<std::string> ids;
            if (!LookForWindows(caption, ids) || ids.empty()) return false;
            found = ids.front();
            return true;
        },
        std::chrono::seconds(20));
    return found;
}

// Whether a visible window with that caption exists now. A look cut short by an X error
// is made again (for up to 20 s, after which the window counts as there), so that it
// never passes for a window gone.
inline bool WindowVisible(const std::string& caption) {
    std::vector<std::string> ids;
    if (!WaitUntil([&] { return LookForWindows(caption, ids); }, std::chrono::seconds(20)))
        return true;
    return !ids.empty();
}

// Hands GTK its pending work and sends what it has for the X server. Call it on the GTK
// thread.
inline void PumpGtk() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

// Whether the window with that caption is gone from the screen within the time. The
// caller is the GTK thread: between the looks it pumps GTK, since an unmap may still wait
// in GTK's queue when a modal call returns.
inline bool WindowGoneWithin(const std::string& caption, std::chrono::seconds limit) {
    return WaitUntil(
        [&caption] {
            PumpGtk();
            return !WindowVisible(caption);
        },
        limit);
}

// Asks the GTK thread, from a helper thread, while the GTK thread runs its main loop (e.g.
// in a modal call): once GTK has taken in everything the X server has sent it so far (a
// round trip to the server) and handled it (the answer waits for an idle loop), the
// question runs on the GTK thread. Its answer, or nothing when the GTK thread did not
// answer within the limit.
template <class Question>
auto AskGtkThread(Question question, std::chrono::milliseconds limit = kPatience)
    -> std::optional<decltype(question())> {
    using Answer = decltype(question());
    struct Ask {
        Question question;
        std::promise<Answer> answer;
        bool synced = false;
    };
    auto* ask = new Ask{std::move(question), {}, false};
    std::future<Answer> answer = ask->answer.get_future();
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer data) -> gboolean {
            auto* ask = static_cast<Ask*>(data);
            if (!ask->synced) {
                // The events read by the round trip are handled before the next idle turn.
                if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
                ask->synced = true;
                return G_SOURCE_CONTINUE;
            }
            ask->answer.set_value(ask->question());
            return G_SOURCE_REMOVE;
        },
        ask, [](gpointer data) { delete static_cast<Ask*>(data); });
    if (answer.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return answer.get();
}

// The mapped GTK window with that caption; null when there is none. Call it on the GTK
// thread.
inline GtkWindow* GtkWindowCalled(const std::string& caption) {
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !found; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        const gchar* title = gtk_window_get_title(window);
        if (title && caption == title && gtk_widget_get_mapped(GTK_WIDGET(window))) found = window;
    }
    g_list_free(windows);
    return found;
}

// Whether a GTK window is ready for the test's keys (asked on the GTK thread), beyond
// having the focus; e.g. that a requester has selected its initial file.
using WindowReady = std::function<bool(GtkWindow*)>;

// A step of driving a window: an xdotool command run against it (e.g. "key Return"), or
// text typed into its focused entry (TypeIntoEntry).
struct DriveStep {
    DriveStep(std::string command) : command(std::move(command)) {}
    DriveStep(const char* command) : command(command) {}
    std::string command;
    std::optional<std::string> typed;
};

// Types the text into the window's focused entry with xdotool, then checks the entry.
// While it shows anything else, the text is pasted over it whole: a requester's inline
// completion inserts the common start of the names in a folder when the typing pauses
// or the folder has loaded, which a busy machine makes happen amid the typing.
inline DriveStep TypeIntoEntry(const std::string& text) {
    DriveStep step("type --delay 20 '" + text + "'");
    step.typed = text;
    return step;
}

// The text of the focused entry of the GTK window with that caption; nothing when its
// focus is not an entry. Call it on the GTK thread.
inline std::optional<std::string> FocusedEntryText(const std::string& caption) {
    GtkWindow* window = GtkWindowCalled(caption);
    GtkWidget* focus = window ? gtk_window_get_focus(window) : nullptr;
    if (!focus || !GTK_IS_ENTRY(focus)) return std::nullopt;
    return std::string(gtk_entry_get_text(GTK_ENTRY(focus)));
}

// From a helper thread: focuses the window (X id and caption) until GTK finds it active
// and ready, then takes each step in turn; after each step but the last, which may end
// the modal call, waits until GTK has handled the keys it sent. Whether every step
// succeeded.
inline bool DriveReadyWindow(const std::string& caption, const std::string& id,
                             const std::vector<DriveStep>& steps,
                             const WindowReady& ready = nullptr) {
    enum State { Missing, Inactive, Active, Ready };
    const bool readied = WaitUntil([&] {
        const std::optional<State> state = AskGtkThread([caption, ready] {
            GtkWindow* window = GtkWindowCalled(caption);
            if (!window) return Missing;
            if (!gtk_window_is_active(window)) return Inactive;
            return !ready || ready(window) ? Ready : Active;
        });
        if (!state) return false;
        // The dialog may take its focus itself a moment after it is mapped, and may move
        // it; it is focused again until GTK has it.
        if (*state == Inactive) RunCommand("xdotool windowfocus --sync " + id);
        return *state == Ready;
    });
    if (!readied) return false;
    for (size_t i = 0; i < steps.size(); ++i) {
        const DriveStep& step = steps[i];
        if (RunCommand("xdotool " + step.command).status != 0) return false;
        if (step.typed) {
            const std::string text = *step.typed;
            const bool shown = WaitUntil([&caption, &text] {
                const auto entry = AskGtkThread([caption] { return FocusedEntryText(caption); });
                if (!entry || !*entry) return false;
                if (**entry == text) return true;
                AskGtkThread([text] {
                    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(),
                                           -1);
                    return true;
                });
                RunCommand("xdotool key ctrl+a ctrl+v");
                return false;
            });
            if (!shown) return false;
        }
        if (i + 1 < steps.size() && !AskGtkThread([] { return true; })) return false;
    }
    return true;
}

// Waits for the window with that caption and drives it (DriveReadyWindow) on a helper
// thread, so that the caller can sit in a modal call meanwhile. The future tells whether
// every step succeeded.
inline std::future<bool> DriveWindow(const std::string& caption, std::vector<DriveStep> steps,
                                     WindowReady ready = nullptr) {
    return std::async(std::launch::async,
                      [caption, steps = std::move(steps), ready = std::move(ready)] {
                          std::string id = FindWindow(caption);
                          return !id.empty() && DriveReadyWindow(caption, id, steps, ready);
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
