#pragma once
// How --check shares its time limit among its engines: every such number
// in one place, each with its reason. Shares are of the limit, or of the
// time left when an engine starts; conflicts are per second of the limit,
// so that a file and a limit always give the engines bounded by them the
// same work.

#include <cstdint>

namespace korvel::aiger::schedule {

// Without a limit the engines before the last take the shares of this
// one, and the last runs until it answers.
inline constexpr double nominal_limit = 60;

// The bounded search's first run: 12,000 conflicts at 10 s reached every
// counterexample of the real circuits that bmc3 finds within 10 s, at most
// 1.7 s on the largest. Its seconds are capped as well, a backstop only.
inline constexpr std::uint64_t search_conflicts_per_second = 1200;
inline constexpr double search_share = 0.25;
// Its work in unrolled signals (bounded_search.h): about 15 million a
// second on the real circuits, so a tenth of the limit at 1.5 million a
// second of it; a circuit of 1,000 signals a frame reaches depth 170 at
// 10 s (where bugs 127 steps deep are known).
inline constexpr std::uint64_t search_work_per_second = 1500000;

// k-induction's step: each proof on the real circuits took under 700
// conflicts and 0.1 s (pdtvispeterson's, 8,000 at depth 24, IC3 finds
// sooner); deeper steps than this prove little that IC3 does not.
inline constexpr std::uint64_t induction_conflicts_per_second = 300;
inline constexpr double induction_share = 0.1;
inline constexpr std::uint32_t induction_depth = 40;

// IC3's first run, before korvel's engines, of the time left then: most
// proofs that IC3 finds at all it finds in a fraction of a second.
inline constexpr double first_ic3_share = 0.2;

// The proofs that choose an abstraction's latches: conflicts per second
// of the limit, each proof half of what is left. Shallow proofs need
// few, and a proof that runs out gives no abstraction worth korvel's time.
inline constexpr std::uint64_t proof_conflicts_per_second = 400;

// korvel's share of the limit: all its runs, on abstractions and on the
// circuit, and the rehearsals that order their problems. A run on an
// abstraction takes a third of what is left of it; the rehearsal at most
// half of the run it prepares.
inline constexpr double korvel_share = 0.45;
// ... where the cone keeps at most this many latches. korvel decided no
// real circuit with more in the time (the largest had 34), nor did ABC's
// BDD engines a safe one (their answers past 64 latches were bugs, which
// the bounded search finds first), while IC3 proves them and needs the
// time: eijkbs3330's proof takes IC3 6 to 8 s of the 10. korvel's share
// is then 3% of the limit, which at 10 s is below the least run below:
// it runs with longer limits only.
inline constexpr std::uint32_t korvel_latches = 64;
inline constexpr double korvel_share_of_large = 0.03;
// An abstraction that keeps more latches than that, or more than this
// part of the cone, is not worth korvel's run.
inline constexpr double abstraction_part = 0.75;
inline constexpr double abstraction_run_share = 1.0 / 3;
inline constexpr std::uint32_t abstraction_rounds = 8;
// The depth whose refutation gives the first abstraction: shallow proofs
// are cheap, keep few latches, and refinement adds what deeper paths need.
inline constexpr std::uint32_t first_abstraction_depth = 8;

// The rehearsal's work is counted at the rate the rehearsals kept to on
// the largest real circuits: 30 million units in 5 s.
inline constexpr double rehearsal_work_per_second = 6000000;
// The least share for which korvel runs at all: writing a problem of a
// few thousand gates and rehearsing its order took up to 0.8 s of it on
// the real circuits.
inline constexpr double least_korvel_run = 0.5;

// korvel's fixpoint over the abstraction's latches, for IC3's invariants:
// its work in the package's units, and how many clauses IC3 is given.
inline constexpr long invariant_work = 20000000;
inline constexpr std::size_t invariant_clauses = 2000;

} // namespace korvel::aiger::schedule
