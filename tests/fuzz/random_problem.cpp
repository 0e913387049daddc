/*
 * Turns fuzz bytes into the text of a SAT or REACH problem and keeps each formula as a text of its
 * own beside the whole file. The first byte picks the kind and the layout; then come the names,
 * then the formulas from a recursive writer that draws on the same bytes and picks from those
 * names, so they must be in place before it starts. When the bytes run out, the zeros read instead
 * make each further node an atom, which ends the recursion. variable_of goes the other way, from a
 * spelled name to a variable number.
 */
#include "random_problem.h"

#include <string>
#include <utility>

#include "plain_text.h"

namespace differential {

namespace {

// Keeps each formula small; with ten names a SAT formula still reaches all
// of them.
constexpr int max_depth = 5;
// A soft limit: from the fortieth node on the writer turns to atoms, but connectives already open
// still get their remaining operands, so a formula can end a little larger.
constexpr int max_nodes = 40;

class formula_writer {
public:
    // Which spellings an atom may use. With one, names stay bare, as in a SAT file; with both,
    // current and next copies mix, as a transition relation needs.
    enum class copies { one, current_only, current_and_rarely_next, both };

    formula_writer(byte_source& bytes, const random_problem& problem, int blank_style)
        : bytes_(bytes), problem_(problem), blank_style_(blank_style) {}

    // Restarts the node count, so each part of a conjunction has its own budget.
    std::string formula(copies allowed) {
        allowed_ = allowed;
        nodes_ = 0;
        return node(0);
    }

    // first alone, or with parts at least 2 an and of first and parts - 1
    // more formulas: a top-level and, whose operands korvel keeps as parts.
    std::string conjunction(std::string first, int parts, copies allowed) {
        if (parts < 2) return first;
        std::string text = "(and" + blank() + first;
        for (int k = 1; k < parts; ++k) text += blank() + formula(allowed);
        return text + ")";
    }

    // Between two elements: mostly a space, else a line end, a tab or a
    // comment, as the style of the file says.
    std::string blank() {
        // Style 0 reads no byte here. In the other styles zero counts as a multiple of four, so
        // once the bytes have run out each blank is the special one.
        if (blank_style_ == 0 || bytes_.next() % 4 != 0) return " ";
        switch (blank_style_) {
        case 1: return "\n  ";
        case 2: return "\t";
        // The parenthesis in the comment must not count as an opening one, and the line end keeps
        // the comment from swallowing what follows.
        case 3: return " ; note (and\n";
        default: return "\r\n";
        }
    }

private:
    std::string node(int depth) {
        ++nodes_;
        // 0 to 3 give an atom, 4 to 9 the six connectives in order; 10 and 11 wrap round to not
        // and and, with a :mark. The byte 22 gives choice 10, hence connective 0: (not a :mark).
        const int choice = bytes_.next() % 12;
        if (depth >= max_depth || nodes_ >= max_nodes || choice < 4) return atom(choice == 3);
        static const char* const keywords[] = {"not", "and", "or", "xor", "implies", "iff"};
        const int connective = (choice - 4) % 6;
        int operands = 2;
        if (connective == 0) operands = 1;
        if (connective >= 1 && connective <= 3) operands = 1 + bytes_.next() % 4;
        std::string text = std::string("(") + keywords[connective];
        for (int k = 0; k < operands; ++k) text += blank() + node(depth + 1);
        if (choice >= 10) text += blank() + ":mark";
        return text + ")";
    }

    std::string atom(bool annotated) {
        const int pick = bytes_.next();
        std::string text;
        if (pick % 16 == 15) {
            text = pick & 16 ? "true" : "false";
        } else {
            // The high four bits pick the name: sixteen values, enough to reach all ten names.
            const std::string& name = problem_.names[(pick >> 4) % problem_.names.size()];
            text = name;
            // The second byte is read only when the low four bits are 14. A pick of 30 followed by
            // 5 stays with the current copy and, as 30 has the bit 2 set, gets the suffix 0;
            // followed by 8 it gets the suffix 1.
            const bool next_copy = allowed_ == copies::both ? (pick & 1) != 0
                                   : allowed_ == copies::current_and_rarely_next
                                       ? pick % 16 == 14 && bytes_.next() % 4 == 0
                                       : false;
            if (next_copy)
                text += "1";
            else if (allowed_ != copies::one && (pick & 2))
                text += "0";
        }
        return annotated ? "(" + text + blank() + ":k)" : text;
    }

