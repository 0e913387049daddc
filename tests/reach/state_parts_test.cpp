// A state set kept as the conjunction of parts answers as the whole set:
// one cluster, one cluster per part under a zero node limit, or a mix.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "bdd_fixture.h"
#include "reach/relation_clusters.h"
#include "reach/state_parts.h"
#include "tiny_model.h"

namespace {

using state_parts_test = bdd_package_test;

TEST_F(state_parts_test, meets_sets_as_the_whole_set_does) {
    tiny_model model(3);
    const bdd a = bdd_ithvar(0), b = bdd_ithvar(2), c = bdd_ithvar(4);
    // Among them a gate definition with the property that reads it, as a
    // converter writes the final states of a circuit.
    const std::vector<std::vector<bdd>> rows = {
        {a, b | c},
        {bdd_biimp(c, a & b), a},
        {b, a, !a},
        {b, bddtrue},
        {},
    };
    const int limit = sat::default_cluster_limit();
    for (const std::vector<bdd>& parts : rows) {
        bdd whole = bddtrue;
        for (const bdd& part : parts) whole &= part;
        // 2 keeps the gate definition apart from the clustered rest.
        for (int node_limit : {0, 2, 1000}) {
            SCOPED_TRACE(node_limit);
            sat::set_default_cluster_limit(node_limit);
            const sat::state_parts final_states(parts);
            sat::set_default_cluster_limit(limit);
            if (node_limit != 2) {
                const std::size_t apart = std::max<std::size_t>(parts.size(), 1);
                EXPECT_EQ(final_states.clusters().size(), node_limit == 0 ? apart : 1u);
            }
            EXPECT_EQ(final_states.whole(), whole);
            // Every set of the eight states: bit k of the number says
            // whether state k belongs to it.
            for (int set_number = 0; set_number < 256; ++set_number) {
                bdd set = bddfalse;
                for (int s = 0; s < 8; ++s)
                    if (set_number >> s & 1) set |= model.state(model.digits(s));
                EXPECT_EQ(final_states.meet(set), set & whole);
                EXPECT_EQ(final_states.met_by(set), (set & whole) != bddfalse);
            }
        }
    }
}

} // namespace
