/* Runs a command and reports its own resource use: the command is started from this small
 * process rather than from the benchmark's Python interpreter, because Linux carries a
 * process's peak resident size across fork and exec, so a command started from Python
 * would report at least the interpreter's memory as its own peak.
 *
 *   run_measured OUT ERR COMMAND [ARG...]
 *
 * The command's standard output goes to OUT, its standard error to ERR. On success prints
 * "WALL_S USER_S SYSTEM_S PEAK_KIB" of the command (its own rusage from wait4) and exits with the
 * command's status; a command that cannot be started or is killed gives status 127.
 * WALL_S, the time from the fork to the end of the wait, comes first. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: run_measured OUT ERR COMMAND [ARG...]\n");
        return 2;
    }
    const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(argv[2], O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out < 0 || err < 0) {
        perror("run_measured");
        return 127;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0) return 127;
    if (pid == 0) {
        if (dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        close(out);
        close(err);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    close(out);
    close(err);
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return 127;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double wall = (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    printf("%.6f %ld.%06ld %ld.%06ld %ld\n", wall, (long)usage.ru_utime.tv_sec, (long)usage.ru_utime.tv_usec,
           (long)usage.ru_stime.tv_sec, (long)usage.ru_stime.tv_usec, usage.ru_maxrss);
    return WEXITSTATUS(status);
}
