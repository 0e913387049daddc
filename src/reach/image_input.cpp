/*
 * Picks the next image's start, the whole reached set or only the added states, from the last
 * image's time and a comparison of node counts.
 */
#include "reach/image_input.h"

#include <algorithm>

namespace sat {

namespace {
image_input::clock::duration slow_image_default = image_input::default_slow_image;
} // namespace

image_input::image_input() : slow_image_(slow_image_default) {}

void image_input::set_default_slow_image(clock::duration time) { slow_image_default = time; }

bdd image_input::choose(const bdd& reached, const bdd& previous) {
    if (previous == bddfalse || (!added_were_smaller_ && last_image_ < slow_image_)) return reached;
    if (iterations_to_skip_ > 0) {
        --iterations_to_skip_;
        return reached;
    }
    bdd added = bdd_apply(reached, previous, bddop_diff);
    if (10.0 * bdd_nodecount(added) < 9.0 * bdd_nodecount(reached)) {
        pause_ = 1;
        added_were_smaller_ = true;
        return added;
    }
    added_were_smaller_ = false;
    // Looks that fail in a row skip 1, 2, 4 and so on up to 32 iterations; one that succeeds sets
    // the pause back to 1.
    iterations_to_skip_ = pause_;
    pause_ = std::min(2 * pause_, longest_pause);
    return reached;
}

void image_input::reset() {
    last_image_ = {};
    added_were_smaller_ = false;
    iterations_to_skip_ = 0;
    pause_ = 1;
}

} // namespace sat
