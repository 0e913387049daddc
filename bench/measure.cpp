// Runs one program and reports its CPU time, wall time and peak memory.
//
//   measure PROGRAM [ARGS...]
//
// The program inherits standard output; its standard error is joined to its
// standard output. When it has ended, one line goes to this process's
// standard error: "measure: CPU_SECONDS WALL_SECONDS PEAK_KB STATUS", where
// STATUS is the exit status, or 128 plus the signal number.
//
// Why a separate process: Linux carries the peak resident set of a process
// across exec, so a child forked from the (large) benchmark runner would
// report the runner's own peak. Forked from this small program it reports
// its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measure PROGRAM [ARGS...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("measure: fork");
        return 2;
    }
    if (child == 0) {
        dup2(STDOUT_FILENO, STDERR_FILENO);
        execvp(argv[1], argv + 1);
        std::perror("measure: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("measure: wait4");
        return 2;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(stderr, "measure: %.6f %.6f %ld %d\n", cpu, wall, usage.ru_maxrss, code);
    return 0;
}
