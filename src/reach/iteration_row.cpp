#include "reach/iteration_row.h"

namespace sat {

void append_right(std::string& line, const std::string& text, std::size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
}

// Written by hand rather than through a formatter object: a long run
// prints one row per iteration.
std::string iteration_row(int iteration, const bdd& reached, model_counter& states) {
    const set_size size = states.measure(reached);
    std::string row;
    row.reserve(40 + size.count.size());
    append_right(row, std::to_string(iteration), 5);
    row.append(9, ' ');
    append_right(row, std::to_string(size.nodes), 7);
    row.append(9, ' ');
    append_right(row, size.count, 9);
    row += '\n';
    return row;
}

} // namespace sat
