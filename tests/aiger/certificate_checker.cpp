/*
 * Decides whether a witness circuit proves a property of a model circuit, both given as AIGER
 * files in ASCII or binary form. A reader turns each file into a circuit with dense node numbers,
 * and map_signals pairs the model's inputs and latches with the witness's. Resets are then
 * compared directly, and the remaining checks are SAT queries, each with its own encoder and
 * frames. A query asks for a counterexample, so an unsatisfiable answer means that the check
 * holds. The first check to fail names the refusal, while malformed input or a missing property
 * throws std::runtime_error.
 */
#include "certificate_checker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <cadical.hpp>

namespace certificate_checker {
namespace {

// ---------------------------------------------------------------- circuits

enum class reset_kind : unsigned char { zero, one, uninitialized };

struct latch_def {
    unsigned literal;  // in the file's own numbering, for names and messages
    unsigned next;     // node literal
    reset_kind reset;
};

using symbol = std::pair<unsigned, std::string>;  // index, name

// Nodes are numbered densely whatever the file's numbering: 0 is the
// constant false, then the inputs, the latches and the AND gates in the
// file's order. A node literal is 2 * node, plus 1 when negated.
struct circuit {
    std::vector<unsigned> input_literal;  // in the file's own numbering
    std::vector<latch_def> latches;
    // Two node literals a gate. In the ASCII form a gate may read a later one, so position says
    // nothing about dependency order, but cycles are ruled out while reading.
    std::vector<std::array<unsigned, 2>> ands;
    // These are node literals, already translated from the file's numbering.
    std::vector<unsigned> outputs, bads, constraints;
    std::vector<symbol> input_names, latch_names;  // sorted by index

