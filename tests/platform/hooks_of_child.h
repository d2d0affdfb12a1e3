// Runs code in a child process that really ends, and reads what its exit hooks wrote
// (tests of the exit hooks and of what ends the process through them; POSIX only).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace kelvarn {

// Runs body in a child process and returns what its exit hooks wrote to a pipe.
template <typename Body>
std::string HooksOutputOfChild(Body body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        _exit(99);  // body must end the process itself
    }
    close(fds[1]);
    std::string output;
    char buffer[64];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return output + " (no normal exit)";
    return output + " exit " + std::to_string(WEXITSTATUS(status));
}

inline void WriteMark(int fd, char mark) {
    if (write(fd, &mark, 1) != 1) _exit(98);
}

}  // namespace kelvarn
