#pragma once
// Realistic breeding programs for tests and benchmarks: bought-in founders
// with "het", "66% het", "50% het" claims and some visuals, then seasons of
// pairings, mostly within lines (back to a parent, siblings, half-siblings,
// cousins) and some outcrosses, each with a clutch of which some babies are
// kept as named animals and a few more only counted by look. The records
// speak in the built-in catalogue and breed the window's nine genes, Ultra
// and the dominant Tessera; the true genotypes are simulated through the
// catalogue's loci (founders' drawn to fit their claims; Motley over Stripe,
// Amel with Ultra an Ultramel), so the records never clash in the
// collection's reckoning.

#include <cstdint>
#include <vector>

#include "engine/family/collection.h"

namespace clutchcast {

struct TBreedingOptions {
    int Seasons = 12;
    int FirstYear = 2014;
    int Founders = 20;
    int MinPairings = 10;  // per season, as far as the breeders allow
    int MaxPairings = 15;
    int MinNamed = 4;  // babies of a clutch kept as named animals
    int MaxNamed = 9;
    int MaxCounted = 4;      // babies of a clutch only counted by look
    int InLinePercent = 75;  // pairings of relatives, when one is at hand
};

// About 1,000 named animals and 150 clutches.
[[nodiscard]] TBreedingOptions LargeProgram();
// About 150 named animals and 25 clutches.
[[nodiscard]] TBreedingOptions SmallProgram();

// The same seed and options give the same collection. Animals have unique
// names and ids from 1, sexes and hatching years; parents come before their
// offspring.
[[nodiscard]] TCollection MakeBreedingProgram(std::uint32_t seed, const TBreedingOptions& options = LargeProgram());

// A program per seed side by side (a seed may repeat): unrelated families,
// each animal's name followed by " L" and its program's place, from 1.
[[nodiscard]] TCollection MakeSeveralPrograms(const std::vector<std::uint32_t>& seeds,
                                              const TBreedingOptions& options = LargeProgram());

}  // namespace clutchcast
