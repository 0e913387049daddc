/*
 * Conjoins variables from the last number back to the first; an empty list yields bddtrue.
 */
#include "formula/variable_cube.h"

namespace sat {

bdd variable_cube(const std::vector<int>& ascending_numbers) {
    bdd cube = bddtrue;
    for (auto number = ascending_numbers.rbegin(); number != ascending_numbers.rend(); ++number)
        cube = bdd_ithvar(*number) & cube;
    return cube;
}

} // namespace sat
