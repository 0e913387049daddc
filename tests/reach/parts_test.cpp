// A relation kept in parts: the image schedule, and the sets, paths and
// counts it gives against those of the monolithic relation.
//
// The three-bit counter of the schedule tests, one part per bit:
//   a' = not a            (variables 0, 1)
//   b' = b xor a          (0, 2, 3)
//   c' = c xor (a and b)  (0, 2, 4, 5)

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/model_count.h"
#include "reach/image_schedule.h"
#include "reach/reach_algorithm.h"
#include "reach/relation_clusters.h"
#include "reach/solve_reach.h"
#include "reach/transition_count.h"
#include "reader/read_problem.h"
#include "solver_probe.h"
#include "tiny_model.h"

namespace {

using parts_test = bdd_package_test;

std::string printed(const sat::image_schedule& schedule) {
    std::ostringstream text;
    text << schedule;
    return text.str();
}

TEST(image_schedule, lets_variables_go_after_the_last_cluster_that_mentions_them) {
    const std::vector<std::vector<int>> supports = {{0, 1}, {0, 2, 3}, {0, 2, 4, 5}};
    // Image: c goes first (it frees variable 4), then b; a is read by all.
    EXPECT_EQ(printed(sat::make_schedule(supports, {0, 2, 4})), "C2: quantify 4\nC1: quantify 2\nC0: quantify 0\n");
    // Preimage: each next-state variable is in one cluster; the cluster
    // that brings in the fewest current-state variables goes first.
    EXPECT_EQ(printed(sat::make_schedule(supports, {1, 3, 5})), "C0: quantify 1\nC1: quantify 3\nC2: quantify 5\n");
    // A variable that no cluster mentions goes with the first step.
    EXPECT_EQ(printed(sat::make_schedule(supports, {0, 2, 4, 6})),
              "C2: quantify 4 6\nC1: quantify 2\nC0: quantify 0\n");
    // Clusters that let nothing go keep their order.
    EXPECT_EQ(printed(sat::make_schedule({{1}, {3}}, {0})), "C0: quantify 0\nC1: quantify\n");
}

struct counter {
    tiny_model model{3};
    bdd a = bdd_ithvar(0), b = bdd_ithvar(2), c = bdd_ithvar(4);
    std::vector<bdd> parts = {bdd_biimp(bdd_ithvar(1), !a), bdd_biimp(bdd_ithvar(3), b ^ a),
                              bdd_biimp(bdd_ithvar(5), c ^ (a & b))};
    bdd whole = parts[0] & parts[1] & parts[2];
};

// A solver whose relation is kept in parts of their own, and one with the
// monolithic relation.
struct both_ways {
    explicit both_ways(const counter& m, const bdd& initial, const bdd& final)
        : parts(initial, bddfalse, final, m.model.variables0(), m.model.variables1()),
          whole(initial, m.whole, final, m.model.variables0(), m.model.variables1()) {
        const int limit = sat::default_cluster_limit();
        sat::set_default_cluster_limit(0);
        parts.use_transition_parts(m.parts);
        sat::set_default_cluster_limit(limit);
    }
    solver_probe<sat::ReachAlgorithm> parts, whole;
};

TEST_F(parts_test, clusters_follow_the_node_limit) {
    counter m;
    EXPECT_EQ(sat::cluster_parts(m.parts, 0).size(), 3u);
    const std::vector<bdd> one = sat::cluster_parts(m.parts, 1000);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front(), m.whole);

    both_ways solvers(m, m.model.state("000"), m.model.state("111"));
    EXPECT_EQ(solvers.parts.transition_clusters().size(), 3u);
    EXPECT_EQ(solvers.parts.transition_relation, bddfalse);
    solvers.whole.use_transition_parts(m.parts);
    EXPECT_EQ(solvers.whole.transition_relation, m.whole);
}

// Small parts stay small clusters only where the sizes are counted: the
// exclusive-ors a_i xor b_i, with every a above every b, double their
// conjunction with each part; the equivalences x_i <-> x_i' of neighbouring
// variables only add their own nodes.
TEST_F(parts_test, clusters_of_small_parts_keep_the_limit) {
    constexpr int n = 12;
    bdd_setvarnum(2 * n);
    std::vector<bdd> crossing, stacked;
    bdd all_crossing = bddtrue, all_stacked = bddtrue;
    for (int i = 0; i < n; ++i) {
        crossing.push_back(bdd_ithvar(i) ^ bdd_ithvar(n + i));
        stacked.push_back(bdd_biimp(bdd_ithvar(2 * i), bdd_ithvar(2 * i + 1)));
        all_crossing &= crossing.back();
        all_stacked &= stacked.back();
    }
    ASSERT_GT(bdd_nodecount(all_crossing), 1000);

    const std::vector<bdd> clusters = sat::cluster_parts(crossing, 100);
    bdd joined = bddtrue;
    for (const bdd& cluster : clusters) {
        EXPECT_LE(bdd_nodecount(cluster), 100);
        joined &= cluster;
    }
    EXPECT_EQ(joined, all_crossing);

    const std::vector<bdd> one = sat::cluster_parts(stacked, 3 * n);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front(), all_stacked);
    EXPECT_EQ(sat::cluster_parts(stacked, 3 * n - 1).size(), 2u);
}