    byte_source& bytes_;
    const random_problem& problem_;
    const int blank_style_;
    copies allowed_ = copies::one;
    int nodes_ = 0;
};

// Distinct names: the k-th starts with the k-th letter. An indexed name
// cannot take a copy suffix, so REACH files use the other styles only.
std::string name_for(int k, int style, bool reach) {
    const std::string letter(1, static_cast<char>('a' + k));
    switch (style % (reach ? 4 : 5)) {
    case 0: return letter;
    case 1: return "$" + letter;
    case 2: return letter + "_x";
    case 3: return letter + ".b'";
    default: return letter + "[" + std::to_string(k) + "]";
    }
}

} // namespace

random_problem make_random_problem(byte_source& bytes) {
    random_problem problem;
    // The style shares its bits with the flags tested further down. A mode of 69 (64 + 4 + 1)
    // gives REACH without stopping, style 17 % 5 = 2, so tabs, and a :notes entry.
    const std::uint8_t mode = bytes.next();
    problem.reach = mode & 1;
    problem.stop_at_solution = mode & 2;
    const int blank_style = (mode >> 2) % 5;
    const int count = 1 + bytes.next() % (problem.reach ? max_reach_names : max_sat_names);
    for (int k = 0; k < count; ++k) problem.names.push_back(name_for(k, bytes.next(), problem.reach));

    formula_writer writer(bytes, problem, blank_style);
    std::string& text = problem.text;
    text = "; generated\n(benchmark fuzz" + writer.blank() + ":logic " + (problem.reach ? "REACH" : "SAT") +
           writer.blank() + ":variables (";
    for (int k = 0; k < count; ++k) text += (k ? writer.blank() : "") + problem.names[k];
    text += ")";
    if (mode & 64) text += writer.blank() + ":notes \"fuzz \\\" note\"";
    using copies = formula_writer::copies;
    if (problem.reach) {
        problem.initial_state = writer.formula(copies::current_and_rarely_next);
        const int parts = 1 + bytes.next() % 4;
        problem.transition_relation = writer.conjunction(writer.formula(copies::both), parts, copies::both);
        std::string final_state = writer.formula(copies::current_and_rarely_next);
        const int final_parts = 1 + bytes.next() % 4;
        problem.final_state = writer.conjunction(std::move(final_state), final_parts, copies::current_and_rarely_next);
        text += writer.blank() + ":initial_state " + problem.initial_state;
        text += writer.blank() + ":transition_relation " + problem.transition_relation;
        if (mode & 128) text += writer.blank() + ":source {a\\}b}";
        text += writer.blank() + ":final_state " + problem.final_state;
    } else {
        std::string formula = writer.formula(copies::one);
        const int parts = 1 + bytes.next() % 8;
        problem.formula = writer.conjunction(std::move(formula), parts, copies::one);
        text += writer.blank() + ":formula " + problem.formula;
    }
    text += writer.blank() + ")\n";
    return problem;
}

// With three REACH names of which the second is b_x, both b_x and b_x0 give 1, b_x1 gives 3 + 1 =
// 4 and b_x2 gives -1. In a SAT problem just the exact name matches.
int variable_of(const random_problem& problem, std::string_view name) {
    const int count = static_cast<int>(problem.names.size());
    for (int k = 0; k < count; ++k) {
        const std::string& declared = problem.names[k];
        if (same_text(name, declared)) return k;
        // A REACH name's copies: the declared name and one digit.
        if (!problem.reach || name.size() != declared.size() + 1 || !starts_with(name, declared)) continue;
        if (name.back() == '0') return k;
        if (name.back() == '1') return count + k;
    }
    return -1;
}

} // namespace differential
