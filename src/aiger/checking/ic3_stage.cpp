// IC3: a first share of the time before korvel's engines, and all that is
// left after them.

#include <algorithm>
#include <stdexcept>

#include "aiger/certificate/invariant_check.h"
#include "aiger/checking/checker.h"

namespace korvel::aiger {

bool checker::run_ic3(double share, bool last) {
    if (!ic3_) ic3_ = std::make_unique<ic3>(written_.circuit, written_.properties);
    // The last run takes what is left, and without a limit runs until it
    // answers.
    const double seconds = last ? budget_.left() : share * std::min(budget_.left(), shares_of_);
    if (seconds <= 0) return false;
    const ic3::result result = ic3_->run(cpu_deadline(seconds).stop());
    const ic3_figures f = ic3_->figures();
    const std::string figures = count_of(f.frames, "frame") + ", " + count_of(f.clauses, "clause") + ", " +
                                count_of(f.obligations, "obligation") + ", " + count_of(f.conflicts, "conflict") +
                                ", " + seconds_text(lap());
    log_ << "korvel-aig: IC3: ";
    switch (result) {
    case ic3::result::proved: {
        log_ << "an inductive invariant of " << count_of(ic3_->invariant().size(), "clause") << " (" << figures
             << ")\n";
        // The proof is checked apart from the engine that found it.
        std::vector<std::vector<literal>> clauses = clauses_excluding(ic3_->invariant());
        const invariant_flaw flaw = check_invariant(written_.circuit, written_.properties, clauses);
        if (flaw != invariant_flaw::none)
            throw std::runtime_error(std::string("internal error: IC3's invariant fails its check: ") + describe(flaw));
        safety_proof p = proof(safety_proof::kind::clauses);
        p.clauses = std::move(clauses);
        return answer_proved("IC3", std::move(p));
    }
    case ic3::result::counterexample:
        log_ << "a bad state after " << count_of(ic3_->counterexample().inputs.size() - 1, "step") << " ("
             << figures << ")\n";
        return answer_reached(witness_of_trace(ic3_->counterexample(), "IC3"), "IC3");
    case ic3::result::stopped:
        log_ << "stopped at its share of " << seconds_text(seconds) << " (" << figures << ")\n";
        return false;
    }
    return false;
}

} // namespace korvel::aiger
