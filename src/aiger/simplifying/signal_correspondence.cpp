#include "aiger/simplifying/signal_correspondence.h"

#include <algorithm>
#include <random>
#include <unordered_map>

#include "aiger/sat/sat_solver.h"
#include "aiger/simplifying/signal_classes.h"
#include "aiger/simplifying/simulation.h"

namespace korvel::aiger {
namespace {

// Frames of random simulation from the initial states, 64 patterns each,
// before the SAT solver sees any candidate.
constexpr int simulation_runs = 4;
constexpr int simulation_frames = 24;
// Conflicts that one check may take; a check that needs more drops its
// candidate rather than spend the whole limit on it.
constexpr int conflicts_per_check = 1000;
// Candidates asked about in one call: most candidates hold, and one call
// that refutes a difference in any of them costs little more than one.
constexpr std::size_t batch_size = 64;
// A batch that needs more conflicts than this is checked one by one: hard
// proofs are cheaper apart.
constexpr int conflicts_per_batch = 200;

// The circuit in CNF over one or two frames. A variable v of frame f is
// solver variable f * (M + 1) + v + 1; a latch of the second frame is its
// next-state function in the first, and the constant is shared.
class frames_in_cnf {
public:
    frames_in_cnf(const model& m, int frames) : m_(m), stride_(static_cast<int>(m.max_variable()) + 1) {
        solver_.clause({-1});
        for (int f = 0; f < frames; ++f) {
            for (std::uint32_t k = 0; k < m.and_count(); ++k) {
                int g = lit(f, 2 * m.and_variable(k));
                int a = lit(f, m.ands[k].rhs0), b = lit(f, m.ands[k].rhs1);
                clause({-g, a});
                clause({-g, b});
                clause({g, -a, -b});
            }
        }
        next_free_ = frames * stride_ + 1;
    }

    int lit(int frame, literal l) const {
        std::uint32_t var = variable_of(l);
        // Solver variable 1 is false.
        if (var == 0) return is_negated(l) ? -1 : 1;
        if (frame > 0 && m_.is_latch(var))
            return lit(frame - 1, m_.latches[var - m_.latch_variable(0)].next) * (is_negated(l) ? -1 : 1);
        int v = frame * stride_ + static_cast<int>(var) + 1;
        return is_negated(l) ? -v : v;
    }

    void clause(std::initializer_list<int> lits) { solver_.clause(lits); }
    void clause(const std::vector<int>& lits) { solver_.clause(lits); }

    int fresh() { return next_free_++; }

    // A variable true only where a and b differ.
    int difference(int a, int b) {
        if (a > b) std::swap(a, b);
        auto [it, added] = differences_.try_emplace((static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                                                        static_cast<std::uint32_t>(b), 0);
        if (added) {
            it->second = fresh();
            clause({-it->second, a, b});
            clause({-it->second, -a, -b});
        }
        return it->second;
    }

    // sat_solver's codes; spends the conflicts from budget.
    int solve(const std::vector<int>& assumptions, std::uint64_t& budget, int per_call = conflicts_per_check) {
        return solver_.solve(assumptions, budget, static_cast<std::uint64_t>(per_call));
    }

    // Whether an assumption took part in the last call's refutation.
    bool failed(int assumption) { return solver_.failed(assumption); }

    bool value(int lit) { return solver_.value(lit); }

    std::uint64_t spent() const { return solver_.spent(); }

private:
    const model& m_;
    int stride_;
    sat_solver solver_;
    int next_free_ = 0;
    std::unordered_map<std::uint64_t, int> differences_;
};

pattern_word all_or_none(bool value) { return value ? ~pattern_word{0} : 0; }

class correspondence_finder {
public:
    correspondence_finder(const model& m, std::uint64_t limit)
        : m_(m), classes_(m.max_variable() + 1), budget_(limit), words_(m.max_variable() + 1) {}

    correspondence find() {
        correspondence result;
        simulate();
        bool proved = base_case() && step_case();
        result.conflicts = spent_;
        result.complete = proved;
        result.replacement.resize(m_.max_variable() + 1);
        for (std::uint32_t var = 0; var <= m_.max_variable(); ++var)
            result.replacement[var] = proved ? classes_.representative(var) : 2 * var;
        return result;
    }

private:
    void simulate() {
        for (int run = 0; run < simulation_runs; ++run) {
            for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
                literal reset = m_.latches[k].reset;
                words_[m_.latch_variable(k)] = reset <= 1 ? all_or_none(reset == 1) : random_();
            }
            pattern_word valid = ~pattern_word{0};
            for (int frame = 0; frame < simulation_frames && valid != 0; ++frame) {
                for (std::uint32_t k = 0; k < m_.input_count; ++k) words_[m_.input_variable(k)] = random_();
                simulate_gates(m_, words_);
                classes_.refine(words_, valid);
                for (literal c : m_.constraints) valid &= word_of(words_, c);
                advance();
            }
        }
    }