    // With 2 inputs, 1 latch and 3 gates, the inputs are nodes 1 and 2, the latch is node 3, the
    // gates are 4 to 6 and nodes() is 7. Node literal 9 is then the first gate negated. Other code
    // tells the kinds apart by comparing a node with first_latch() and first_and(), so this order
    // must stay.
    unsigned inputs() const { return static_cast<unsigned>(input_literal.size()); }
    unsigned first_latch() const { return 1 + inputs(); }
    unsigned first_and() const { return first_latch() + static_cast<unsigned>(latches.size()); }
    unsigned nodes() const { return first_and() + static_cast<unsigned>(ands.size()); }
};

// Beyond this many variables a header is more likely a damaged file than a
// circuit, and the node and solver numbering stay far from overflow.
constexpr std::uint64_t most_variables = std::uint64_t{1} << 26;

const char* reset_name(reset_kind r) {
    return r == reset_kind::zero ? "0" : r == reset_kind::one ? "1" : "uninitialized";
}

// ---------------------------------------------------------------- reading

class reader {
public:
    // Keeps references only, so both strings must outlive the reader. The circuit it returns holds
    // its own copies and does not depend on them.
    reader(const std::string& bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    // One cursor, pos_, runs through the whole file, so the sections must be read in file order.
    // read_symbols also needs the header's counts to check its indices.
    circuit read() {
        read_header();
        circuit c = binary_ ? read_binary() : read_ascii();
        read_symbols(c);
        return c;
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw std::runtime_error(name_ + ": " + message);
    }
    [[noreturn]] void fail_line(const std::string& message) const {
        fail("line " + std::to_string(line_) + ": " + message);
    }

    // The test is >= because next_line steps over a newline that the last line may lack, which
    // leaves pos_ one beyond the size.
    bool at_end() const { return pos_ >= bytes_.size(); }

    // The view points into bytes_ without the line end. line_ goes up here, so fail_line names the
    // line returned last.
    std::string_view next_line(const std::string& what) {
        if (at_end()) fail("unexpected end of file, expected " + what);
        std::size_t end = bytes_.find('\n', pos_);
        if (end == std::string::npos) end = bytes_.size();
        std::string_view line(bytes_.data() + pos_, end - pos_);
        pos_ = end + 1;
        ++line_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

    static std::vector<std::string_view> words(std::string_view line) {
        std::vector<std::string_view> result;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            if (i > start) result.push_back(line.substr(start, i - start));
        }
        return result;
    }

    // The limit is tested after each digit, so value is below 2^32 before the next multiplication
    // and the 64-bit arithmetic cannot wrap, however long the word is.
    std::uint64_t number(std::string_view word) const {
        std::uint64_t value = 0;
        for (char ch : word) {
            if (ch < '0' || ch > '9') fail_line("'" + std::string(word) + "' is not a number");
            value = value * 10 + static_cast<unsigned>(ch - '0');
            if (value > 0xffffffffu) fail_line(std::string(word) + " is too large");
        }
        return value;
    }

    // One line of `least` to `most` numbers.
    std::vector<unsigned> numbers_line(const std::string& what, std::size_t least, std::size_t most) {
        std::string_view line = next_line(what);
        std::vector<std::string_view> ws = words(line);
        if (ws.size() < least || ws.size() > most) {
            fail_line("expected " + what + " (" + std::to_string(least) +
                      (most > least ? " or " + std::to_string(most) : std::string()) + " numbers)");
        }
        std::vector<unsigned> result;
        for (std::string_view w : ws) {
            std::uint64_t v = number(w);
            // For M = 3 the largest literal is 7, variable 3 negated. The header keeps M below
            // 2^26, so the cast to unsigned loses nothing.
            if (v > 2 * max_var_ + 1) fail_line("literal " + std::to_string(v) + " exceeds 2M + 1");
            result.push_back(static_cast<unsigned>(v));
        }
        return result;
    }

    void read_header() {
        std::string_view line = next_line("the header");
        std::vector<std::string_view> ws = words(line);
        if (ws.empty() || (ws[0] != "aag" && ws[0] != "aig")) fail_line("the header starts with aag or aig");
        binary_ = ws[0] == "aig";
        if (ws.size() < 6 || ws.size() > 10) fail_line("the header has 5 to 9 numbers: M I L O A [B C J F]");
        // Zeroed so that optional counts left off the header read as 0.
        std::uint64_t h[9] = {};
        for (std::size_t k = 1; k < ws.size(); ++k) h[k - 1] = number(ws[k]);
        max_var_ = h[0];
        num_inputs_ = h[1], num_latches_ = h[2], num_outputs_ = h[3], num_ands_ = h[4];
        num_bads_ = h[5], num_constraints_ = h[6];
        // Refused rather than skipped, because the lines of such a section would be taken for the
        // one that follows.
        if (h[7] > 0) fail("justice properties are not supported");
        if (h[8] > 0) fail("fairness constraints are not supported");
        if (max_var_ >= most_variables) {
            fail("more than " + std::to_string(most_variables - 1) + " variables are not supported");
        }
        // Keeps the dense numbering within M and lets these counts fit in unsigned. Each term is
        // below 2^32, so the 64-bit sum cannot wrap. The ASCII form may leave variables unused;
        // the binary form implies its literals by position, hence the equality below.
        if (num_inputs_ + num_latches_ + num_ands_ > max_var_) fail_line("M is less than I + L + A");
        if (binary_ && num_inputs_ + num_latches_ + num_ands_ != max_var_) {
            fail_line("M must be I + L + A in the binary form");
        }
    }

    // For latch literal 6 the reset may be 0, 1 or 6, the last meaning that the latch can start at
    // either value. Both forms pass 0 when the line gives no reset.
    reset_kind reset_of(unsigned reset, unsigned latch_literal) const {
        if (reset == 0) return reset_kind::zero;
        if (reset == 1) return reset_kind::one;
        if (reset == latch_literal) return reset_kind::uninitialized;
        fail_line("a latch resets to 0, 1 or its own literal " + std::to_string(latch_literal));
    }

    // Outputs, bad-state properties and constraints: one literal a line, in
    // the file's numbering (translated later in the ASCII form).
    void read_literal_sections(std::vector<unsigned>& outputs, std::vector<unsigned>& bads,
                               std::vector<unsigned>& constraints) {
        // These counts have no upper bound of their own, but each turn consumes a line, so a count
        // that is too large ends in next_line's end-of-file error.
        for (std::uint64_t k = 0; k < num_outputs_; ++k) outputs.push_back(numbers_line("an output", 1, 1)[0]);
        for (std::uint64_t k = 0; k < num_bads_; ++k) bads.push_back(numbers_line("a bad-state property", 1, 1)[0]);
        for (std::uint64_t k = 0; k < num_constraints_; ++k) {
            constraints.push_back(numbers_line("a constraint", 1, 1)[0]);
        }
    }

    circuit read_binary() {
        circuit c;
        const unsigned ni = static_cast<unsigned>(num_inputs_);
        c.input_literal.resize(ni);
        // Literals are implied by position: with 2 inputs, they get literals 2 and 4, and the
        // first latch gets 6.
        for (unsigned k = 0; k < ni; ++k) c.input_literal[k] = 2 * (k + 1);
        // The file's numbering is already dense and in node order.
        for (std::uint64_t k = 0; k < num_latches_; ++k) {
            std::vector<unsigned> ns = numbers_line("a latch (next [reset])", 1, 2);
            unsigned literal = static_cast<unsigned>(2 * (num_inputs_ + k + 1));
            c.latches.push_back({literal, ns[0], reset_of(ns.size() > 1 ? ns[1] : 0, literal)});
        }
        read_literal_sections(c.outputs, c.bads, c.constraints);
        for (std::uint64_t k = 0; k < num_ands_; ++k) {
            const std::uint64_t lhs = 2 * (num_inputs_ + num_latches_ + k + 1);
            // The deltas start right after the last text line and have no separators, so they are
            // taken from pos_ byte by byte, the first input's before the second's.
            const std::uint64_t delta0 = varint(lhs), delta1 = varint(lhs);
            if (delta0 == 0 || delta0 > lhs) {
                fail("AND gate " + std::to_string(lhs) + ": its first input is not below it");
            }
            // For gate 8 with deltas 2 and 3 the inputs are 6 and 3. As delta0 is at least 1 and
            // lhs is even, a gate reads only lower nodes, so this form needs no search for loops.
            const std::uint64_t rhs0 = lhs - delta0;
            if (delta1 > rhs0) fail("AND gate " + std::to_string(lhs) + ": its second input is below 0");
            c.ands.push_back({static_cast<unsigned>(rhs0), static_cast<unsigned>(rhs0 - delta1)});
        }
        return c;
    }

    // Seven bits a byte, low bits first, with the top bit set when more follow: 0x82 0x01 gives 2
    // + 1 * 128 = 130. At most five bytes are accepted, at shifts 0 to 28. They can carry 35 bits,
    // hence the range test after the loop.
    std::uint64_t varint(std::uint64_t gate) {
        std::uint64_t value = 0;
        for (unsigned shift = 0;; shift += 7) {
            if (at_end()) fail("unexpected end of file in AND gate " + std::to_string(gate));
            const unsigned char byte = static_cast<unsigned char>(bytes_[pos_++]);
            if (shift > 28) fail("AND gate " + std::to_string(gate) + ": a delta exceeds 32 bits");
            value |= std::uint64_t{byte & 0x7fu} << shift;
            if (!(byte & 0x80)) break;
        }
        if (value > 0xffffffffu) fail("AND gate " + std::to_string(gate) + ": a delta exceeds 32 bits");
        return value;
    }

    circuit read_ascii() {
        circuit c;
        std::vector<unsigned> latch_raw, next_raw;
        std::vector<unsigned> and_raw;  // lhs, rhs0, rhs1
        std::vector<unsigned> outputs, bads, constraints;
        const auto defined = [&](unsigned literal, const char* what) {
            if (literal < 2 || (literal & 1)) {
                fail_line(std::string(what) + " is a positive literal other than 0 and 1, not " +
                          std::to_string(literal));
            }
        };
        for (std::uint64_t k = 0; k < num_inputs_; ++k) {
            unsigned literal = numbers_line("an input", 1, 1)[0];
            defined(literal, "an input");
            c.input_literal.push_back(literal);
        }
        std::vector<reset_kind> resets;
        for (std::uint64_t k = 0; k < num_latches_; ++k) {
            std::vector<unsigned> ns = numbers_line("a latch (literal next [reset])", 2, 3);
            defined(ns[0], "a latch");
            latch_raw.push_back(ns[0]);
            next_raw.push_back(ns[1]);
            resets.push_back(reset_of(ns.size() > 2 ? ns[2] : 0, ns[0]));
        }
        // This count and lines_before_ands let translate name the right line later, when line_ has
        // already moved on to the last AND gate.
        const unsigned lines_before_literals = line_;
        read_literal_sections(outputs, bads, constraints);
        const unsigned lines_before_ands = line_;
        for (std::uint64_t k = 0; k < num_ands_; ++k) {
            std::vector<unsigned> ns = numbers_line("an AND gate (lhs rhs0 rhs1)", 3, 3);
            defined(ns[0], "an AND gate's left side");
            and_raw.insert(and_raw.end(), ns.begin(), ns.end());
        }

        // Variables numbered freely: each is defined once, by an input, a
        // latch or an AND gate, and gets the node of its definition.
        std::vector<std::pair<unsigned, unsigned>> node_of;  // variable, node
        const unsigned ni = c.inputs(), nl = static_cast<unsigned>(latch_raw.size());
        for (unsigned k = 0; k < ni; ++k) node_of.push_back({c.input_literal[k] >> 1, 1 + k});
        for (unsigned k = 0; k < nl; ++k) node_of.push_back({latch_raw[k] >> 1, 1 + ni + k});
        for (std::size_t k = 0; k < and_raw.size() / 3; ++k) {
            node_of.push_back({and_raw[3 * k] >> 1, static_cast<unsigned>(1 + ni + nl + k)});
        }
        // Sorting puts two definitions of one variable side by side for the test below and allows
        // the binary search in translate.
        std::sort(node_of.begin(), node_of.end());
        for (std::size_t k = 1; k < node_of.size(); ++k) {
            if (node_of[k].first == node_of[k - 1].first) {
                fail("literal " + std::to_string(2 * node_of[k].first) + " is defined twice");
            }
        }
        // Usable only once node_of is complete, since a literal may be used before the line that
        // defines it. Variable 0 keeps literals 0 and 1 as they are. If the first input is written
        // as 14, its variable 7 is node 1, so 15 becomes 3.
        const auto translate = [&](unsigned literal, unsigned line) -> unsigned {
            const unsigned var = literal >> 1;
            if (var == 0) return literal;
            // Nodes in this table start at 1, so (var, 0) sorts just before the entry for var.
            auto it = std::lower_bound(node_of.begin(), node_of.end(), std::make_pair(var, 0u));
            if (it == node_of.end() || it->first != var) {
                line_ = line;
                fail_line("literal " + std::to_string(literal) + " is used but never defined");
            }
            return 2 * it->second + (literal & 1);
        };
        for (unsigned k = 0; k < nl; ++k) {
            c.latches.push_back({latch_raw[k], translate(next_raw[k], 2 + ni + k), resets[k]});
        }
        unsigned line = lines_before_literals;
        for (unsigned l : outputs) c.outputs.push_back(translate(l, ++line));
        for (unsigned l : bads) c.bads.push_back(translate(l, ++line));
        for (unsigned l : constraints) c.constraints.push_back(translate(l, ++line));
        for (std::size_t k = 0; k < and_raw.size() / 3; ++k) {
            const unsigned at = lines_before_ands + 1 + static_cast<unsigned>(k);
            c.ands.push_back({translate(and_raw[3 * k + 1], at), translate(and_raw[3 * k + 2], at)});
        }
        find_loops(c, and_raw);
        return c;
    }

    // Gates in any order may still not depend on themselves.
    void find_loops(const circuit& c, const std::vector<unsigned>& and_raw) const {
        const unsigned first = c.first_and();
        std::vector<unsigned char> state(c.ands.size(), 0);  // 0 unseen, 1 on the path, 2 done
        std::vector<std::pair<unsigned, unsigned>> path;       // gate, inputs looked at
        // A depth-first search from each gate not yet seen, with its own stack so that a long
        // chain of gates cannot exhaust the call stack. Reaching a gate that is still on the path
        // closes a cycle. encoder::encode relies on this, as it would not finish on a cyclic cone.
        for (unsigned root = 0; root < c.ands.size(); ++root) {
            if (state[root]) continue;
            state[root] = 1;
            path.push_back({root, 0});
            while (!path.empty()) {
                const unsigned gate = path.back().first;
                if (path.back().second == 2) {
                    state[gate] = 2;
                    path.pop_back();
                    continue;
                }
                // The counter advances before push_back below, so when this gate is on top again
                // the search goes on with its other input.
                const unsigned node = c.ands[gate][path.back().second++] >> 1;
                if (node < first) continue;
                const unsigned input = node - first;
                if (state[input] == 1) {
                    // and_raw holds three numbers a gate, so this is the left side as the file
                    // writes it.
                    fail("combinational loop through AND gate " + std::to_string(and_raw[3 * input]));
                }
                if (state[input] == 0) {
                    state[input] = 1;
                    path.push_back({input, 0});
                }
            }
        }
    }

    void read_symbols(circuit& c) {
        while (!at_end()) {
            std::string_view line = next_line("a symbol");
            // A digit after the letter tells a constraint's symbol from the comment section: "c0
            // name" is a symbol, while "c" or "c text" ends the symbols.
            const bool numbered = line.size() > 1 && line[1] >= '0' && line[1] <= '9';
            if (!line.empty() && line[0] == 'c' && !numbered) return;  // the comment section
            if (line.empty() || !numbered || std::string_view("ilobc").find(line[0]) == std::string_view::npos) {
                fail_line("expected a symbol (i, l, o, b or c, an index, a name) or the comment line c");
            }
            std::size_t i = 1;
            std::uint64_t index = 0;
            for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
                index = index * 10 + static_cast<unsigned>(line[i] - '0');
                if (index > 0xffffffffu) fail_line("symbol index too large");
            }
            if (i == line.size() || line[i] != ' ') fail_line("a symbol's index is followed by a blank and its name");
            std::string name(line.substr(i + 1));
            const char kind = line[0];
            const std::uint64_t count = kind == 'i'   ? num_inputs_
                                        : kind == 'l' ? num_latches_
                                        : kind == 'o' ? num_outputs_
                                        : kind == 'b' ? num_bads_
                                                      : num_constraints_;
            if (index >= count) {
                fail_line(std::string("symbol ") + kind + std::to_string(index) + " names nothing: there are " +
                          std::to_string(count));
            }
            // Names of outputs, bad-state properties and constraints have been checked for form
            // and range but are not kept; map_signals reads just these two lists.
            if (kind == 'i') c.input_names.push_back({static_cast<unsigned>(index), std::move(name)});
            if (kind == 'l') c.latch_names.push_back({static_cast<unsigned>(index), std::move(name)});
        }
        for (auto* names : {&c.input_names, &c.latch_names}) {
            std::stable_sort(names->begin(), names->end(),
                             [](const symbol& a, const symbol& b) { return a.first < b.first; });
            for (std::size_t k = 1; k < names->size(); ++k) {
                if ((*names)[k].first == (*names)[k - 1].first) {
                    fail(std::string(names == &c.input_names ? "input " : "latch ") +
                         std::to_string((*names)[k].first) + " has two names");
                }
            }
        }
    }

