// The dialog module's entry: the one name libkelvarn-gtk-dialogs.so exports.
#include "platform/desktop/dialog_module.h"
#include "platform/desktop/gtk_dialogs.h"

extern "C" __attribute__((visibility("default"))) kelvarn::Dialogs* kelvarn_new_gtk_dialogs() {
    return new kelvarn::GtkDialogs();
}
