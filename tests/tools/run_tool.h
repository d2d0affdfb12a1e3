// Running the built kelvarn tool (or another program) from a test: arguments as bytes,
// optional standard input, captured standard output and error, the exit status; and a
// private scratch directory per test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvarn::tooltest {

struct ToolRun {
    int status = -1;  // exit status 0..255; 128 + signal number when killed by a signal
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

// A directory of its own under the system's temporary directory, removed with everything
// in it when the object goes.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvarn-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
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

// Runs program with args (argv[1..]), feeding input to its standard input. Output goes
// through temporary files, so any amount of it is captured without deadlock; with
// stdoutPath, standard output goes to that file or device instead (out stays empty).
inline ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = {}, const std::string& stdoutPath = {}) {
    ToolRun run;
    ScratchDir scratch;
    const std::string inPath = scratch.File("stdin"), outPath = scratch.File("stdout"),
                      errPath = scratch.File("stderr");
    if (scratch.Path().empty() || !WriteFileBytes(inPath, input)) return run;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        int in = ::open(inPath.c_str(), O_RDONLY);
        int out = stdoutPath.empty() ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                     : ::open(stdoutPath.c_str(), O_WRONLY);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        run.status = 128 + WTERMSIG(wstatus);
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    return run;
}

#ifdef KELVARN_TOOL
// Runs the built kelvarn tool.
inline ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProgram(KELVARN_TOOL, args, input);
}
#endif

}  // namespace kelvarn::tooltest
