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

#include "format/output_file.h"

namespace fs = std::filesystem;

namespace {

using korvel::format::output_file;

// Checks on a real file system that output_file publishes its text on commit and otherwise leaves
// no trace. Each test works in its own new folder, so the list of entries reveals leftovers under
// whatever name. Text goes in through the C handle from file() or the C++ stream from stream(),
// and a failed commit is also examined through the step and temporary path its exception carries.
class output_file_test : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "korvel-format-test-XXXXXX").string();
        // The template must end in six X's, which mkdtemp replaces within the string; the path is
        // therefore copied to folder only afterwards.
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
        // Stream buffer iterators skip no white space, so line feeds count in the comparisons. A
        // file that cannot be opened reads as empty text.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    fs::path folder;
};

TEST_F(output_file_test, appears_on_commit_with_the_usual_mode) {
    const fs::path target = folder / "out.txt";
    // Fixes the permission bits that new files lose, so that 0644 is expected under any user's
    // mask; the old mask is put back once the file is committed.
    const mode_t old_mask = umask(022);
    {
        output_file file(target.string());
        std::fputs("problem\n", file.file());
        // Asks only for the target's name, since a temporary file may be in the folder at this
        // point.
        EXPECT_EQ(entries().count("out.txt"), 0u) << "visible before commit";
        file.commit();
    }
    umask(old_mask);
    EXPECT_EQ(entries(), std::set<std::string>{"out.txt"});
    EXPECT_EQ(contents(target), "problem\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0644));
}

TEST_F(output_file_test, replaces_an_earlier_file_on_commit) {
    const fs::path target = folder / "out.txt";
    write(target, "old\n");
    {
        output_file file(target.string());
        std::fputs("new\n", file.file());
        file.commit();
    }
    EXPECT_EQ(contents(target), "new\n");
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(output_file_test, leaves_the_folder_as_it_was_without_commit) {
    const fs::path target = folder / "out.txt";
    {
        output_file file(target.string());
        std::fputs("partial", file.file());
    }
    EXPECT_TRUE(entries().empty());

    // Second half: the same abandoned write, now with an earlier file that must keep its text.
    write(target, "old\n");
    {
        output_file file(target.string());
        std::fputs("partial", file.file());
    }
    EXPECT_EQ(entries(), std::set<std::string>{"out.txt"});
    EXPECT_EQ(contents(target), "old\n");
}

TEST_F(output_file_test, failures_name_the_target_and_leave_nothing) {
    const std::string missing_folder = (folder / "missing" / "out.txt").string();
    try {
        output_file file(missing_folder);
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot create a temporary file for " + missing_folder + ": No such file or directory");
    }

    // A folder in the way of the target: the rename fails.
    fs::create_directory(folder / "taken");
    output_file file((folder / "taken").string());
    // Taken before commit, to be compared with the path that the exception reports.
    const std::string temporary = file.temporary();
    try {
        file.commit();
        ADD_FAILURE() << "no error for a folder in the way";
    } catch (const output_file::failure& error) {
        // The step tells a failed rename from an earlier failure: the text had been written, and
        // only the folder named "taken" stopped the last move.
        EXPECT_EQ(error.where, output_file::step::rename);
        EXPECT_EQ(error.temporary, temporary);
        EXPECT_EQ(std::string(error.what()), "cannot write " + (folder / "taken").string() + ": Is a directory");
    }
    // The object is still alive here, so the temporary file was removed by the failing commit and
    // not by the destructor.
    EXPECT_EQ(entries(), std::set<std::string>{"taken"});
}

// Text through the C++ stream, longer than the stream's block, arrives whole.
TEST_F(output_file_test, the_stream_writes_all_its_text) {
    const fs::path target = folder / "out.txt";
    std::string text;
    // Makes 208,890 characters: 20,000 times "line ", a line feed and a number of one to five
    // digits.
    for (int line = 0; line < 20000; ++line) text += "line " + std::to_string(line) + '\n';
    {
        output_file file(target.string());
        // Goes in as 209 pieces; substr shortens the last one to the 890 characters left.
        for (std::size_t at = 0; at < text.size(); at += 1000) file.stream() << text.substr(at, 1000);
        // A single character at the very end may still sit in the stream's buffer when commit is
        // called, so the comparison fails if commit does not flush it.
        file.stream() << '!';
        file.commit();
    }
    EXPECT_EQ(contents(target), text + "!");
}

} // namespace
