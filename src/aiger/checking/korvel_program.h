#pragma once
// korvel, run as a program of its own on a REACH problem: `korvel -s 1`,
// which stops at the first iteration that meets a bad state, within a share
// of CPU time. A process of its own keeps korvel's BDD package, its memory
// and its errors apart from the converter's, and the share can end it at
// any point without leaving anything half done here.
//
// The problem goes to korvel on its standard input from memory, and its
// report and errors come back through memory too: no file is written, so
// an interrupted run leaves nothing behind. korvel dies with the process
// that started it.

#include <cstdint>
#include <string>

namespace korvel::aiger {

class korvel_program {
public:
    // `named`: the program to run (a path, or a name looked up on PATH);
    // empty for korvel beside this program (as installed), then one folder
    // up (as built: src/korvel and src/aiger/korvel-aig), then on PATH.
    // Throws std::runtime_error when there is none.
    explicit korvel_program(const std::string& named);

    const std::string& path() const { return path_; }

    struct run {
        // Ended by itself (any exit status), not by the share.
        bool finished = false;
        int exit_status = 0;
        // Killed by a signal other than the end of its share.
        int signal = 0;
        std::string report;  // standard output
        std::string errors;  // standard error
        double cpu_seconds = 0;
    };

    // Throws std::runtime_error when korvel cannot be started.
    run solve(const std::string& problem, double cpu_seconds) const;

private:
    std::string path_;
};

} // namespace korvel::aiger
