// Finding and opening the dialog module.
#include "platform/desktop/dialog_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "platform/message_box.h"
#include "platform/process.h"

namespace kelvarn {

// Puts off loading the GTK dialogs until one is first asked for, and falls back to standard error
// when they cannot be had. OpenFile and Message both go through Loaded, which runs
// LoadDialogModule once over the folders given at construction and keeps the outcome, null
// included. The default folders come from the executable's own, so /opt/k/bin gives /opt/k/bin and
// /opt/k/bin/../lib/kelvarn.
std::vector<std::string> DialogModuleFolders() {
    const std::string own = BytesFromText(ExecutableDirectory());
    if (own.empty()) return {};
    // For a program in the root folder the base is empty, so the second folder reads
    // /../lib/kelvarn and not //../lib/kelvarn.
    const std::string base = own == "/" ? std::string() : own;
    return {own, base + "/../lib/kelvarn"};
}

std::unique_ptr<Dialogs> LoadDialogModule(const std::vector<std::string>& folders,
                                          std::string& error) {
    error = std::string(kDialogModuleFile) + " not found";
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + kDialogModuleFile;
        // Only a missing file moves the search on. One that exists but does not load, or lacks the
        // entry, ends it with its own reason in error.
        if (access(path.c_str(), F_OK) != 0) continue;
        // Once loaded, the module stays for the life of the process, as GTK does.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* reason = dlerror();
            error = reason ? reason : path + " does not load";
            return nullptr;
        }
        auto entry = reinterpret_cast<NewDialogsFunction>(dlsym(module, kDialogModuleEntry));
        if (!entry) {
            error = path + ": no " + kDialogModuleEntry;
            return nullptr;
        }
        return std::unique_ptr<Dialogs>(entry());
    }
    return nullptr;
}

ModuleDialogs::ModuleDialogs(std::vector<std::string> folders) : folders_(std::move(folders)) {}

Dialogs* ModuleDialogs::Loaded() {
    if (!tried_) {
        // Set before the attempt, so a failure also counts and its reason is written once.
        tried_ = true;
        std::string error;
        loaded_ = LoadDialogModule(folders_, error);
        if (!loaded_) {
            std::fprintf(stderr, "cannot load the dialogs: %s\n", error.c_str());
            std::fflush(stderr);
        }
    }
    return loaded_.get();
}

Text ModuleDialogs::OpenFile(const Text& title, const Text& filter, const Text& initialPath) {
    if (Dialogs* dialogs = Loaded()) return dialogs->OpenFile(title, filter, initialPath);
    std::fprintf(stderr, "%s: no display to show the file requester on\n",
                 Utf8FromText(title).c_str());
    std::fflush(stderr);
    return Text();
}

void ModuleDialogs::Message(const Text& caption, const Text& text, bool error) {
    if (Dialogs* dialogs = Loaded()) return dialogs->Message(caption, text, error);
    StderrMessageBox().Show(text, error);
}

}  // namespace kelvarn
