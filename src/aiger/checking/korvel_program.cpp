/*
 * Finds an executable korvel once, at construction, then runs it as a child process for each
 * problem. A run passes three in-memory files to the child as standard input, output and error,
 * and reads the last two back after the child has ended. The CPU limit is a timer the child arms
 * on itself before exec, so the parent only waits and then tells the ways of ending apart by the
 * wait status.
 */
#include "aiger/checking/korvel_program.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::aiger {
namespace {

bool executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// The first executable match wins, and an empty result means none. The loop runs while start <=
// size so that an empty last entry counts too: for "/bin:" the second pass has start = end = 5 and
// tries the working folder.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string folders = path;
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        // An empty entry is the working folder.
        std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string candidate = folder + "/" + name;
        if (executable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

// `relative` (a name, or "../" and a name) from the folder of this
// program's executable: installed, korvel is beside korvel-aig; in the
// build tree, one folder up.
std::string from_this_program(const std::string& relative) {
    std::vector<char> buffer(4096);
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    std::string self(buffer.data(), static_cast<std::size_t>(length));
    std::size_t slash = self.rfind('/');
    if (slash == std::string::npos) return {};
    std::string candidate = self.substr(0, slash + 1) + relative;
    return executable(candidate) ? candidate : std::string();
}

// Reads errno, so it must be called straight after the call that failed.
std::runtime_error system_error(const std::string& what) {
    return std::runtime_error("cannot run korvel: " + what + ": " + std::strerror(errno));
}

// An anonymous file in memory.
class memory_file {
public:
    // Close-on-exec keeps this descriptor out of korvel, which gets only the copies made on 0, 1
    // and 2.
    memory_file() : fd_(memfd_create("korvel", MFD_CLOEXEC)) {
        if (fd_ < 0) throw system_error("memfd_create");
    }
    ~memory_file() { close(fd_); }
    memory_file(const memory_file&) = delete;
    memory_file& operator=(const memory_file&) = delete;

    int fd() const { return fd_; }

    void write_all(const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw system_error("writing the problem");
            done += static_cast<std::size_t>(n);
        }
        // The child's descriptor shares this file offset, so without the rewind korvel would start
        // reading at the end of the problem.
        if (lseek(fd_, 0, SEEK_SET) < 0) throw system_error("lseek");
    }

    std::string read_all() const {
        std::string text;
        char buffer[65536];
        // The child's writes moved the shared offset to the end of its output.
        if (lseek(fd_, 0, SEEK_SET) < 0) throw system_error("lseek");
        for (;;) {
            ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw system_error("reading korvel's output");
            if (n == 0) return text;
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
};

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void start_korvel(const char* path, int problem, int out, int err, pid_t parent, double cpu_seconds) {
    if (dup2(problem, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // dup2 leaves close-on-exec off on a copy, but does nothing when source and target are the
    // same number; the flag is then still set and exec would close the stream.
    for (int fd = 0; fd <= 2; ++fd) fcntl(fd, F_SETFD, 0);
    // korvel ends with korvel-aig, however korvel-aig ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl call sends no signal any more; the child then has
    // another parent than the one noted before the fork.
    if (getppid() != parent) _exit(126);
    // A blocked or ignored signal stays so across exec, and with SIGPROF in that state the timer
    // could not end korvel.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigaction(SIGPROF, &by_default, nullptr);
    // The share, in CPU time: the profiling timer counts korvel's user and
    // system time, survives exec, and its signal ends korvel.
    itimerval share{};
    // 2.25 s becomes 2 s and 250000 µs. A value of zero would disarm the timer and leave korvel
    // unlimited, so a share of 0 becomes 1 µs.
    share.it_value.tv_sec = static_cast<time_t>(cpu_seconds);
    share.it_value.tv_usec = static_cast<suseconds_t>((cpu_seconds - std::floor(cpu_seconds)) * 1e6);
    if (share.it_value.tv_sec == 0 && share.it_value.tv_usec == 0) share.it_value.tv_usec = 1;
    setitimer(ITIMER_PROF, &share, nullptr);
    const char* argv[] = {"korvel", "-s", "1", "/dev/stdin", nullptr};
    execv(path, const_cast<char* const*>(argv));
    // Reached only if execv failed. solve() compares this text and status 127 exactly, so change
    // them together.
    static const char message[] = "exec failed\n";
    ssize_t ignored = write(2, message, sizeof message - 1);
    (void)ignored;
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(127);
}

} // namespace

korvel_program::korvel_program(const std::string& named) {
    // A name with a slash is taken as a path and never looked up elsewhere.
    if (named.find('/') != std::string::npos) {
        path_ = named;
        if (!executable(path_)) throw std::runtime_error(named + ": cannot run korvel: " + std::strerror(errno));
        return;
    }
    if (named.empty()) path_ = from_this_program("korvel");
    if (named.empty() && path_.empty()) path_ = from_this_program("../korvel");
    if (path_.empty()) path_ = on_path(named.empty() ? "korvel" : named);
    if (path_.empty())
        throw std::runtime_error(named.empty()
                                     ? "korvel is neither beside korvel-aig, nor one folder up, nor on PATH: name it "
                                       "with --korvel"
                                     : named + ": no such program on PATH");
}

korvel_program::run korvel_program::solve(const std::string& problem, double cpu_seconds) const {
    memory_file in, out, err;
    in.write_all(problem);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) throw system_error("fork");
    if (child == 0) start_korvel(path_.c_str(), in.fd(), out.fd(), err.fd(), parent, cpu_seconds);

    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0)
        if (errno != EINTR) throw system_error("wait4");

    run result;
    result.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.report = out.read_all();
    result.errors = err.read_all();
    // An end by SIGPROF sets neither finished nor signal, and checker::solve reads that pair as
    // the share having run out.
    if (WIFEXITED(status)) {
        result.finished = true;
        result.exit_status = WEXITSTATUS(status);
        // Both are compared because korvel itself might exit with 127.
        if (result.exit_status == 127 && result.errors == "exec failed\n")
            throw std::runtime_error(path_ + ": cannot run korvel");
    } else if (WIFSIGNALED(status) && WTERMSIG(status) != SIGPROF) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace korvel::aiger