TEST_F(parts_test, images_preimages_and_transition_tests_match_the_monolithic_relation) {
    counter m;
    both_ways solvers(m, m.model.state("000"), m.model.state("111"));
    // Every set of states of the counter: bit k of the number says whether
    // state k belongs to it.
    for (int set_number = 0; set_number < 256; ++set_number) {
        bdd set = bddfalse;
        for (int s = 0; s < 8; ++s)
            if (set_number >> s & 1) set |= m.model.state(m.model.digits(s));
        EXPECT_EQ(solvers.parts.image(set), solvers.whole.image(set));
        EXPECT_EQ(solvers.parts.image_step(set), solvers.whole.image_step(set));
        EXPECT_EQ(solvers.parts.preimage(set), solvers.whole.preimage(set));
        for (int to = 0; to < 8; ++to) {
            const bdd target = m.model.state(m.model.digits(to));
            EXPECT_EQ(solvers.parts.is_transition(set, target), solvers.whole.is_transition(set, target));
        }
    }
}

TEST_F(parts_test, fixpoint_and_reversed_fixpoint_match_the_monolithic_relation) {
    counter m;
    both_ways solvers(m, m.model.state("000"), m.model.state("110"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "forwards" : "reversed");
        const bdd hit_parts = solvers.parts.run(false);
        EXPECT_EQ(hit_parts, solvers.whole.run(false));
        EXPECT_EQ(solvers.parts.iteration, solvers.whole.iteration);
        EXPECT_EQ(solvers.parts.reached, solvers.whole.reached);
        solvers.parts.reverse();
        solvers.whole.reverse();
        // Reversed, 000 comes from 111; reversed twice, it goes to 100.
        EXPECT_EQ(solvers.parts.image(m.model.state("000")), m.model.state(round == 0 ? "111" : "100"));
    }
    EXPECT_EQ(solvers.parts.iteration, 0);
}

TEST_F(parts_test, transition_counts_match_the_monolithic_count) {
    tiny_model model(3);
    const bdd a = bdd_ithvar(0), a1 = bdd_ithvar(1), b = bdd_ithvar(2), b1 = bdd_ithvar(3), c = bdd_ithvar(4),
              c1 = bdd_ithvar(5);
    struct row {
        const char* what;
        std::vector<bdd> parts;
    };
    const std::vector<row> rows = {
        {"counter", {bdd_biimp(a1, !a), bdd_biimp(b1, b ^ a), bdd_biimp(c1, c ^ (a & b))}},
        {"next-state copies in no part", {bdd_biimp(a1, b)}},
        {"a next-state copy in two parts", {bdd_biimp(a1, b), a1 | c}},
        {"a next-state copy not determined", {a1 | b, bdd_biimp(b1, a)}},
        // c defines a gate that b's function reads; a reads it too.
        {"a gate read by another part", {bdd_biimp(c, a & b), bdd_biimp(b1, c), bdd_biimp(a1, !c)}},
        {"a gate only some states can take", {bdd_biimp(c, a & b), (!c) | b1, a1}},
        {"an empty relation", {bdd_biimp(a1, b), bddfalse}},
        {"constant parts", {bddtrue, bddtrue}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        bdd whole = bddtrue;
        for (const bdd& part : r.parts) whole &= part;
        const std::string expected =
            sat::model_counter(sat::counted_levels(model.variables0(), model.variables1())).count_text(whole);
        EXPECT_EQ(sat::transition_count_text(r.parts, model.variables0(), model.variables1()), expected);
    }
}

} // namespace

namespace {

// The report with the figure in front of every " seconds" and the
// package's garbage-collection lines left out.
std::string masked_seconds(const std::string& report) {
    std::istringstream in(report);
    std::string masked;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Garbage collection #", 0) == 0) continue;
        const std::size_t seconds = line.find(" seconds");
        masked += (seconds == std::string::npos ? line : line.substr(seconds)) + "\n";
    }
    return masked;
}

std::string solved(const sat::parse_result& record, bool stop) {
    testing::internal::CaptureStdout();
    sat::solve_reach(record, "fixture.txt", stop, /*backtracking=*/true, /*on_disk=*/false);
    return masked_seconds(testing::internal::GetCapturedStdout());
}

// Every REACH file shipped as an example or golden fixture: the report
// with every part of the relation and of the final states a cluster of its
// own is the one of the monolithic sets, and the transition count taken
// from the parts is the monolithic relation's.
TEST_F(parts_test, every_shipped_reach_problem_reports_the_same_from_parts) {
    int problems = 0;
    for (const char* folder : {"examples", "tests/e2e/fixtures"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(KORVEL_SOURCE_DIR) + "/" + folder)) {
            if (entry.path().extension() != ".txt") continue;
            std::ifstream file(entry.path());
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (text.find(":logic REACH") == std::string::npos) continue;
            SCOPED_TRACE(entry.path().filename().string());
            restart_package();
            sat::parse_result record;
            std::istringstream input(text);
            try {
                sat::read_problem(input, "fixture.txt", sat::blank_skipper(';'), record);
                record.validate();
            } catch (const std::runtime_error&) {
                continue;
            }
            ++problems;
            const sat::counted_levels both(record.builder.variables0, record.builder.variables1);
            EXPECT_EQ(sat::transition_count_text(record.transition_parts, record.builder.variables0,
                                                 record.builder.variables1),
                      sat::model_counter(both).count_text(record.whole_transition_relation()));
            const int limit = sat::default_cluster_limit();
            for (bool stop : {false, true}) {
                const std::string whole = solved(record, stop);
                sat::set_default_cluster_limit(0);
                const std::string from_parts = solved(record, stop);
                sat::set_default_cluster_limit(limit);
                EXPECT_EQ(from_parts, whole);
            }
        }
    }
    EXPECT_GT(problems, 10);
}

} // namespace