    const std::string& bytes_;
    const std::string& name_;
    std::size_t pos_ = 0;
    unsigned line_ = 0;
    bool binary_ = false;
    std::uint64_t max_var_ = 0, num_inputs_ = 0, num_latches_ = 0, num_outputs_ = 0, num_ands_ = 0;
    std::uint64_t num_bads_ = 0, num_constraints_ = 0;
};

// ---------------------------------------------------------------- encoding

// One copy of a circuit in a query: the solver literal of each node,
// encoded on demand, so that a query holds only the cones it reads.
struct frame {
    // The circuit must outlive the frame. Entries of lit are variables of one encoder, so a frame
    // cannot be reused with another.
    explicit frame(const circuit& c) : c(c), lit(c.nodes(), 0) {}
    const circuit& c;
    std::vector<int> lit;  // 0 until encoded
    // An input's or latch's literal, for inputs and latches that are
    // another frame's signals or fixed; a fresh variable when empty.
    std::function<int(unsigned node)> leaf;
};

// Tseitin clauses with structural hashing: gates the witness copied from
// the model become the same solver variable, which settles many
// comparisons without search.
class encoder {
public:
    encoder() {
        solver_.set("quiet", 1);  // it would talk on our stdout
        // Variable 1 is forced true, so its negation can stand for the constant false and
        // conjunction can fold gates with constant inputs.
        truth_ = fresh();
        unit(truth_);
    }

