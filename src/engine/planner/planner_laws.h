#pragma once
// The planner's arithmetic of one target gene and of clutches, inside the
// planner only. Every weight a baby gets from its parents is read from the
// gene's model (TGeneModel) once per target gene and kept here as whole
// numbers over the model's gamete scale squared: the exact chances divide
// them once, the screen converts them to doubles, so both reckon through
// the same Mendel as the odds and the family chances.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/family/collection.h"
#include "engine/genetics/gene_model.h"
#include "engine/odds/odds.h"

namespace clutchcast::planning {

inline constexpr int kCopies = kGenotypeCount;  // genotypes per gene
inline constexpr std::size_t kCells = static_cast<std::size_t>(kCopies) * kCopies;

// Bounds are doubles of exact values; a little slack keeps rounding from
// dropping a candidate that ties.
inline constexpr double kSlack = 1e-9;

// The animals the planner pairs: active ones and holdbacks.
[[nodiscard]] inline bool Kept(const TAnimal& animal)
{
    return animal.Status == TStatus::Active || animal.Status == TStatus::Holdback;
}

// One gene of the target, with what its model says of a baby of any two
// parents' genotypes.
struct TTargetGene {
    int Gene = -1;
    bool Show = false;  // must show; otherwise must carry
    const TGeneModel* Model = nullptr;
    int Scale = 1;  // the weights below are out of this (gamete scale squared)
    // [dam * kCopies + sire]: a baby meets the target gene.
    std::array<int, kCells> Meets{};
    // [shows][dam * kCopies + sire]: a baby shows the gene (or not).
    std::array<std::array<int, kCells>, 2> Looks{};
    // [(dam * kCopies + sire) * kCopies + child].
    std::array<int, kCells * kCopies> Transmission{};
    // [genotype]: shows the gene; its share of non-normal alleles passed on
    // (the chance a gamete carries the gene).
    std::array<bool, kCopies> Shows{};
    std::array<double, kCopies> Share{};
    int Carrier = 0;  // the genotype a proven het has
    int Showing = 0;  // the genotype of an animal that shows the gene

    [[nodiscard]] int Mendel(int dam, int sire, int child) const
    {
        return Transmission.at((static_cast<std::size_t>(dam) * kCopies + static_cast<std::size_t>(sire)) * kCopies +
                               static_cast<std::size_t>(child));
    }
    [[nodiscard]] int MeetsWeight(int dam, int sire) const
    {
        return Meets.at(static_cast<std::size_t>(dam) * kCopies + static_cast<std::size_t>(sire));
    }
    [[nodiscard]] double MeetsChance(int dam, int sire) const
    {
        return MeetsWeight(dam, sire) / static_cast<double>(Scale);
    }
    [[nodiscard]] int LookWeight(int dam, int sire, bool shows) const
    {
        return Looks.at(shows ? 1 : 0).at(static_cast<std::size_t>(dam) * kCopies + static_cast<std::size_t>(sire));
    }
};

// The target gene's numbers from ModelOfGene(gene).
[[nodiscard]] TTargetGene TargetGeneOf(int gene, bool show);

// Two babies of dam x sire of the given genotypes, of the given looks for
// one gene: out of Scale^3 how often they are born so (Both), and how often
// so and their baby meets the target gene (Meets).
struct TSiblingCell {
    int Meets = 0;
    int Both = 0;
};
[[nodiscard]] TSiblingCell SiblingCell(const TTargetGene& gene, int d, int s, bool maleShows, bool femaleShows);
// A holdback of dam x sire of the given look, with a partner of genotype c:
// out of Scale^2 how often it is born so (Both), and so and their baby
// meets the target gene (Meets).
[[nodiscard]] TSiblingCell PartnerCell(const TTargetGene& gene, int d, int s, int c, bool shows);

// A law for the clutch reckoning from weights over the parents' genotypes
// and a factor per cell; equal factors merged, so a gene has at most a few
// points.
[[nodiscard]] TClutchLaw LawOf(const std::array<double, kCells>& weights, const std::array<double, kCells>& factors);
// A law from points whose weights need not add up to 1: equal factors
// merged, the weights brought to a sum of 1.
[[nodiscard]] TClutchLaw NormalisedLaw(const std::vector<TClutchPoint>& points);
// The most a clutch chance can be for a per-egg chance: 1 - (1 - p)^N is
// concave in p, so averaging over the parents' genotypes never raises it.
[[nodiscard]] double ClutchBound(double perEgg, int clutch);

// One gene's point for two kinds of baby at once: its weight and the factor
// it puts on each kind's per-egg chance.
struct TTwoKindsPoint {
    double Weight = 0;
    double First = 0;
    double Second = 0;
};
// The chance that one clutch holds at least one male of one look and at least
// one female of another, averaged over the parents' genotypes (per gene a law
// of points, the genes independent). Given the genotypes a baby is of the
// first kind with p, of the second with q, never both (the sexes differ), so
// by inclusion and exclusion 1 - (1 - p)^N - (1 - q)^N + (1 - p - q)^N.
[[nodiscard]] double BothInClutch(const std::vector<std::vector<TTwoKindsPoint>>& genes, int clutch);

}  // namespace clutchcast::planning
