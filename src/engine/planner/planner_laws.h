#pragma once
// The planner's arithmetic of one target gene and of clutches, inside the
// planner only. Every weight a baby gets from its parents is read from the
// gene's model (TGeneModel, of any number of genotypes) once per target gene
// and kept here as whole numbers over the model's gamete scale squared: the
// exact chances divide them once, the screen converts them to doubles, so
// both reckon through the same Mendel as the odds and the family chances.
// What a baby must be is a set of genotypes the target gives, not the
// model's own idea of showing, so a locus of several alleles is one more
// target, not new reckoning.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/family/collection.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/gene_model.h"
#include "engine/genetics/locus_model.h"
#include "engine/odds/odds.h"
#include "engine/planner/pairing_planner.h"

namespace clutchcast::planning {

// Bounds are doubles of exact values; a little slack keeps rounding from
// dropping a candidate that ties.
inline constexpr double kSlack = 1e-9;

// The animals the planner pairs: active ones and holdbacks.
[[nodiscard]] inline bool Kept(const TAnimal& animal)
{
    return animal.Status == TStatus::Active || animal.Status == TStatus::Holdback;
}

// Of two babies, or a holdback and its partner: how often they are as
// asked (Both), and so and their baby meets the target gene (Meets).
struct TSiblingCell {
    int Meets = 0;
    int Both = 0;
};

// A baby's genotype that a cell can give, of one look: its weight out of
// Scale and its share.
struct TLookTerm {
    int Weight = 0;
    double Share = 0;
};

// A set of genotypes of one target gene: bit g for genotype g, so a target
// gene has at most 32 (a locus of six mutant alleles has 28).
using TGenotypeBits = std::uint32_t;
inline constexpr int kMaxTargetGenotypes = 32;

// One gene of the target, with what its model says of a baby of any two
// parents' genotypes. Cells are (dam, sire) pairs of genotypes, dam major.
// A holdback is kept by its look, so per target gene its genotypes fall into
// looks 0 to LookCount - 1 (0 the normal one), and every chance given a
// holdback's look is given that one look.
struct TTargetGene {
    int Gene = -1;
    bool Show = false;  // must show; otherwise must carry
    const TGeneModel* Model = nullptr;
    int Genotypes = 0;
    int Scale = 1;  // the weights below are out of this (gamete scale squared)
    // The child genotypes that meet the target, and those whose look alone
    // says they meet it (every genotype of that look meets).
    TGenotypeBits MeetsSet = 0;
    TGenotypeBits ShownSet = 0;
    // [genotype]: its look; [look]: the catalogue's number of it (kNoLook
    // for the normal look, or where the model has no catalogue), and
    // whether every genotype of it meets the target.
    int LookCount = 0;
    std::vector<int> LookOf;
    std::vector<int> LookNumbers;
    std::vector<bool> LookMeets;
    // Whether a baby that meets the target has an allele it needs from each
    // parent (a recessive look), or from one at least (a carried allele, a
    // dominant look): the bounds' form.
    bool FromBoth = false;
    // [cell]: a baby meets the target gene.
    std::vector<int> Meets;
    // [look][cell]: a baby is of that look.
    std::vector<std::vector<int>> Looks;
    // [cell * Genotypes + child].
    std::vector<int> Transmission;
    // [genotype]: the chance that it passes an allele the target needs (for
    // a simple gene its copies / 2): the bounds' share.
    std::vector<double> Share;
    int Carrier = 0;  // the genotype a proven het has
    int Showing = 0;  // the genotype of an animal that shows the gene
    // SiblingCell and PartnerCell of every cell and look, worked out once as
    // the plans ask them for every pair: [(cell * L + male) * L + female] and
    // [(cell * Genotypes + partner) * L + look], L = LookCount.
    std::vector<TSiblingCell> Siblings;
    std::vector<TSiblingCell> Partners;
    // Per cell and look the genotypes of that look a baby can have, in
    // order: LookTerms from LookTermStart[cell * L + look] to the next.
    std::vector<TLookTerm> LookTerms;
    std::vector<std::size_t> LookTermStart;

