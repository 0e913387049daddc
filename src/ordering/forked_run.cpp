/*
 * Runs a callback in a forked child and gathers what it writes to a pipe, its exit status and its
 * CPU time. A failed pipe or fork gives a default report, which is not completed.
 */
#include "ordering/forked_run.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ordering/rehearsal.h"
#include "package/reordering.h"

namespace korvel::ordering {
namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero is end of file; an error other than an interruption also ends the reading and keeps
        // the text so far.
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

forked_report run_forked(const std::function<void(int report_fd)>& work) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) return {};
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {};
    }
    if (child == 0) {
        close(channel[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would come; a changed parent id
        // reveals that.
        if (getppid() != parent) _exit(1);
        work(channel[1]);
        _exit(1);  // work that returns left no complete report
    }
    // End of file arrives only once every write end is closed, the parent's included.
    close(channel[1]);
    forked_report report;
    // Read before waiting: a child blocked on a full pipe could not exit.
    report.text = read_all(channel[0]);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    report.completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    report.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return report;
}

void write_report(int report_fd, const std::string& text) {
    // write may accept only part of the text, so each pass resumes at done.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(report_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        done += static_cast<std::size_t>(n);
    }
}

// For example, 1000 nodes made, 10 positions tried and 800 nodes collected count as 1000 + 80 +
// 100 = 1180.
long package_work() {
    return package::nodes_produced() + positions_in_nodes * package::reorder_positions_tried() +
           package::nodes_collected() / collected_per_node;
}

} // namespace korvel::ordering
