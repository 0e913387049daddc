/*
 * Turns names into single-variable BDDs and maps each connective to one package call. A name is
 * looked up in the tables one after another and the first hit wins, so a declared x0 hides the
 * current-state copy of x.
 */
#include "formula/bdd_builder.h"

namespace sat {

namespace {

// The name without its last character looked up in copy, when the last
// character is suffix.
int index_with_suffix(const std::string& name, char suffix, const variable_map& copy) {
    // The empty test has to come first, since back() on an empty string is undefined.
    if (name.empty() || name.back() != suffix) return -1;
    // Just one character is cut: with suffix '0', x10 is looked up as x1.
    return copy.index_of(name.substr(0, name.size() - 1));
}

} // namespace

bdd bdd_builder::atom(const std::string& name) const {
    if (name == "false") return make_false();
    if (name == "true") return make_true();
    int number = variables.index_of(name);
    if (number == -1) number = index_with_suffix(name, '0', variables0);
    if (number == -1) number = index_with_suffix(name, '1', variables1);
    return bdd_ithvar(number);
}

bdd bdd_builder::make_true() { return bddtrue; }
bdd bdd_builder::make_false() { return bddfalse; }
bdd bdd_builder::make_not(bdd a) { return bdd_not(a); }
bdd bdd_builder::make_and(bdd a, bdd b) { return bdd_apply(a, b, bddop_and); }
bdd bdd_builder::make_or(bdd a, bdd b) { return bdd_apply(a, b, bddop_or); }
bdd bdd_builder::make_xor(bdd a, bdd b) { return bdd_apply(a, b, bddop_xor); }
bdd bdd_builder::make_implies(bdd a, bdd b) { return bdd_apply(a, b, bddop_imp); }
bdd bdd_builder::make_iff(bdd a, bdd b) { return bdd_apply(a, b, bddop_biimp); }

} // namespace sat
