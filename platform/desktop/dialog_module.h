// The dialog module: the GTK dialogs built as a shared library of their own
// (libkelvarn-gtk-dialogs.so), which the viewer opens with dlopen when it first shows a
// dialog, so that GTK and the libraries it needs load only then. The program looks for
// the module in its own folder (the build folder) and in ../lib/kelvarn beside it (an
// installed tree).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace kelvarn {

inline constexpr char kDialogModuleFile[] = "libkelvarn-gtk-dialogs.so";
// The module's one exported function: a new set of GTK dialogs, owned by the caller.
inline constexpr char kDialogModuleEntry[] = "kelvarn_new_gtk_dialogs";
using NewDialogsFunction = Dialogs* (*)();

// The folders the program looks in for the module, in order: its own folder, then
// ../lib/kelvarn from there. Empty when the program's folder cannot be found.
std::vector<std::string> DialogModuleFolders();

// Opens the module from the first of the folders that holds it and returns its dialogs;
// null when none does or the module cannot be loaded, with the reason in error.
std::unique_ptr<Dialogs> LoadDialogModule(const std::vector<std::string>& folders,
                                          std::string& error);

// Dialogs that load the module on the first dialog. Without the module each dialog acts
// as the GTK dialogs do without a display: the requester answers with the empty text
// after a note on standard error, the message box writes its text there; the reason the
// module did not load is written there once.
class ModuleDialogs : public Dialogs {
public:
    explicit ModuleDialogs(std::vector<std::string> folders = DialogModuleFolders());
    Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) override;
    void Message(const Text& caption, const Text& text, bool error) override;

private:
    Dialogs* Loaded();

    std::vector<std::string> folders_;
    bool tried_ = false;
    std::unique_ptr<Dialogs> loaded_;
};

}  // namespace kelvarn
