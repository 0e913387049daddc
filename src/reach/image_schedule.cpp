/*
 * Orders clusters by bookkeeping on variable numbers alone, without touching a BDD. make_schedule
 * sets up counts per variable once; each round then scores the clusters not yet taken against
 * these counts, takes the best and updates the counts, so that the next round's scores see what is
 * left. Each round scans the remaining supports again, so the work grows with the square of the
 * number of clusters.
 */
#include "reach/image_schedule.h"

#include <algorithm>
#include <ostream>

namespace sat {

// Letting variables go counts most; a cluster that holds many of the
// variables still alive is worth taking early, since waiting keeps them
// alive; bringing in next-state variables early carries them through
// every later product.
const schedule_weights default_schedule_weights{2.0, 1.0, 1.0};

image_schedule make_schedule(const std::vector<std::vector<int>>& supports,
                             const std::vector<int>& quantified, const schedule_weights& weights) {
    // back() is the highest number only because each list is ascending. With nothing listed at
    // all, highest stays -1 and the tables get size 0.
    int highest = quantified.empty() ? -1 : quantified.back();
    for (const auto& support : supports)
        if (!support.empty()) highest = std::max(highest, support.back());
    const std::size_t size = static_cast<std::size_t>(highest + 1);

    std::vector<char> is_quantified(size, 0);
    for (int v : quantified) is_quantified[static_cast<std::size_t>(v)] = 1;
    // How many clusters left mention each variable, and which kept
    // variables the product holds already.
    std::vector<int> mentions(size, 0);
    for (const auto& support : supports)
        for (int v : support) ++mentions[static_cast<std::size_t>(v)];
    std::vector<char> brought_in(size, 0);
    int alive = 0, not_brought_in = 0;
    for (std::size_t v = 0; v < size; ++v) {
        if (is_quantified[v] && mentions[v] > 0) ++alive;
        if (!is_quantified[v] && mentions[v] > 0) ++not_brought_in;
    }

    image_schedule schedule;
    std::vector<char> taken(supports.size(), 0);
    // Variables of Q in no cluster go with the first step.
    std::vector<int> unmentioned;
    for (int v : quantified)
        if (mentions[static_cast<std::size_t>(v)] == 0) unmentioned.push_back(v);

    for (std::size_t step = 0; step < supports.size(); ++step) {
        std::size_t best = supports.size();
        double best_score = 0;
        for (std::size_t i = 0; i < supports.size(); ++i) {
            if (taken[i]) continue;
            int w = 0, v = 0, x = 0;
            for (int var : supports[i]) {
                const std::size_t u = static_cast<std::size_t>(var);
                if (is_quantified[u]) {
                    ++w;
                    // The count still includes this cluster, so 1 means that no other cluster left
                    // needs the variable.
                    if (mentions[u] == 1) ++v;
                } else if (!brought_in[u]) {
                    ++x;
                }
            }
            double score = 0;
            // Multiplying by the double weight first keeps the divisions from being integer ones,
            // and the tests keep out zero divisors. With the default weights, w = 2, v = 1, x = 1,
            // alive = 4 and not_brought_in = 2 score 2*1/2 + 1*2/4 - 1*1/2 = 1.0.
            if (w > 0) score += weights.quantified_weight * v / w;
            if (alive > 0) score += weights.support_weight * w / alive;
            if (not_brought_in > 0) score -= weights.introduced_weight * x / not_brought_in;
            // An index of supports.size() means none chosen yet, so the first candidate is
            // accepted even with a negative score.
            if (best == supports.size() || score > best_score) {
                best = i;
                best_score = score;
            }
        }
        taken[best] = 1;
        schedule_step chosen{static_cast<int>(best), {}};
        if (step == 0) chosen.quantified = unmentioned;
        for (int var : supports[best]) {
            const std::size_t u = static_cast<std::size_t>(var);
            --mentions[u];
            if (is_quantified[u]) {
                if (mentions[u] == 0) {
                    chosen.quantified.push_back(var);
                    --alive;
                }
            } else if (!brought_in[u]) {
                brought_in[u] = 1;
                --not_brought_in;
            }
        }
        // In the first step the unmentioned variables stand in front, so the joined list needs
        // sorting.
        std::sort(chosen.quantified.begin(), chosen.quantified.end());
        schedule.push_back(std::move(chosen));
    }
    return schedule;
}

std::ostream& operator<<(std::ostream& out, const image_schedule& schedule) {
    for (const schedule_step& step : schedule) {
        out << 'C' << step.cluster << ": quantify";
        for (int v : step.quantified) out << ' ' << v;
        out << '\n';
    }
    return out;
}

} // namespace sat
