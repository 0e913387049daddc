#pragma once
// The grammar of problem files, bound to the record whose actions it calls.

#include <cstddef>
#include <string>

#include <boost/range/iterator_range.hpp>
#include <boost/spirit/include/qi_core.hpp>
#include <boost/spirit/include/qi_nonterminal.hpp>

#include "reader/blank_skipper.h"
#include "reader/parse_result.h"
#include "reader/stack_guard.h"

namespace sat {

// Raised by the grammar when a formula nests deeper than the stack allows;
// at is the "(" of the formula that could not be entered.
struct nesting_too_deep {
    text_iterator at;
};

// A recursive-descent parser with ordered choice and expectation points:
// once an element in front of a ">" has matched, a failure of what follows
// throws boost::spirit::qi::expectation_failure<text_iterator> at the
// position where it was tried. Formulas become BDDs on the record's operand
// stack while they are read. Only the rules that feed an action carry a text
// value; the texts of strings, user values and annotations are matched and
// dropped.
//
// Build one per read, on the thread that parses: the nesting guard measures
// that thread's stack.
class problem_grammar : public boost::spirit::qi::grammar<text_iterator, blank_skipper> {
public:
    explicit problem_grammar(parse_result& record);

    using plain_rule = boost::spirit::qi::rule<text_iterator, blank_skipper>;
    using text_rule = boost::spirit::qi::rule<text_iterator, std::string(), blank_skipper>;
    // Keeps the depth of the operand stack at which its operands begin.
    using many_operand_rule =
        boost::spirit::qi::rule<text_iterator, boost::spirit::qi::locals<std::size_t>, blank_skipper>;

    plain_rule benchmark, bench_attribute;
    text_rule bench_name, logic_name;
    plain_rule an_formula, prop_atom;
    many_operand_rule clause;
    plain_rule annotation, attribute, user_value, user_value_content, string_, string_content;
    text_rule fvar, identifier, simple_identifier, numeral;

private:
    // Called at the "(" of every formula that begins with one.
    void enter_level(const boost::iterator_range<text_iterator>& at) const;

    stack_guard stack_;
};

} // namespace sat
