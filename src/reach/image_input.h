#pragma once
// The set the next image starts from.
//
// The image of any set between the states the last iteration added and the
// whole reached set, joined with the reached set, is the next reached set:
// the states added earlier had their successors added already. The whole
// set is often the cheaper start: consecutive reached sets share most of
// their nodes, so much of an image is found in the operation caches. But
// where the reached set's diagram has grown much larger than that of the
// states added last, as in puzzles whose later layers shrink, the image of
// the new states alone is several times faster.
//
// Telling which costs a difference and two node counts, which is a lot next
// to a fast image of a set the caches know. So the new states are looked at
// only while images are slow or the last look chose them, and a look that
// finds them no smaller than nine tenths of the reached set's nodes is
// followed by more and more iterations that do not look.

#include <chrono>

#include <bdd.h>

namespace sat {

class image_input {
public:
    using clock = std::chrono::steady_clock;
    static constexpr clock::duration default_slow_image = std::chrono::milliseconds(100);

    image_input();

    // reached is the reached set after an iteration that started from
    // previous (bddfalse when unknown); returns reached itself or the
    // states that were added.
    bdd choose(const bdd& reached, const bdd& previous);
    // How long the image of the last chosen set took.
    void image_took(clock::duration time) { last_image_ = time; }
    // Images that take at least this long make the new states worth a look.
    void set_slow_image(clock::duration time) { slow_image_ = time; }
    // The same for every object made after the call; zero makes solvers
    // look at every iteration, which tests use to check that the added
    // states' images reach the same sets.
    static void set_default_slow_image(clock::duration time);
    // Forgets what the last iterations have shown.
    void reset();

private:
    static constexpr int longest_pause = 32;

    clock::duration slow_image_;
    clock::duration last_image_{};
    int iterations_to_skip_ = 0;
    int pause_ = 1;
    // The last look chose the added states: keep looking, however fast
    // their images are, since the whole set's would not be.
    bool added_were_smaller_ = false;
};

} // namespace sat
