#include "reader/problem_grammar.h"

#include <bdd.h>

#include <boost/phoenix/bind/bind_member_function.hpp>
#include <boost/phoenix/core.hpp>
#include <boost/phoenix/function.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/spirit/include/qi.hpp>

#include "format/identifiers.h"

namespace sat {

namespace {

namespace qi = boost::spirit::qi;
namespace phx = boost::phoenix;

struct text_of_range {
    std::string operator()(const boost::iterator_range<text_iterator>& range) const {
        return std::string(range.begin(), range.end());
    }
};

} // namespace

problem_grammar::problem_grammar(parse_result& record) : problem_grammar::base_type(benchmark, "problem_grammar") {
    using qi::_1;
    using qi::_val;
    using qi::lit;
    using qi::standard::char_;

    parse_result* const r = &record;
    const phx::function<text_of_range> text_of;
    const auto act = [r](void (parse_result::*action)()) { return phx::bind(action, r); };
    const auto act_with_text = [r](void (parse_result::*action)(const std::string&)) {
        return phx::bind(action, r, _1);
    };
    const auto push_keyword = [r](const char* keyword) {
        return phx::bind(&parse_result::push_atom, r, std::string(keyword));
    };

    // Explicit ASCII ranges: bytes above 127 arrive as negative chars and
    // must belong to no class (see blank_skipper.cpp).
    const auto letter = qi::copy(char_('a', 'z') | char_('A', 'Z'));
    const auto digit = qi::copy(char_('0', '9'));

    benchmark = lit('(') > lit("benchmark") > bench_name > +bench_attribute > lit(')');
    bench_name = identifier.alias();

    bench_attribute =
        (lit(":logic") > logic_name[act_with_text(&parse_result::set_logic)]) |
        (lit(":variables") > lit('(') > +((fvar | identifier)[act_with_text(&parse_result::declare_variable)]) >
         lit(')')[act(&parse_result::layout_variables)]) |
        (lit(":formula")[act(&parse_result::begin_formula)] > an_formula[act(&parse_result::set_formula)]) |
        (lit(":initial_state") > an_formula[act(&parse_result::set_initial_state)]) |
        (lit(":transition_relation")[act(&parse_result::begin_transition_relation)] >
         an_formula[act(&parse_result::set_transition_relation)]) |
        (lit(":final_state")[act(&parse_result::begin_final_state)] >
         an_formula[act(&parse_result::set_final_state)]) |
        (lit(":notes") > string_) |
        annotation;
    logic_name = identifier.alias();

    // Only a "(" opens a new nesting level; the stack is checked there.
    // Without one only a plain atom can follow.
    an_formula = (qi::raw[lit('(')][phx::bind(&problem_grammar::enter_level, this, _1)] >> clause) | prop_atom;
    // After the "(", the keywords are tried in turn; none is a prefix of
    // another, and each is a plain prefix: "(notx)" is "(not x)". A "("
    // without one must hold an annotated atom.
    // and, or and xor combine all their operands at once, after the last
    // one: the clause notes where its operands begin on the stack.
    const auto mark = qi::copy(qi::eps[qi::_a = phx::bind(&parse_result::operand_depth, r)]);
    const auto combine = [r](void (parse_result::*action)(std::size_t)) {
        return phx::bind(action, r, qi::_a);
    };
    clause =
        (lit("not") > an_formula[act(&parse_result::apply_not)] > *annotation > lit(')')) |
        (lit("implies") > an_formula > an_formula[act(&parse_result::apply_implies)] > *annotation > lit(')')) |
        (lit("if_then_else") > an_formula > an_formula > an_formula[act(&parse_result::apply_if_then_else)] >
         *annotation > lit(')')) |
        (lit("and") >> mark > an_formula > (*an_formula)[combine(&parse_result::apply_and)] > *annotation >
         lit(')')) |
        (lit("or") >> mark > an_formula > (*an_formula)[combine(&parse_result::apply_or)] > *annotation > lit(')')) |
        (lit("xor") >> mark > an_formula > (*an_formula)[combine(&parse_result::apply_xor)] > *annotation >
         lit(')')) |
        (lit("iff") > an_formula > an_formula[act(&parse_result::apply_iff)] > *annotation > lit(')')) |
        (qi::eps > prop_atom > +annotation > lit(')'));
    prop_atom = lit("true")[push_keyword("true")] | lit("false")[push_keyword("false")] |
                fvar[act_with_text(&parse_result::push_atom)] | identifier[act_with_text(&parse_result::push_atom)];

    annotation = attribute >> -user_value;
    attribute = lit(':') > simple_identifier;
    user_value = lit('{') > user_value_content > lit('}');
    // Not lexemes: blanks (and comments) between the characters are skipped.
    // Printable is 32..126; "{" is 123, "}" 125, the double quote 34.
    user_value_content = +(lit("\\{") | lit("\\}") | char_(' ', 'z') | char_('|') | char_('~'));
    string_ = lit('"') > string_content > lit('"');
    string_content = +(lit("\\\"") | char_(' ', '!') | char_('#', '~'));

    fvar = lit('$')[_val = "$"] > simple_identifier[_val += _1];
    // An index is optional, so the name in front of it is read only once.
    // The text leaves out the blanks that may stand between the parts.
    identifier = simple_identifier[_val = _1] >>
                 -(lit('[')[_val += '['] > (numeral[_val += _1] % lit(':')[_val += ':']) > lit(']')[_val += ']']);
    // The rule of format/identifiers.h, which the converters write by.
    simple_identifier = qi::lexeme[qi::raw[letter >> *(letter | digit | char_(korvel::format::identifier_marks))]]
                                         [_val = text_of(_1)];
    // Blanks between the digits are skipped like anywhere else.
    numeral = char_('0') | (char_('1', '9') >> *digit);

    benchmark.name("benchmark");
    bench_name.name("bench_name");
    bench_attribute.name("bench_attribute");
    logic_name.name("logic_name");
    an_formula.name("an_formula");
    clause.name("clause");
    prop_atom.name("prop_atom");
    annotation.name("annotation");
    attribute.name("attribute");
    user_value.name("user_value");
    user_value_content.name("user_value_content");
    string_.name("string_");
    string_content.name("string_content");
    fvar.name("fvar");
    identifier.name("identifier");
    simple_identifier.name("simple_identifier");
    numeral.name("numeral");
}

// The actions run on the same stack, and the package's operations recurse
// once per variable level (about 80 bytes a level).
void problem_grammar::enter_level(const boost::iterator_range<text_iterator>& at) const {
    const std::size_t bdd_reserve = std::size_t(128) * static_cast<std::size_t>(bdd_varnum());
    if (stack_.room_left(bdd_reserve)) return;
    stack_.prepare_deep_unwinding();
    throw nesting_too_deep{at.begin()};
}

} // namespace sat
