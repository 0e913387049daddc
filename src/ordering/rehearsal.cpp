#include "ordering/rehearsal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ordering/rehearsal_run.h"

namespace korvel::ordering {
namespace {

std::string read_all(int fd) {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

found_order parse(const std::string& text) {
    found_order result;
    std::istringstream in(text);
    std::string word;
    bool complete = false;
    while (in >> word) {
        if (word == "name") {
            std::string name;
            in >> name;
            result.names.push_back(name);
        } else if (word == "steps") {
            in >> result.image_steps;
        } else if (word == "largest") {
            in >> result.largest_bdd;
        } else if (word == "reorderings") {
            in >> result.reorderings;
        } else if (word == "produced") {
            in >> result.produced_nodes;
        } else if (word == "positions") {
            in >> result.positions_tried;
        } else if (word == "ended") {
            in >> word;
            result.ended = word == "finished" ? found_order::ending::finished : found_order::ending::budget_spent;
            complete = true;
        }
    }
    if (!complete || result.names.empty()) return {};
    return result;
}

found_order rehearse_once(const std::string& problem, const rehearsal_budget& budget, bool reorder) {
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
        // The rehearsal ends with the converter, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        run_rehearsal(problem, budget, reorder, channel[1]);  // does not return
    }
    close(channel[1]);
    const std::string report = read_all(channel[0]);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    found_order result;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result = parse(report);
    result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return result;
}

} // namespace

found_order rehearse(const std::string& problem, const rehearsal_budget& budget) {
    found_order plain;
    if (budget.plain_work > 0) {
        plain = rehearse_once(problem, budget, /*reorder=*/false);
        if (plain.ended == found_order::ending::finished) return plain;
    }
    found_order sifted = rehearse_once(problem, budget, /*reorder=*/true);
    sifted.cpu_seconds += plain.cpu_seconds;
    return sifted;
}

} // namespace korvel::ordering