    [[nodiscard]] std::size_t Cells() const
    {
        return static_cast<std::size_t>(Genotypes) * static_cast<std::size_t>(Genotypes);
    }
    [[nodiscard]] std::size_t Cell(int dam, int sire) const
    {
        return (static_cast<std::size_t>(dam) * static_cast<std::size_t>(Genotypes)) + static_cast<std::size_t>(sire);
    }
    [[nodiscard]] bool Shown(int genotype) const { return ((ShownSet >> static_cast<unsigned>(genotype)) & 1U) != 0U; }
    [[nodiscard]] int LookOfGenotype(int genotype) const { return LookOf[static_cast<std::size_t>(genotype)]; }
    [[nodiscard]] int Mendel(int dam, int sire, int child) const
    {
        return Transmission.at((Cell(dam, sire) * static_cast<std::size_t>(Genotypes)) +
                               static_cast<std::size_t>(child));
    }
    [[nodiscard]] int MeetsWeight(int dam, int sire) const { return Meets.at(Cell(dam, sire)); }
    [[nodiscard]] double MeetsChance(int dam, int sire) const
    {
        return MeetsWeight(dam, sire) / static_cast<double>(Scale);
    }
    [[nodiscard]] int LookWeight(int dam, int sire, int look) const
    {
        return Looks.at(static_cast<std::size_t>(look)).at(Cell(dam, sire));
    }
    [[nodiscard]] const TSiblingCell& SiblingsAt(std::size_t cell, int maleLook, int femaleLook) const
    {
        const auto looks = static_cast<std::size_t>(LookCount);
        return Siblings[(((cell * looks) + static_cast<std::size_t>(maleLook)) * looks) +
                        static_cast<std::size_t>(femaleLook)];
    }
    [[nodiscard]] std::span<const TLookTerm> LookTermsAt(std::size_t cell, int look) const
    {
        const std::size_t at = (cell * static_cast<std::size_t>(LookCount)) + static_cast<std::size_t>(look);
        return std::span<const TLookTerm>(LookTerms).subspan(LookTermStart[at],
                                                             LookTermStart[at + 1] - LookTermStart[at]);
    }
    // trio: (cell * Genotypes + partner).
    [[nodiscard]] const TSiblingCell& PartnersAt(std::size_t trio, int look) const
    {
        return Partners[(trio * static_cast<std::size_t>(LookCount)) + static_cast<std::size_t>(look)];
    }
};

// The target gene of a model: meets and shown per child genotype, one entry
// per genotype of the model, every shown genotype one that meets (a holdback
// that shows the whole target is a target baby); its looks are two, shown
// (1) or not (0). Raises std::invalid_argument for sets of the wrong size, a
// shown genotype that does not meet, or a model of more than
// kMaxTargetGenotypes genotypes. The model must outlive the target gene.
[[nodiscard]] TTargetGene TargetGeneFrom(const TGeneModel& model, int gene, bool show, const std::vector<bool>& meets,
                                         const std::vector<bool>& shown);
// The same with each genotype's catalogue look (kNoLook: normal): the
// looks in the catalogue's order after the normal one. Raises as above for
// sizes and models.
[[nodiscard]] TTargetGene TargetGeneOfLooks(const TGeneModel& model, int gene, bool show,
                                            const std::vector<bool>& meets, const std::vector<int>& looks);
// The target gene from ModelOfGene(gene): must show it (the genotypes the
// model shows), or carry it (the genotypes holding its mutant allele).
[[nodiscard]] TTargetGene TargetGeneOf(int gene, bool show);
// The same through the family chances' locus of the gene (Motley and Stripe
// one locus when they reckon through a catalogue): the genotypes that show
// the gene, or hold its allele; its looks shown or not.
// The chances must outlive the target gene.
[[nodiscard]] TTargetGene TargetGeneOf(const TFamilyChances& chances, int gene, bool show);
// A part of a target through the family chances' locus: the genotypes that
// meet it all, a holdback's look one of the locus's looks.
[[nodiscard]] TTargetGene TargetPartOf(const TFamilyChances& chances, const TTargetPart& part);
// A catalogue locus as target gene gene: a baby must show look, every
// genotype of that look; or must carry allele (1 and up), shown or hidden;
// a holdback's look one of the locus's looks.
[[nodiscard]] TTargetGene TargetLookOf(const TLocusModel& locus, int gene, int look);
[[nodiscard]] TTargetGene TargetAlleleOf(const TLocusModel& locus, int gene, int allele);

// Two babies of dam x sire of the given genotypes, of the given looks for
// one gene: out of Scale^3 how often they are born so (Both), and how often
// so and their baby meets the target gene (Meets).
[[nodiscard]] TSiblingCell SiblingCell(const TTargetGene& gene, int d, int s, int maleLook, int femaleLook);
// A holdback of dam x sire of the given look, with a partner of genotype c:
// out of Scale^2 how often it is born so (Both), and so and their baby
// meets the target gene (Meets).
[[nodiscard]] TSiblingCell PartnerCell(const TTargetGene& gene, int d, int s, int c, int look);

// A law for the clutch reckoning from weights over the parents' genotypes
// and a factor per cell; equal factors merged, so a gene has at most a few
// points.
[[nodiscard]] TClutchLaw LawOf(std::span<const double> weights, std::span<const double> factors);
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