    int fresh() { return next_var_++; }
    int truth() const { return truth_; }

    void clause(std::initializer_list<int> lits) {
        for (int l : lits) solver_.add(l);
        solver_.add(0);
    }
    // An empty list would add the empty clause and make the query unsatisfiable; the callers
    // return early when they have nothing to list.
    void clause(const std::vector<int>& lits) {
        for (int l : lits) solver_.add(l);
        solver_.add(0);
    }
    void unit(int l) { clause({l}); }

    // CaDiCaL answers 10 for satisfiable and 20 for unsatisfiable. Anything else throws, so that
    // an unfinished search is not taken for a check that holds.
    bool satisfiable() {
        const int result = solver_.solve();
        if (result != 10 && result != 20) throw std::runtime_error("the SAT solver gave no answer");
        return result == 10;
    }
    // Has meaning only after satisfiable() returned true and before another clause is added.
    bool holds(int l) { return solver_.val(l) > 0; }

    // Encodes the cone under a literal the first time it is asked for and afterwards just looks it
    // up. An explicit stack replaces recursion over gates, and a gate stays on it until both its
    // inputs have solver literals.
    int encode(frame& f, unsigned literal) {
        if (!f.lit[literal >> 1]) {
            std::vector<unsigned> stack{literal >> 1};
            const unsigned first = f.c.first_and();
            while (!stack.empty()) {
                const unsigned n = stack.back();
                // A node can be pushed more than once when gates share it; later copies find it
                // encoded and are dropped.
                if (f.lit[n]) {
                    stack.pop_back();
                } else if (n < first) {
                    // leaf may itself call encode on another frame, as in share and step_holds. It
                    // must return a nonzero literal, since 0 marks a node as not yet encoded.
                    f.lit[n] = n == 0 ? -truth_ : f.leaf ? f.leaf(n) : fresh();
                    stack.pop_back();
                } else {
                    const auto& gate = f.c.ands[n - first];
                    const unsigned a = gate[0] >> 1, b = gate[1] >> 1;
                    if (f.lit[a] && f.lit[b]) {
                        f.lit[n] = conjunction(signed_lit(f, gate[0]), signed_lit(f, gate[1]));
                        stack.pop_back();
                    } else {
                        if (!f.lit[a]) stack.push_back(a);
                        if (!f.lit[b]) stack.push_back(b);
                    }
                }
            }
        }
        return signed_lit(f, literal);
    }

private:
    static int signed_lit(const frame& f, unsigned literal) {
        const int l = f.lit[literal >> 1];
        return literal & 1 ? -l : l;
    }

