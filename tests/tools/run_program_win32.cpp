// Running a program for the tool tests on Windows: CreateProcessW with the arguments
// quoted as the C runtime splits them again, standard handles on files.
#include "archive/wide_path.h"
#include "platform/win32_api.h"
#include "tests/tools/run_tool.h"

namespace kelvarn::tooltest {

namespace {

// One argument in the command line so that CommandLineToArgvW and the C runtime give it
// back unchanged: quoted when it is empty or holds blanks or quotes, backslashes doubled
// before a quote and at the end.
void AppendQuoted(std::u16string& line, const std::u16string& arg) {
    if (!arg.empty() && arg.find_first_of(u" \t\n\v\"") == std::u16string::npos) {
        line += arg;
        return;
    }
    line += u'"';
    size_t backslashes = 0;
    for (char16_t c : arg) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, u'\\');
    line += u'"';
}

std::u16string Wide(const std::string& utf8) {
    return WidePath(TextFromBytes(utf8));
}

HANDLE OpenInherited(const std::string& path, bool writing) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const std::u16string wide = Wide(path);
    return CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()),
                       writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

}  // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input, const std::string& stdoutPath) {
    ToolRun run;
    const StreamFiles files;
    if (!files.Prepare(input)) return run;
    const std::string &inPath = files.in, &outPath = files.out, &errPath = files.err;

    std::u16string line;
    AppendQuoted(line, Wide(program));
    for (const std::string& a : args) {
        line += u' ';
        AppendQuoted(line, Wide(a));
    }
    HANDLE in = OpenInherited(inPath, false),
           out = OpenInherited(stdoutPath.empty() ? outPath : stdoutPath, true),
           err = OpenInherited(errPath, true);
    bool started = false;
    PROCESS_INFORMATION process{};
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        const std::u16string application = Wide(program);
        started = CreateProcessW(reinterpret_cast<const wchar_t*>(application.c_str()),
                                 reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process);
    }
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!started) return run;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) run.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    return run;
}

}  // namespace kelvarn::tooltest
