#include "reach/product_steps.h"

namespace sat {

bdd take_product(const bdd& start, const std::vector<product_step>& steps) {
    bdd product = start;
    for (const product_step& step : steps) {
        if (product == bddfalse) break;
        // The package takes no empty set of variables to quantify.
        product = step.cube == bddtrue ? product & step.cluster
                                       : bdd_appex(product, step.cluster, bddop_and, step.cube);
    }
    return product;
}

} // namespace sat