    int conjunction(int a, int b) {
        // These cases need no gate: a false input or a pair of opposites gives false, and a true
        // input or an equal pair gives b.
        if (a == -truth_ || b == -truth_ || a == -b) return -truth_;
        if (a == truth_ || a == b) return b;
        if (b == truth_) return a;
        // Ordering the pair gives both input orders one key: (5, -3) and (-3, 5) are both stored
        // as (-3, 5). The 32-bit casts keep the sign of a negative literal out of the other half.
        if (a > b) std::swap(a, b);
        const std::uint64_t key = std::uint64_t{static_cast<std::uint32_t>(a)} << 32 | static_cast<std::uint32_t>(b);
        auto [it, added] = gates_.try_emplace(key, 0);
        if (!added) return it->second;
        const int x = fresh();
        it->second = x;
        // Together the three clauses make x true exactly when a and b both are.
        clause({-x, a});
        clause({-x, b});
        clause({x, -a, -b});
        return x;
    }

    CaDiCaL::Solver solver_;
    int next_var_ = 1;
    int truth_ = 0;
    // Maps an ordered pair of input literals to its gate's variable. The frames of one query share
    // this table, which is how equal gates of model and witness meet.
    std::unordered_map<std::uint64_t, int> gates_;
};

// ---------------------------------------------------------------- checking

constexpr int own = -1;  // a witness input or latch that is not the model's

struct mapping {
    // Both are indexed by witness position, whereas witness_latch goes the other way for the
    // mapped latches.
    std::vector<int> input_of_witness, latch_of_witness;  // model index or `own`
    std::vector<unsigned> witness_latch;                   // of each model latch
};

std::string count_of(std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string latch_label(const circuit& model, unsigned k) {
    return "latch " + std::to_string(k) + " (=" + std::to_string(model.latches[k].literal) + ")";
}

// "=LIT", blanks allowed after "=": 1 with the literal, 0 for another name,
// -1 for a name that starts with "=" but is no literal.
int named_literal(const std::string& name, std::uint64_t& literal) {
    // For example, "clk" gives 0, "= 12" gives 1 with literal 12, and "=" or "=12a" gives -1.
    if (name.empty() || name[0] != '=') return 0;
    std::size_t i = 1;
    while (i < name.size() && (name[i] == ' ' || name[i] == '\t')) ++i;
    if (i == name.size()) return -1;
    literal = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        literal = literal * 10 + static_cast<unsigned>(name[i] - '0');
        if (literal > 0xffffffffu) return -1;
    }
    return 1;
}

// A malformed name such as "=x" counts too, so map_signals switches to matching by name and
// reports it instead of ignoring it.
bool names_a_literal(const std::vector<symbol>& names) {
    std::uint64_t unused;
    return std::any_of(names.begin(), names.end(),
                       [&](const symbol& s) { return named_literal(s.second, unused) != 0; });
}

// Which witness input and latch is which of the model's; a refusal's
// reason when that is not one to one.
std::string map_signals(const circuit& model, const circuit& witness, mapping& m) {
    m.input_of_witness.assign(witness.inputs(), own);
    m.latch_of_witness.assign(witness.latches.size(), own);
    m.witness_latch.assign(model.latches.size(), 0);

    // Without any "=" name, signals pair up by position and surplus witness inputs and latches
    // stay own. A single such name switches both inputs and latches to matching by name, and then
    // those whose names lack "=" stay own.
    if (!names_a_literal(witness.input_names) && !names_a_literal(witness.latch_names)) {
        if (witness.inputs() < model.inputs()) {
            return "the witness has " + count_of(witness.inputs(), "input", "inputs") + ", the model " +
                   std::to_string(model.inputs());
        }
        if (witness.latches.size() < model.latches.size()) {
            return "the witness has " + count_of(witness.latches.size(), "latch", "latches") + ", the model " +
                   std::to_string(model.latches.size());
        }
        for (unsigned k = 0; k < model.inputs(); ++k) m.input_of_witness[k] = static_cast<int>(k);
        for (unsigned k = 0; k < model.latches.size(); ++k) {
            m.latch_of_witness[k] = static_cast<int>(k);
            m.witness_latch[k] = k;
        }
        return {};
    }

    // The model's inputs and latches by literal: index, and whether a latch.
    std::unordered_map<unsigned, std::pair<unsigned, bool>> signal;
    // Keys are literals as the model's file writes them, not node literals, because that is what
    // the witness's names refer to.
    for (unsigned k = 0; k < model.inputs(); ++k) signal[model.input_literal[k]] = {k, false};
    for (unsigned k = 0; k < model.latches.size(); ++k) signal[model.latches[k].literal] = {k, true};

    std::vector<int> named_input(model.inputs(), own), named_latch(model.latches.size(), own);
    for (const bool latches : {false, true}) {
        const char* kind = latches ? "latch" : "input";
        for (const symbol& s : latches ? witness.latch_names : witness.input_names) {
            std::uint64_t literal = 0;
            const int form = named_literal(s.second, literal);
            if (form == 0) continue;
            const std::string who = std::string("witness ") + kind + " " + std::to_string(s.first);
            if (form < 0) return who + " is named '" + s.second + "', not =LIT";
            const std::string label = " (=" + std::to_string(literal) + ")";
            if (literal & 1) return who + label + " names a negated literal";
            auto it = signal.find(static_cast<unsigned>(literal));
            if (it == signal.end()) return who + label + " names no input or latch of the model";
            const auto [index, is_latch] = it->second;
            if (is_latch != latches) {
                return who + label + " names model " + (is_latch ? "latch " : "input ") + std::to_string(index) +
                       (latches ? ", not a latch" : ", not an input");
            }
            int& named = (latches ? named_latch : named_input)[index];
            // named holds the witness index that claimed this model signal first, so a second
            // claim can report both.
            if (named != own) {
                return std::string("model ") + kind + " " + std::to_string(index) + label + " is named by witness " +
                       (latches ? "latches " : "inputs ") + std::to_string(named) + " and " + std::to_string(s.first);
            }
            named = static_cast<int>(s.first);
            (latches ? m.latch_of_witness : m.input_of_witness)[s.first] = static_cast<int>(index);
        }
    }
    for (unsigned k = 0; k < model.inputs(); ++k) {
        if (named_input[k] == own) {
            return "model input " + std::to_string(k) + " (=" + std::to_string(model.input_literal[k]) +
                   ") has no witness input";
        }
    }
    for (unsigned k = 0; k < model.latches.size(); ++k) {
        if (named_latch[k] == own) return "model " + latch_label(model, k) + " has no witness latch";
        m.witness_latch[k] = static_cast<unsigned>(named_latch[k]);
    }
    return {};
}

// The witness must be able to start wherever the model can. A model reset of 0 with an
// uninitialized witness latch passes, as the witness merely has more initial states. An
// uninitialized model latch with a witness reset of 0 fails, as a start at 1 would not be covered.
std::string check_resets(const circuit& model, const circuit& witness, const mapping& m) {
    for (unsigned k = 0; k < model.latches.size(); ++k) {
        const reset_kind mine = model.latches[k].reset, theirs = witness.latches[m.witness_latch[k]].reset;
        if (mine == reset_kind::uninitialized && theirs != reset_kind::uninitialized) {
            return latch_label(model, k) + " is uninitialized in the model, resets to " + reset_name(theirs) +
                   " in the witness";
        }
        if (mine != reset_kind::uninitialized && theirs != reset_kind::uninitialized && mine != theirs) {
            return latch_label(model, k) + " resets to " + reset_name(mine) + " in the model, " +
                   reset_name(theirs) + " in the witness";
        }
    }
    return {};
}

// The witness over the model's inputs and latches: the shared ones are the
// model frame's variables.
void share(encoder& e, frame& model, frame& witness, const mapping& m) {
    // The lambda holds references to the encoder, both frames and the mapping, so these must stay
    // in place while the witness frame is encoded. Unmapped signals get fresh variables and may
    // take either value.
    witness.leaf = [&e, &model, &witness, &m](unsigned node) {
        const unsigned first_latch = witness.c.first_latch();
        if (node < first_latch) {
            const int k = m.input_of_witness[node - 1];
            return k == own ? e.fresh() : e.encode(model, 2 * (1 + static_cast<unsigned>(k)));
        }
        const int k = m.latch_of_witness[node - first_latch];
        return k == own ? e.fresh() : e.encode(model, 2 * (model.c.first_latch() + static_cast<unsigned>(k)));
    };
}

void assume_constraints(encoder& e, frame& f) {
    for (unsigned c : f.c.constraints) e.unit(e.encode(f, c));
}

// Looks for a state and inputs within the model's constraints that give some mapped latch two
// different next values. Latches marked own are not compared, though their free values can
// influence the others.
std::string check_transition(const circuit& model, const circuit& witness, const mapping& m) {
    encoder e;
    frame fm(model), fw(witness);
    share(e, fm, fw, m);
    assume_constraints(e, fm);
    std::vector<int> differs;
    std::vector<unsigned> which;
    for (unsigned k = 0; k < model.latches.size(); ++k) {
        const int a = e.encode(fm, model.latches[k].next);
        const int b = e.encode(fw, witness.latches[m.witness_latch[k]].next);
        // Hashing or folding gave both sides the same literal, so they agree without any search.
        if (a == b) continue;
        const int d = e.fresh();
        // d implies that a and b differ. The reverse is not needed: the clause over differs forces
        // at least one d to be true, and a true d marks a real difference.
        e.clause({-d, a, b});
        e.clause({-d, -a, -b});
        differs.push_back(d);
        which.push_back(k);
    }
    if (differs.empty()) return {};
    e.clause(differs);
    if (!e.satisfiable()) return {};
    for (std::size_t k = 0; k < differs.size(); ++k) {
        if (e.holds(differs[k])) {
            return "the next state of " + latch_label(model, which[k]) + " differs between the model and the witness";
        }
    }
    return "a next state differs between the model and the witness";
}

// Looks for values that meet the model's constraints but break at least one of the witness's. An
// own input is free here, so a witness constraint that simply requires it to be 1 fails, as long
// as the model's constraints can be met.
bool constraints_follow(const circuit& model, const circuit& witness, const mapping& m) {
    if (witness.constraints.empty()) return true;
    encoder e;
    frame fm(model), fw(witness);
    share(e, fm, fw, m);
    assume_constraints(e, fm);
    std::vector<int> violated;
    for (unsigned c : witness.constraints) violated.push_back(-e.encode(fw, c));
    e.clause(violated);
    return !e.satisfiable();
}

// Looks for values where the witness's property holds but a chosen model property is violated. One
// clause over the model's bad literals covers several properties at once: the check fails if even
// one of them can be 1.
bool property_implied(const circuit& model, const std::vector<unsigned>& model_bad, const circuit& witness,
                      unsigned witness_bad, const mapping& m) {
    if (model_bad.empty()) return true;
    encoder e;
    frame fm(model), fw(witness);
    share(e, fm, fw, m);
    assume_constraints(e, fm);
    // This cannot hide a violation within the model's constraints, because check_certificate has
    // already shown with constraints_follow that the witness's constraints follow from them. The
    // order of those two calls matters.
    assume_constraints(e, fw);
    e.unit(-e.encode(fw, witness_bad));
    std::vector<int> bad;
    for (unsigned b : model_bad) bad.push_back(e.encode(fm, b));
    e.clause(bad);
    return !e.satisfiable();
}

// Searches the initial states: latches take their reset values, uninitialized ones and inputs are
// free, and only values that meet the witness's constraints count.
bool base_holds(const circuit& witness, unsigned witness_bad) {
    encoder e;
    frame f(witness);
    f.leaf = [&e, &witness](unsigned node) {
        if (node < witness.first_latch()) return e.fresh();
        switch (witness.latches[node - witness.first_latch()].reset) {
        case reset_kind::zero: return -e.truth();
        case reset_kind::one: return e.truth();
        case reset_kind::uninitialized: break;
        }
        return e.fresh();
    };
    assume_constraints(e, f);
    e.unit(e.encode(f, witness_bad));
    return !e.satisfiable();
}

// The latches of next are the next-state functions encoded over now, so the frames are linked
// without equality clauses. Inputs of next are fresh, since they may change between steps. now has
// no leaf function, so its state is arbitrary and need not be reachable.
bool step_holds(const circuit& witness, unsigned witness_bad) {
    encoder e;
    frame now(witness), next(witness);
    next.leaf = [&e, &now, &witness](unsigned node) {
        if (node < witness.first_latch()) return e.fresh();
        return e.encode(now, witness.latches[node - witness.first_latch()].next);
    };
    e.unit(-e.encode(now, witness_bad));
    assume_constraints(e, now);
    assume_constraints(e, next);
    e.unit(e.encode(next, witness_bad));
    return !e.satisfiable();
}

// "2 bad-state properties", "no bad-state properties and 1 output".
std::string properties_of(const circuit& c) {
    if (!c.bads.empty()) return count_of(c.bads.size(), "bad-state property", "bad-state properties");
    return "no bad-state properties and " + count_of(c.outputs.size(), "output", "outputs");
}

// Bad-state properties take precedence, and outputs serve only when there are none. A missing
// index throws instead of refusing, because it is an error in the request and says nothing about
// the witness. With any, the list may be empty, and property_implied then holds trivially.
std::vector<unsigned> chosen_bad(const circuit& model, const std::string& name, property_choice p) {
    const std::vector<unsigned>& properties = model.bads.empty() ? model.outputs : model.bads;
    if (p.any) return properties;
    if (p.index >= properties.size()) {
        throw std::runtime_error(name + ": no property " + std::to_string(p.index) + ": the model has " +
                                 properties_of(model));
    }
    return {properties[p.index]};
}

}  // namespace

// Matching resets, next states and constraints makes a run of the model within its constraints a
// run of the witness as well. The base and step checks then show that the witness's property holds
// along it, and the property check carries that back to the model. The checks after map_signals
// index through m, which is complete only once the mapping has succeeded.
verdict check_certificate(const std::string& model_bytes, const std::string& model_name,
                          const std::string& witness_bytes, const std::string& witness_name, property_choice p) {
    const circuit model = reader(model_bytes, model_name).read();
    const circuit witness = reader(witness_bytes, witness_name).read();
    // Chosen before the witness is judged, so a missing property is an error even where the
    // witness would be refused.
    const std::vector<unsigned> model_bad = chosen_bad(model, model_name, p);

    const auto refuse = [](const char* check, std::string reason) {
        return verdict{false, check, std::move(reason)};
    };
    // base_holds and step_holds take a single bad literal, hence the demand for exactly one
    // property. Outputs are not counted when the witness has bad-state properties.
    const std::vector<unsigned>& properties = witness.bads.empty() ? witness.outputs : witness.bads;
    if (properties.size() != 1) {
        return refuse("witness", "the witness has " + properties_of(witness) + ", not one property");
    }
    const unsigned witness_bad = properties[0];

    mapping m;
    if (std::string why = map_signals(model, witness, m); !why.empty()) return refuse("mapping", why);
    if (std::string why = check_resets(model, witness, m); !why.empty()) return refuse("reset", why);
    if (std::string why = check_transition(model, witness, m); !why.empty()) return refuse("transition", why);
    if (!constraints_follow(model, witness, m)) {
        return refuse("constraints", "a witness constraint can fail where the model's constraints hold");
    }
    if (!property_implied(model, model_bad, witness, witness_bad, m)) {
        return refuse("property", "the witness's property does not imply the model's");
    }
    if (!base_holds(witness, witness_bad)) return refuse("base", "an initial state of the witness is bad");
    if (!step_holds(witness, witness_bad)) return refuse("step", "the property is not inductive");
    return verdict{true, {}, {}};
}

}  // namespace certificate_checker
