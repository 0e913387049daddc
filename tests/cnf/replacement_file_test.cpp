// The output file appears only on commit; otherwise the folder is left as
// it was, an earlier file of the same name included.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cnf/replacement_file.h"

namespace fs = std::filesystem;

namespace {

// Exercises korvel::cnf::replacement_file on a real file system. Each test gets a fresh folder, so
// listing it shows whatever the object left behind, stray temporary files included. Tests write
// through stream() and mostly keep the object in an inner block, so that its destructor has run
// before the folder is checked.
class ReplacementFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-cnf-test-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, hence the mutable string. A failure here keeps
        // the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    static std::string contents(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the caller goes on.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path folder;
};

TEST_F(ReplacementFile, AppearsOnCommitWithTheUsualMode) {
    const fs::path target = folder / "out.txt";
    // The mask belongs to the whole process and decides the mode of new files: 0666 without the
    // bits of 022 gives the 0644 expected below, whatever mask the tests were started with.
    const mode_t old_mask = umask(022);
    {
        korvel::cnf::replacement_file file(target.string());
        std::fputs("problem\n", file.stream());
        EXPECT_EQ(entries().count("out.txt"), 0u) << "visible before commit";
        file.commit();
    }
    umask(old_mask);
    EXPECT_EQ(entries(), std::set<std::string>{"out.txt"});
    EXPECT_EQ(contents(target), "problem\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
}

TEST_F(ReplacementFile, ReplacesAnEarlierFileOnCommit) {
    const fs::path target = folder / "out.txt";
    write(target, "old\n");
    {
        korvel::cnf::replacement_file file(target.string());
        std::fputs("new\n", file.stream());
        file.commit();
    }
    EXPECT_EQ(contents(target), "new\n");
    // One entry means that no temporary file stayed beside the target.
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(ReplacementFile, LeavesTheFolderAsItWasWithoutCommit) {
    const fs::path target = folder / "out.txt";
    {
        korvel::cnf::replacement_file file(target.string());
        std::fputs("partial", file.stream());
    }
    EXPECT_TRUE(entries().empty());

    write(target, "old\n");
    {
        korvel::cnf::replacement_file file(target.string());
        std::fputs("partial", file.stream());
    }
    EXPECT_EQ(entries(), std::set<std::string>{"out.txt"});
    EXPECT_EQ(contents(target), "old\n");
}

TEST_F(ReplacementFile, FailuresNameTheTargetAndLeaveNothing) {
    const std::string missing_folder = (folder / "missing" / "out.txt").string();
    try {
        korvel::cnf::replacement_file file(missing_folder);
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot create a temporary file for " + missing_folder + ": No such file or directory");
    }

    // A folder in the way of the target: the rename fails.
    fs::create_directory(folder / "taken");
    // This object lives to the end of the test, so the last check shows that the failing commit
    // itself removed the temporary file, before any destructor ran.
    korvel::cnf::replacement_file file((folder / "taken").string());
    EXPECT_THROW(file.commit(), std::runtime_error);
    EXPECT_EQ(entries(), std::set<std::string>{"taken"});
}

} // namespace
