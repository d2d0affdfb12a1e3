// Running a program for the tool tests on POSIX systems: fork, exec, waitpid.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "tests/tools/run_tool.h"

namespace kelvarn::tooltest {

// Runs the program in a forked child whose three standard streams are redirected to files, then
// waits for it and reads the captured files back. The input is written in full before the fork, so
// neither process ever waits on the other's pipe. A failed preparation or fork returns the default
// status -1.
ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input, const std::string& stdoutPath) {
    ToolRun run;
    const StreamFiles files;
    if (!files.Prepare(input)) return run;
    const std::string &inPath = files.in, &outPath = files.out, &errPath = files.err;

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
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or flush twice.
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    // A signal handled during the wait gives EINTR while the child still runs, so the wait is
    // repeated.
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        run.status = 128 + WTERMSIG(wstatus);
    // With stdoutPath the child never creates outPath, so this reads as empty.
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    return run;
}

}  // namespace kelvarn::tooltest
