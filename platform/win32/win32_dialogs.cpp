// GetOpenFileNameW and MessageBoxW, with texts in UTF-16.
#include "platform/win32/win32_dialogs.h"

#include "platform/win32/win32_api.h"

#include <commdlg.h>

#include <string>

#include "archive/wide_path.h"
#include "platform/file_filter.h"

namespace kelvarn {

namespace {

// A text shown to a person (bytes as characters from the file system, or game texts of
// codes 0-255) in UTF-16.
std::u16string Shown(const Text& text) {
    return WidePath(TextFromBytes(DisplayUtf8(text)));
}

// "NAME\0PATTERNS\0\0": the filter group of the requester; every file without extensions.
std::u16string FilterList(const Text& filter) {
    const FileFilter parsed = ParseFileFilter(filter);
    std::u16string list = WidePath(TextFromBytes(parsed.name));
    list += u'\0';
    if (parsed.extensions.empty()) list += u"*.*";
    for (size_t i = 0; i < parsed.extensions.size(); ++i) {
        if (i > 0) list += u';';
        list += u"*." + WidePath(TextFromBytes(parsed.extensions[i]));
    }
    list += u'\0';
    list += u'\0';
    return list;
}

}  // namespace

Text Win32Dialogs::OpenFile(const Text& title, const Text& filter, const Text& initialPath) {
    const std::u16string caption = Shown(title), filters = FilterList(filter);
    std::u16string file(32768, u'\0');
    std::u16string folder;
    const std::u16string initial = WidePath(initialPath);
    const DWORD attributes =
        initial.empty() ? INVALID_FILE_ATTRIBUTES
                        : GetFileAttributesW(reinterpret_cast<const wchar_t*>(initial.c_str()));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        folder = initial;
    else if (!initial.empty() && initial.size() < file.size())
        file.replace(0, initial.size(), initial);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = reinterpret_cast<const wchar_t*>(filters.c_str());
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = reinterpret_cast<wchar_t*>(file.data());
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : reinterpret_cast<const wchar_t*>(folder.c_str());
    dialog.lpstrTitle = reinterpret_cast<const wchar_t*>(caption.c_str());
    // The working folder stays where it is: relative paths mean the program's folder.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return Text();
    file.resize(file.find(u'\0'));
    return PathFromWide(file);
}

void Win32Dialogs::Message(const Text& caption, const Text& text, bool error) {
    const std::u16string title = Shown(caption);
    const std::u16string body(text.begin(), text.end());  // codes 0-255 are their own UTF-16
    MessageBoxW(GetActiveWindow(), reinterpret_cast<const wchar_t*>(body.c_str()),
                reinterpret_cast<const wchar_t*>(title.c_str()),
                MB_OK | MB_SETFOREGROUND | (error ? MB_ICONWARNING : MB_ICONINFORMATION));
}

}  // namespace kelvarn