    // words_ one step on: the latches take their next values.
    void advance() {
        std::vector<pattern_word> next = next_latch_words(m_, words_);
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k) words_[m_.latch_variable(k)] = next[k];
    }

    // The counterexample's value in the first pattern, random values in the
    // others: the inputs of the frame checked, and the initial values of
    // uninitialised latches, are free, so every pattern is a counterexample
    // too, and one SAT call splits more than one pair.
    pattern_word with_random(bool value) { return (random_() & ~pattern_word{1}) | pattern_word{value}; }

    // Every candidate against its representative in the initial states.
    bool base_case() {
        frames_in_cnf cnf(m_, 1);
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
            literal reset = m_.latches[k].reset;
            if (reset <= 1) cnf.clause({cnf.lit(0, 2 * m_.latch_variable(k)) * (reset == 1 ? 1 : -1)});
        }
        std::vector<char> pending(m_.max_variable() + 1, 1);
        std::vector<literal> proved_rep(m_.max_variable() + 1, 0);
        bool ok = prove_pending(
            cnf, 0, pending, [] { return std::vector<int>(); },
            [&] {
                for (std::uint32_t k = 0; k < m_.input_count; ++k)
                    words_[m_.input_variable(k)] = with_random(cnf.value(cnf.lit(0, 2 * m_.input_variable(k))));
                for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
                    literal reset = m_.latches[k].reset;
                    bool value = cnf.value(cnf.lit(0, 2 * m_.latch_variable(k)));
                    words_[m_.latch_variable(k)] = reset <= 1 ? all_or_none(value) : with_random(value);
                }
                simulate_gates(m_, words_);
            },
            [&](std::uint32_t var) { proved_rep[var] = classes_.representative(var); },
            [&] {
                // A candidate proved keeps its representative (the
                // counterexamples are initial states too, where the two
                // agree); one whose representative changed is checked anew.
                for (std::uint32_t var = 1; var <= m_.max_variable(); ++var)
                    if (classes_.representative(var) != proved_rep[var]) pending[var] = 1;
            });
        spent_ += cnf.spent();
        return ok;
    }

    // The step. Each candidate's hypothesis, "equal to its representative in
    // the first frame", has an activation literal of its own, assumed in
    // every check; a candidate is proved in the second frame once, and
    // checked again only when a hypothesis its refutation used (the
    // solver's failed assumptions) is withdrawn or when its own
    // representative changes. When no candidate is left to check, the
    // classes are inductive.
    bool step_case() {
        frames_in_cnf cnf(m_, 2);
        for (literal c : m_.constraints) cnf.clause({cnf.lit(0, c)});
        const std::uint32_t variables = m_.max_variable() + 1;
        std::vector<int> activation(variables, 0);
        std::vector<literal> assumed_rep(variables, 0);
        std::vector<char> pending(variables, 0);
        std::vector<std::vector<std::uint32_t>> used_by(variables);

        // Brings the hypotheses up to date with the classes.
        auto update_hypotheses = [&] {
            for (std::uint32_t var = 1; var < variables; ++var) {
                literal rep = classes_.representative(var);
                bool wanted = rep != 2 * var;
                if (activation[var] != 0 && (!wanted || assumed_rep[var] != rep)) {
                    cnf.clause({-activation[var]});
                    activation[var] = 0;
                    for (std::uint32_t user : used_by[var]) pending[user] = 1;
                    used_by[var].clear();
                }
                if (wanted && activation[var] == 0) {
                    int a = cnf.fresh(), x = cnf.lit(0, 2 * var), y = cnf.lit(0, rep);
                    cnf.clause({-a, -x, y});
                    cnf.clause({-a, x, -y});
                    activation[var] = a;
                    assumed_rep[var] = rep;
                    pending[var] = 1;
                }
            }
        };
        update_hypotheses();
        bool ok = prove_pending(
            cnf, 1, pending,
            [&] {
                std::vector<int> assumptions;
                for (std::uint32_t u = 1; u < variables; ++u)
                    if (activation[u] != 0) assumptions.push_back(activation[u]);
                return assumptions;
            },
            [&] {
                for (std::uint32_t var = 1; var <= m_.input_count + m_.latch_count(); ++var)
                    words_[var] = all_or_none(cnf.value(cnf.lit(0, 2 * var)));
                simulate_gates(m_, words_);
                advance();
                for (std::uint32_t k = 0; k < m_.input_count; ++k)
                    words_[m_.input_variable(k)] = with_random(cnf.value(cnf.lit(1, 2 * m_.input_variable(k))));
                simulate_gates(m_, words_);
            },
            [&](std::uint32_t var) {
                for (std::uint32_t u = 1; u < variables; ++u)
                    if (activation[u] != 0 && cnf.failed(activation[u])) used_by[u].push_back(var);
            },
            update_hypotheses);
        spent_ += cnf.spent();
        return ok;
    }

    // Proves the pending candidates equal to their representatives in
    // `frame` under the assumptions, a batch at a time: one call asks
    // whether any candidate of the batch can differ. A refutation proves
    // them all (`proved` learns of each while the solver can still tell
    // its failed assumptions); a counterexample, simulated into words_ by
    // `counterexample`, splits the classes, and `changed` then marks what
    // needs checking again. A batch whose call runs out of its conflicts is
    // checked candidate by candidate, and a candidate whose own check runs
    // out leaves its class. False when the whole limit ran out.
    template <typename Assumptions, typename Counterexample, typename Proved, typename Changed>
    bool prove_pending(frames_in_cnf& cnf, int frame, std::vector<char>& pending, Assumptions&& assumptions,
                       Counterexample&& counterexample, Proved&& proved, Changed&& changed) {
        std::uint32_t one_by_one_until = 0;
        for (std::uint32_t start = 1;;) {
            std::vector<std::uint32_t> batch;
            std::uint32_t var = start;
            std::size_t limit = var <= one_by_one_until ? 1 : batch_size;
            for (; var <= m_.max_variable() && batch.size() < limit; ++var) {
                if (!pending[var]) continue;
                if (classes_.representative(var) == 2 * var) {
                    pending[var] = 0;
                    continue;
                }
                batch.push_back(var);
            }
            if (batch.empty()) {
                if (start == 1) return true;
                start = 1;  // from the start again, for what a change marked
                continue;
            }
            start = var;
            std::vector<int> assumed = assumptions();
            int any = 0;
            if (batch.size() == 1) {
                assumed.push_back(cnf.difference(cnf.lit(frame, 2 * batch[0]), cnf.lit(frame, classes_.representative(batch[0]))));
            } else {
                any = cnf.fresh();
                std::vector<int> clause = {-any};
                for (std::uint32_t v : batch)
                    clause.push_back(cnf.difference(cnf.lit(frame, 2 * v), cnf.lit(frame, classes_.representative(v))));
                cnf.clause(clause);
                assumed.push_back(any);
            }
            int result = cnf.solve(assumed, budget_, batch.size() == 1 ? conflicts_per_check : conflicts_per_batch);
            if (result == sat_solver::unsatisfiable) {
                for (std::uint32_t v : batch) {
                    pending[v] = 0;
                    proved(v);
                }
            } else if (result == sat_solver::satisfiable) {
                counterexample();  // while the solver holds the model
            }
            if (any != 0) cnf.clause({-any});
            if (result == sat_solver::unsatisfiable) continue;
            if (budget_ == 0) return false;
            if (result == sat_solver::satisfiable) {
                classes_.refine(words_, ~pattern_word{0});
                // The model tells some candidate from its representative;
                // should the simulation not, it leaves all the same, so
                // that every check makes progress.
                for (std::uint32_t v : batch) {
                    literal rep = classes_.representative(v);
                    if (rep != 2 * v && ((words_[v] ^ word_of(words_, rep)) & 1) != 0) classes_.separate(v);
                }
            } else if (batch.size() > 1) {
                one_by_one_until = batch.back();
                start = batch.front();
                continue;
            } else {
                classes_.separate(batch[0]);
            }
            changed();
            start = batch.front();
        }
    }

    const model& m_;
    signal_classes classes_;
    std::uint64_t budget_;
    std::uint64_t spent_ = 0;
    std::vector<pattern_word> words_;
    std::mt19937_64 random_{1};
};

} // namespace

correspondence find_correspondence(const model& m, std::uint64_t conflict_limit) {
    correspondence_finder finder(m, conflict_limit);
    return finder.find();
}

} // namespace korvel::aiger
