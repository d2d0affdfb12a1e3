// Running the built kelvarn tool (or another program) from a test: arguments as bytes,
// optional standard input, captured standard output and error, the exit status; and a
// private scratch directory per test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/testkit/temp_folder.h"

namespace kelvarn::tooltest {

// Whether the tests run under the address sanitizer (slow, and with more address space
// reserved than a tight limit allows).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct ToolRun {
    int status = -1;  // exit status; 128 + signal number when killed by a signal (POSIX)
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

// A directory of its own under the system's temporary directory, removed with everything
// in it when the object goes.
class ScratchDir {
public:
    ScratchDir() : path_(testkit::MakeTempFolder("kelvarn").string()) {}
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    // The path of a file name inside the directory.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The whole content of a file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The files through which a run's standard streams pass, in a scratch folder of their own.
struct StreamFiles {
    ScratchDir scratch;
    std::string in = scratch.File("stdin"), out = scratch.File("stdout"),
                err = scratch.File("stderr");
    // Writes the input; false when the folder or the file cannot be made.
    bool Prepare(const std::string& input) const {
        return !scratch.Path().empty() && WriteFileBytes(in, input);
    }
};

// Runs program with args (argv[1..]), feeding input to its standard input. Output goes
// through temporary files, so any amount of it is captured without deadlock; with
// stdoutPath, standard output goes to that existing file or device instead (out stays
// empty). The status is -1 when the program could not be started. (run_program_posix.cpp
// with fork and exec, run_program_win32.cpp with CreateProcessW.)
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = {}, const std::string& stdoutPath = {});

#ifdef KELVARN_TOOL
// Runs the built kelvarn tool.
inline ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProgram(KELVARN_TOOL, args, input);
}
#endif

}  // namespace kelvarn::tooltest
