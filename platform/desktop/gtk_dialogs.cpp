// The GTK 3 file chooser and message box.
#include "platform/desktop/gtk_dialogs.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/desktop/dialog_size.h"
#include "platform/file_filter.h"
#include "platform/message_box.h"

namespace kelvarn {

bool GtkReady() {
    static const bool ready = [] {
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}

// Destroys the dialog and lets GTK finish the work that makes it disappear.
static void Dismiss(GtkWidget* dialog) {
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

static gboolean FilterCallback(const GtkFileFilterInfo* info, gpointer data) {
    const auto* filter = static_cast<const FileFilter*>(data);
    return info->display_name && FilterMatches(*filter, info->display_name);
}

static void FreeFilter(gpointer data) {
    delete static_cast<FileFilter*>(data);
}

GtkFileFilter* NewGtkFileFilter(const Text& filter) {
    // GTK owns the parsed filter and frees it with the filter group.
    auto* parsed = new FileFilter(ParseFileFilter(filter));
    GtkFileFilter* group = gtk_file_filter_new();
    gtk_file_filter_set_name(group, parsed->name.c_str());
    gtk_file_filter_add_custom(group, GTK_FILE_FILTER_DISPLAY_NAME, FilterCallback, parsed,
                               FreeFilter);
    return group;
}

// Gives the dialog the requester's size for the work area of the monitor under the
// pointer (the primary monitor when there is none), centred on that area. Runs when the
// dialog is mapped: the file chooser sets its own default size before that, from its
// saved settings or its font, however large the screen is.
static void FitToScreen(GtkWidget* widget, gpointer) {
    GtkWindow* window = GTK_WINDOW(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    GdkMonitor* monitor = nullptr;
    if (GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr) {
        if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
            int x = 0, y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            monitor = gdk_display_get_monitor_at_point(display, x, y);
        }
    }
    if (!monitor && display) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) return;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    const DialogSize size = RequesterSize(area.width, area.height);
    gtk_window_resize(window, size.width, size.height);
    gtk_window_move(window, area.x + (area.width - size.width) / 2,
                    area.y + (area.height - size.height) / 2);
}

static void SetInitialPath(GtkFileChooser* chooser, const std::string& path) {
    if (path.empty()) {
        gchar* cwd = g_get_current_dir();
        gtk_file_chooser_set_current_folder(chooser, cwd);
        g_free(cwd);
    } else if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
    } else if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
        gtk_file_chooser_set_filename(chooser, path.c_str());
    } else {
        gchar* folder = g_path_get_dirname(path.c_str());
        if (g_file_test(folder, G_FILE_TEST_IS_DIR))
            gtk_file_chooser_set_current_folder(chooser, folder);
        g_free(folder);
    }
}

Text GtkDialogs::OpenFile(const Text& title, const Text& filter, const Text& initialPath) {
    std::string caption = Utf8FromText(title);
    if (!GtkReady()) {
        std::fprintf(stderr, "%s: no display to show the file requester on\n", caption.c_str());
        std::fflush(stderr);
        return Text();
    }
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        caption.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    g_signal_connect_after(dialog, "map", G_CALLBACK(FitToScreen), nullptr);

    GtkFileFilter* group = NewGtkFileFilter(filter);
    gtk_file_chooser_add_filter(chooser, group);  // takes the floating reference
    SetInitialPath(chooser, BytesFromText(initialPath));

    Text chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            chosen = TextFromBytes(name);
            g_free(name);
        }
    }
    Dismiss(dialog);
    return chosen;
}

void GtkDialogs::Message(const Text& caption, const Text& text, bool error) {
    if (!GtkReady()) {
        StderrMessageBox().Show(text, error);
        return;
    }
    std::string body = Utf8FromText(text);
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL,
                                               error ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO,
                                               GTK_BUTTONS_OK, "%s", body.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), DisplayUtf8(caption).c_str());
    // GTK 3 no longer draws the message type's icon by itself: put it in explicitly,
    // the warning sign for errors, the information sign otherwise.
    const char* icon = error ? "dialog-warning" : "dialog-information";
    std::string iconName = icon;
    if (!gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon)) iconName += "-symbolic";
    GtkWidget* image = gtk_image_new_from_icon_name(iconName.c_str(), GTK_ICON_SIZE_DIALOG);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(image);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(dialog));
    Dismiss(dialog);
}

}  // namespace kelvarn
