#include "aiger/induction/k_induction.h"

#include <set>
#include <stdexcept>
#include <utility>

#include "aiger/checking/bounded_search.h"
#include "aiger/checking/unrolling.h"
#include "aiger/induction/cone_run.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {
namespace {

std::vector<literal> roots_of(const model& circuit, const std::vector<literal>& properties) {
    std::vector<literal> roots = properties;
    roots.insert(roots.end(), circuit.constraints.begin(), circuit.constraints.end());
    return roots;
}

} // namespace

// The steps of increasing depth over one unrolling from a free first
// state. Step `checked_` is encoded once (its constraints and its bad
// literal), then asked until it is refuted or has a run of distinct
// states; a call stopped by its budget asks it again.
class k_induction::steps {
public:
    steps(const model& circuit, std::vector<literal> properties, bool simple_paths)
        : m_(circuit), properties_(std::move(properties)), simple_paths_(simple_paths),
          cone_(circuit, roots_of(circuit, properties_)), frames_(circuit, solver_, unrolling::first_frame::free) {}

    result prove_up_to(std::uint32_t depth, std::uint64_t& budget) {
        while (checked_ <= depth) {
            // Every deeper step is unsatisfiable too: its last frames make
            // one of this depth.
            if (inductive_) return result::inductive;
            if (stop_ && stop_()) return result::out_of_conflicts;
            if (!encoded_) {
                // The constraints of the frames before are in already.
                constrain(frames_, solver_, m_, checked_);
                bad_ = bad_at(frames_, solver_, properties_, checked_);
                encoded_ = true;
            }
            for (;;) {
                // The same measure of work as the bounded search's, with the
                // simulation of each model besides.
                work_ += frames_.encoded_signals();
                if (frames_.encoded_gates() > max_unrolled_gates || work_ > max_search_work) return result::too_large;
                const int answer = solver_.solve({bad_}, budget, budget);
                if (answer == sat_solver::unsatisfiable) {
                    inductive_ = true;
                    return result::inductive;
                }
                if (answer != sat_solver::satisfiable) return result::out_of_conflicts;
                if (!simple_paths_) break;
                work_ += cone_.signals_per_frame() * (checked_ + 1);
                const auto repeat = first_repeat(cone_.states(frames_, solver_, checked_));
                if (!repeat) break;
                require_distinct(repeat->first, repeat->second);
            }
            // Every deeper step asks for no bad state in this frame.
            for (literal p : properties_) solver_.clause({-frames_.at(checked_, p)});
            ++checked_;
            encoded_ = false;
        }
        return result::not_inductive;
    }

    void stop_when(std::function<bool()> stop) {
        stop_ = stop;
        solver_.stop_when(std::move(stop));
    }

    std::uint32_t checked() const { return checked_; }
    std::uint32_t distinct_pairs() const { return static_cast<std::uint32_t>(distinct_.size()); }
    std::uint64_t conflicts() const { return solver_.spent(); }

private:
    // From now on, the cone's latches differ somewhere between frames i and
    // j: a fresh literal per latch that may differ implies that it does,
    // and one of them holds. Where every latch is the same solver literal
    // in both frames, the clause is empty and no deeper step has a run.
    void require_distinct(std::uint32_t i, std::uint32_t j) {
        // A pair required to differ shows as different in every model after:
        // the model of its latches is that of the run.
        if (!distinct_.emplace(i, j).second)
            throw std::logic_error("internal error: k-induction's run repeats a state required to differ");
        std::vector<int> some_latch_differs;
        for (std::uint32_t k : cone_.latches()) {
            const literal latch = 2 * m_.latch_variable(k);
            const int a = frames_.at(i, latch), b = frames_.at(j, latch);
            if (a == b) continue;
            if (a == -b) return;
            const int differs = frames_.fresh();
            solver_.clause({-differs, a, b});
            solver_.clause({-differs, -a, -b});
            some_latch_differs.push_back(differs);
        }
        solver_.clause(some_latch_differs);
    }

    const model& m_;
    std::vector<literal> properties_;
    bool simple_paths_;
    cone_run cone_;
    sat_solver solver_;
    unrolling frames_;
    std::uint32_t checked_ = 0;
    bool inductive_ = false;
    // Step checked_'s constraints and bad literal are in the solver.
    bool encoded_ = false;
    int bad_ = 0;
    std::set<std::pair<std::uint32_t, std::uint32_t>> distinct_;
    std::uint64_t work_ = 0;
    std::function<bool()> stop_;
};

k_induction::k_induction(const model& circuit, std::vector<literal> properties, bool simple_paths)
    : steps_(std::make_unique<steps>(circuit, std::move(properties), simple_paths)) {}

k_induction::~k_induction() = default;

k_induction::result k_induction::prove_up_to(std::uint32_t depth, std::uint64_t& budget) {
    return steps_->prove_up_to(depth, budget);
}

void k_induction::stop_when(std::function<bool()> stop) { steps_->stop_when(std::move(stop)); }

std::uint32_t k_induction::depth() const { return steps_->checked(); }
std::uint32_t k_induction::checked() const { return steps_->checked(); }
std::uint32_t k_induction::distinct_pairs() const { return steps_->distinct_pairs(); }
std::uint64_t k_induction::conflicts() const { return steps_->conflicts(); }

} // namespace korvel::aiger
