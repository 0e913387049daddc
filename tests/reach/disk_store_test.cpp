// Reached sets in frontier files: names, contents, backtracking from the
// files, resuming a stopped computation, and the package's file errors.

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bdd_fixture.h"
#include "formula/assignments.h"
#include "reach/disk_algorithm.h"
#include "reach/memory_algorithm.h"
#include "solver_probe.h"
#include "temp_directory.h"
#include "tiny_model.h"

namespace {

using disk_store_test = bdd_package_test;
using disk_solver = solver_probe<DiskAlgorithm>;

// BuDDy takes the file name as a non-const char*, so the name is copied into a local string whose
// buffer can be passed. Reading goes straight through the package, not the solver, which lets the
// tests judge a file's contents independently of the code that wrote it.
bdd load(const std::string& name) {
    std::string path = name;
    bdd set;
    bdd_fnload(path.data(), set);
    return set;
}

// Writes a set under an exact name, so a test can lay out frontier files by hand, with gaps if it
// needs them, before a solver looks at the directory.
void save(const std::string& name, const bdd& set) {
    std::string path = name;
    bdd_fnsave(path.data(), set);
}

// The states 0 to last of a chain, as its reached set after `last` iterations.
bdd first_states(const tiny_model& model, int last) {
    // The union grows from the empty set, so last = 0 gives just state 0 and last = 2 gives states
    // 0, 1 and 2. This matches a chain started at 0, where each iteration adds one state.
    bdd result = bddfalse;
    for (int i = 0; i <= last; ++i) result |= model.state(model.digits(i));
    return result;
}

// Files of this process may not grow past the limit: writes beyond it fail
// with EFBIG instead of raising SIGXFSZ.
void limit_file_size(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    // Lowering the hard limit too means an unprivileged process can't raise it again, and it
    // covers every file the process writes. Call this only inside the statement of a death test,
    // whose child process ends afterwards.
    limit.rlim_cur = limit.rlim_max = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// p_000.bdd ... p_NNN.bdd
std::set<std::string> frontier_names(const std::string& prefix, int last) {
    // A sorted set compares directly with the directory listing. Its order is the numeric order
    // only up to 999: "p_1000.bdd" sorts before "p_999.bdd", so don't count along with it beyond
    // that.
    std::set<std::string> names;
    for (int i = 0; i <= last; ++i) {
        std::ostringstream name;
        // Pads to at least three digits: 7 becomes 007, 42 becomes 042, and 1000 stays as it is.
        name << prefix << "_" << (i < 10 ? "00" : i < 100 ? "0" : "") << i << ".bdd";
        names.insert(name.str());
    }
    return names;
}

TEST_F(disk_store_test, file_names_pad_the_iteration_to_three_digits) {
    tiny_model model(1);
    std::ostringstream out;
    // Only the name function is called, so the sets are placeholders and the directory "dir" need
    // not exist.
    const DiskAlgorithm reach(bddtrue, bddfalse, bddfalse, model.variables0(), model.variables1(),
                              out, "dir/puzzle.txt");
    EXPECT_EQ(reach.frontier_file_name(0), "dir/puzzle.txt_000.bdd");
    EXPECT_EQ(reach.frontier_file_name(42), "dir/puzzle.txt_042.bdd");
    EXPECT_EQ(reach.frontier_file_name(999), "dir/puzzle.txt_999.bdd");
    EXPECT_EQ(reach.frontier_file_name(1234), "dir/puzzle.txt_1234.bdd");
}

TEST_F(disk_store_test, every_iteration_leaves_its_nested_reached_set_in_a_file) {
    temp_directory dir;
    tiny_model model(3);
    std::ostringstream out;
    // chain(6) links states 0 to 5 by five transitions, so the last growing iteration is 5 and the
    // run leaves six files, numbered 0 to 5.
    disk_solver reach(model.state("000"), model.chain(6), model.state(model.digits(5)),
                      model.variables0(), model.variables1(), out, dir.file("p.txt"));
    // Constructing the solver must not touch the disk; files appear only once it runs.
    EXPECT_TRUE(dir.names().empty());
    reach.run(false);
    ASSERT_EQ(reach.iteration, 5);
    // No temporary file is left beside them.
    EXPECT_EQ(dir.names(), frontier_names("p.txt", 5));
    int i = 0;
    // Six names sort in numeric order, so i keeps step with the file number.
    for (const std::string& name : frontier_names("p.txt", 5)) {
        EXPECT_EQ(load(dir.file(name)), first_states(model, i)) << name;
        // The same set is read back through the solver's own accessor, which has to agree with the
        // direct load above.
        EXPECT_EQ(reach.frontier(i), first_states(model, i));
        ++i;
    }
    const std::vector<bdd> path = reach.backtrack(model.state(model.digits(5)));
    // Five transitions join six states, both ends included.
    ASSERT_EQ(path.size(), 6u);
    EXPECT_TRUE(reach.check_solution(model.state("000"), model.state(model.digits(5)), path));
}

TEST_F(disk_store_test, a_start_that_is_final_leaves_one_file_with_the_initial_states) {
    temp_directory dir;
    tiny_model model(2);
    std::ostringstream out;
    DiskAlgorithm reach(model.states({"00", "11"}), model.chain(4), model.state("11"),
                        model.variables0(), model.variables1(), out, dir.file("p.txt"));
    // State 11 is both initial and final, so the run stops at iteration 0. The initial set must
    // still be saved, and in full, not just its final part.
    reach.run(true);
    EXPECT_EQ(dir.names(), std::set<std::string>{"p.txt_000.bdd"});
    EXPECT_EQ(load(dir.file("p.txt_000.bdd")), model.states({"00", "11"}));
}

TEST_F(disk_store_test, numbers_past_999_take_four_digits) {
    temp_directory dir;
    tiny_model model(10);
    std::ostringstream out;
    const bdd last = model.state(model.digits(1023));
    // Ten bits give 1024 states, and the chain visits them one per iteration, so the numbers run
    // from 0 to 1023 and cross the change from three digits to four.
    DiskAlgorithm reach(model.state(model.digits(0)), model.chain(1024), last,
                        model.variables0(), model.variables1(), out, dir.file("p"));
    reach.run(false);
    const std::set<std::string> names = dir.names();
    EXPECT_EQ(names.size(), 1024u);
    EXPECT_EQ(names.count("p_999.bdd"), 1u);
    EXPECT_EQ(names.count("p_1000.bdd"), 1u);
    EXPECT_EQ(names.count("p_1023.bdd"), 1u);
    EXPECT_EQ(load(dir.file("p_1000.bdd")), first_states(model, 1000));
    // Backtracking from state 1023 has to find the files on both sides of the change in name
    // width; path[1000] must then be state 1000.
    const std::vector<bdd> path = reach.backtrack(last);
    ASSERT_EQ(path.size(), 1024u);
    EXPECT_EQ(sat::assignment_string(path[1000], model.variables0()), model.digits(1000));
}

TEST_F(disk_store_test, a_new_run_overwrites_its_numbers_and_leaves_higher_ones) {
    temp_directory dir;
    tiny_model model(3);
    std::ostringstream out;
    DiskAlgorithm longer(model.state("000"), model.chain(8), bddfalse, model.variables0(),
                         model.variables1(), out, dir.file("p"));
    // Leaves p_000 to p_007, one file for each of the eight states reached in turn.
    longer.run(false);
    // A stale temporary file from an interrupted save is left alone: every
    // save writes a temporary file of its own.
    std::ofstream(dir.file("p_001.bdd.tmp-AbC123")) << "half a file";
    const bdd start = model.state(model.digits(5));
    DiskAlgorithm shorter(start, model.chain(8), bddfalse, model.variables0(), model.variables1(),
                          out, dir.file("p"));
    // Starting at state 5, this run reaches 6 and 7 and ends at iteration 2, so it replaces p_000
    // to p_002 while p_003 to p_007 stay from the longer run.
    shorter.run(false);
    std::set<std::string> expected = frontier_names("p", 7);
    expected.insert("p_001.bdd.tmp-AbC123");
    EXPECT_EQ(dir.names(), expected);
    EXPECT_EQ(load(dir.file("p_000.bdd")), start);
    // Digits are written lowest bit first: "101" is state 5 and "011" is state 6, so the file
    // holds states 5, 6 and 7.
    EXPECT_EQ(load(dir.file("p_002.bdd")), start | model.states({"101", "011"}) |
                                               model.state(model.digits(7)));
    // Still the longer run's set of all eight states, which the shorter run didn't reach far
    // enough to replace.
    EXPECT_EQ(load(dir.file("p_007.bdd")), first_states(model, 7));
}

TEST_F(disk_store_test, resume_restores_the_newest_file_before_the_first_gap) {
    temp_directory dir;
    tiny_model model(3);
    // Number 2 is missing. File 3 is a valid set, but resuming must stop at the gap and take file
    // 1, since backtracking needs an unbroken series of files.
    for (int i : {0, 1, 3}) save(dir.file("p_00" + std::to_string(i) + ".bdd"), first_states(model, i));
    std::ostringstream out;
    disk_solver reach(model.state("000"), model.chain(6), bddfalse, model.variables0(),
                      model.variables1(), out, dir.file("p"));
    testing::internal::CaptureStderr();
    reach.resume();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(reach.iteration, 1);
    EXPECT_EQ(reach.reached, first_states(model, 1));
}

TEST_F(disk_store_test, resume_without_files_says_so_and_changes_nothing) {
    temp_directory dir;
    tiny_model model(3);
    // With p_000 missing the gap comes right at the start, so p_001 doesn't count and the solver
    // must keep its initial state and iteration 0.
    save(dir.file("p_001.bdd"), first_states(model, 1));
    std::ostringstream out;
    disk_solver reach(model.state("000"), model.chain(6), bddfalse, model.variables0(),
                      model.variables1(), out, dir.file("p"));
    testing::internal::CaptureStderr();
    reach.resume();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "found nothing to resume!\n");
    EXPECT_EQ(reach.iteration, 0);
    EXPECT_EQ(reach.reached, model.state("000"));
    // The notice goes to standard error; the report stream stays empty.
    EXPECT_EQ(out.str(), "");
}

TEST_F(disk_store_test, a_resumed_run_continues_and_backtracks_through_older_files) {
    temp_directory dir;
    tiny_model model(3);
    const bdd final = model.state(model.digits(7));
    {
        std::ostringstream out;
        DiskAlgorithm stopped(model.state("000"), model.chain(8), model.state(model.digits(4)),
                              model.variables0(), model.variables1(), out, dir.file("p"));
        // Stops on reaching state 4 at iteration 4, leaving files 0 to 4 for the second solver,
        // which shares nothing with this one but the directory and the model.
        stopped.run(true);
        ASSERT_EQ(dir.names(), frontier_names("p", 4));
    }
    std::ostringstream out;
    disk_solver reach(model.state("000"), model.chain(8), final, model.variables0(),
                      model.variables1(), out, dir.file("p"));
    reach.resume();
    ASSERT_EQ(reach.iteration, 4);
    EXPECT_EQ(reach.run(false), final);
    EXPECT_EQ(reach.iteration, 7);
    // The report opens with the restored iteration 4, not with 0. The last column counts the
    // reached states: 5 after iteration 4, up to all 8 after iteration 7.
    EXPECT_EQ(out.str(),
              "    4               3                 5\n"
              "    5               2                 6\n"
              "    6               3                 7\n"
              "    7               0                 8\n");
    EXPECT_EQ(dir.names(), frontier_names("p", 7));
    // The sets of iterations 0 to 3 were computed by the stopped solver, so the path back to state
    // 0 depends on its files.
    const std::vector<bdd> path = reach.backtrack(final);
    ASSERT_EQ(path.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sat::assignment_string(path[i], model.variables0()), model.digits(i));
}

TEST_F(disk_store_test, reports_on_disk_match_the_memory_store) {
    temp_directory dir;
    tiny_model model(3);
    // The extra edge 0 -> 3 brings state 4 within two steps of state 0 instead of four, so a path
    // has to take the shortcut to be a shortest one.
    const bdd relation = model.chain(7, {{0, 3}});
    struct row {
        const char* what;
        bdd initial, final;
        bool stop;
    };
    // The last row starts at 4 and asks for 0, which a forward chain can't reach; both stores must
    // then agree on the empty hit and on what backtracking returns for it.
    const std::vector<row> rows = {
        {"shortcut", model.state("000"), model.state(model.digits(4)), false},
        {"stopped", model.state("000"), model.state(model.digits(4)), true},
        {"unreachable", model.state(model.digits(4)), model.state("000"), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::ostringstream in_memory, on_disk;
        MemoryAlgorithm memory(r.initial, relation, r.final, model.variables0(),
                               model.variables1(), in_memory);
        // Each row uses its own name as the prefix, so no run reads or overwrites another row's
        // files.
        DiskAlgorithm disk(r.initial, relation, r.final, model.variables0(), model.variables1(),
                           on_disk, dir.file(r.what));
        EXPECT_EQ(memory.run(r.stop), disk.run(r.stop));
        EXPECT_EQ(in_memory.str(), on_disk.str());
        EXPECT_EQ(memory.backtrack(r.final), disk.backtrack(r.final));
    }
}

using disk_store_death_test = disk_store_test;

TEST_F(disk_store_death_test, a_prefix_in_a_missing_directory_ends_the_run) {
    temp_directory dir;
    tiny_model model(2);
    // The statement runs in a child process, since the package error ends the process. Exit code 1
    // together with the message tells this ending from a crash.
    EXPECT_EXIT(
        {
            std::ostringstream out;
            DiskAlgorithm reach(model.state("00"), model.chain(4), bddfalse, model.variables0(),
                                model.variables1(), out, dir.file("missing/p.txt"));
            reach.run(false);
        },
        testing::ExitedWithCode(1), "BDD error: File operation failed");
}

TEST_F(disk_store_death_test, a_file_that_cannot_take_its_name_ends_the_run_without_leftovers) {
    temp_directory dir;
    tiny_model model(2);
    // A directory already holds the first file's name, so a finished temporary file can't be
    // renamed onto it.
    std::filesystem::create_directory(dir.file("p_000.bdd"));
    EXPECT_EXIT(
        {
            std::ostringstream out;
            DiskAlgorithm reach(model.state("00"), model.chain(4), bddfalse, model.variables0(),
                                model.variables1(), out, dir.file("p"));
            reach.run(false);
        },
        testing::ExitedWithCode(1), "BDD error: File operation failed");
    // The child worked in the same directory, so a temporary file it left behind would show up
    // here.
    EXPECT_EQ(dir.names(), std::set<std::string>{"p_000.bdd"});
}

TEST_F(disk_store_death_test, a_save_that_cannot_be_written_in_full_leaves_no_file) {
    temp_directory dir;
    tiny_model model(8);
    bdd odd = bddfalse;  // a set of a few hundred bytes on disk
    // Parity keeps the diagram from collapsing: it needs one node for the first variable and two
    // for each further one, 15 for eight variables, too much for the limit of 64 bytes set below.
    for (const auto& entry : model.variables0().by_index()) odd ^= bdd_ithvar(entry.first);
    EXPECT_EXIT(
        {
            // Room for the error message on the captured standard error,
            // not for the set.
            limit_file_size(64);
            std::ostringstream out;
            DiskAlgorithm reach(odd, bddfalse, bddfalse, model.variables0(), model.variables1(),
                                out, dir.file("p"));
            reach.run(false);
        },
        testing::ExitedWithCode(1), "BDD error: File operation failed");
    // Neither a cut-off temporary file nor a partial p_000.bdd may remain, as a later resume would
    // try to load the latter.
    EXPECT_TRUE(dir.names().empty());
}

TEST_F(disk_store_death_test, a_corrupt_frontier_file_ends_the_run) {
    temp_directory dir;
    tiny_model model(2);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // child starts. Unlike a missing file, which resume merely reports, an unreadable one must end
    // the process.
    std::ofstream(dir.file("p_000.bdd")) << "no bdd here\n";
    EXPECT_EXIT(
        {
            std::ostringstream out;
            DiskAlgorithm reach(model.state("00"), model.chain(4), bddfalse, model.variables0(),
                                model.variables1(), out, dir.file("p"));
            reach.resume();
        },
        testing::ExitedWithCode(1), "BDD error: Incorrect file format");
}

} // namespace
