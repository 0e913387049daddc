// Table rows reach a file or a pipe while a run goes on: the stream is
// flushed after a row once the flush interval has passed.

#include <sstream>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "reach/memory_algorithm.h"
#include "tiny_model.h"

namespace {

// Records what had been written each time the stream was flushed.
class flush_recorder : public std::stringbuf {
public:
    std::vector<std::string> flushed;

protected:
    int sync() override {
        flushed.push_back(str());
        return 0;
    }
};

using row_flush_test = bdd_package_test;

TEST_F(row_flush_test, with_no_interval_every_row_is_flushed_as_it_is_written) {
    tiny_model model(3);
    flush_recorder buffer;
    std::ostream out(&buffer);
    MemoryAlgorithm reach(model.state("000"), model.chain(4), model.state("110"), model.variables0(),
                          model.variables1(), out);
    reach.set_flush_interval(sat::periodic_flush::clock::duration::zero());
    reach.run(false);
    ASSERT_EQ(buffer.flushed.size(), 4u);  // rows 0 to 3
    EXPECT_EQ(buffer.flushed[0], "    0               3                 1\n");
    for (std::size_t row = 1; row < buffer.flushed.size(); ++row)
        EXPECT_EQ(buffer.flushed[row].size(), 40 * (row + 1)) << "row " << row;
}

TEST_F(row_flush_test, fast_rows_wait_for_the_interval) {
    tiny_model model(3);
    flush_recorder buffer;
    std::ostream out(&buffer);
    MemoryAlgorithm reach(model.state("000"), model.chain(8), model.state("111"), model.variables0(),
                          model.variables1(), out);
    reach.set_flush_interval(std::chrono::hours(1));
    reach.run(false);
    EXPECT_TRUE(buffer.flushed.empty());
    EXPECT_EQ(buffer.str().size(), 40u * 8);
}

} // namespace
