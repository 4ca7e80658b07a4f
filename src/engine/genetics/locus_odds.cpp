/*
 * Reckons in exact fractions what a pairing's young can be. Parents' genotypes, known or as laws
 * of chances, become one joint law over pairs of genotypes, and that becomes a law over the
 * child's genotypes at one locus. LooksOfGenotypes then groups the genotypes by what they show,
 * with the chance of unseen alleles given each look. CombineLoci multiplies the loci together and
 * names and ranks the results.
 */
#include "engine/genetics/locus_odds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace clutchcast {

namespace {

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// A known genotype as a law: chance 1 on it, 0 elsewhere. Checked here because the write below is
// unchecked, and a restricted model gives -1 for a pair it leaves out.
std::vector<TFraction> PointLaw(const TLocusModel& model, int genotype)
{
    if (genotype < 0 || genotype >= model.GenotypeCount()) {
        throw std::out_of_range("No genotype " + std::to_string(genotype));
    }
    std::vector<TFraction> law(At(model.GenotypeCount()), TFraction(0));
    law[At(genotype)] = 1;
    return law;
}

}  // namespace

std::vector<TFraction> ChildGenotypes(const TLocusModel& model, int dam, int sire)
{
    return ChildGenotypes(model, PointLaw(model, dam), PointLaw(model, sire));
}

// Treats the two parents as independent. When what is known of one bears on the other, pass their
// joint law to ChildGenotypesOfJoint instead.
std::vector<TFraction> ChildGenotypes(const TLocusModel& model, const std::vector<TFraction>& dam,
                                      const std::vector<TFraction>& sire)
{
    const int count = model.GenotypeCount();
    if (dam.size() != At(count) || sire.size() != At(count)) {
        throw std::invalid_argument("A parent's law has a chance per genotype");
    }
    return ChildGenotypesOfJoint(model, JointOfParents(dam, sire));
}

// Laid out dam first: the pair (d, s) sits at d * sire.size() + s, the place ChildGenotypesOfJoint
// reads it from.
std::vector<TFraction> JointOfParents(const std::vector<TFraction>& dam, const std::vector<TFraction>& sire)
{
    std::vector<TFraction> joint;
    joint.reserve(dam.size() * sire.size());
    for (const TFraction& d : dam) {
        for (const TFraction& s : sire) {
            joint.push_back(d.IsZero() || s.IsZero() ? TFraction(0) : d * s);
        }
    }
    return joint;
}

std::vector<TFraction> ChildGenotypesOfJoint(const TLocusModel& model, const std::vector<TFraction>& joint)
{
    const int count = model.GenotypeCount();
    if (joint.size() != At(count) * At(count)) {
        throw std::invalid_argument("A joint law has a chance per pair of genotypes");
    }
    // Transmission weights are out of the gamete scale squared: with a scale of 2 that is 4, so a
    // weight of 2 means a chance of 1/2.
    const std::int64_t scale = static_cast<std::int64_t>(model.Model.GameteScale) * model.Model.GameteScale;
    std::vector<TFraction> children(At(count), TFraction(0));
    for (int d = 0; d < count; ++d) {
        for (int s = 0; s < count; ++s) {
            const TFraction& parents = joint[(At(d) * At(count)) + At(s)];
            // Two known parents leave a single pair with any chance, so this skips nearly the
            // whole table.
            if (parents.IsZero()) {
                continue;
            }
            for (int c = 0; c < count; ++c) {
                const int weight = model.Model.Transmission(d, s, c);
                if (weight != 0) {
                    children[At(c)] += parents * TFraction(weight, scale);
                }
            }
        }
    }
    return children;
}

// Chances of unseen alleles are given the look, not out of all young. Two hets of one recessive
// allele give genotypes 1/4, 1/2, 1/4: the normal look has 3/4, and its het chance is 1/2 over
// 3/4, or 2/3.
TLocusOdds LooksOfGenotypes(const TLocusModel& model, const std::vector<TFraction>& genotypes)
{
    TLocusOdds odds;
    odds.Locus = model.Locus;
    // Looks in order: normal (kNoLook) first, then by catalogue number.
    std::vector<int> looks(model.GenotypeLook);
    // Sorting puts kNoLook, which is -1, first and brings equal looks together, as std::unique
    // needs.
    std::sort(looks.begin(), looks.end());
    looks.erase(std::unique(looks.begin(), looks.end()), looks.end());
    for (const int look : looks) {
        TLocusLook entry;
        entry.Look = look;
        std::vector<TFraction> hets(At(model.Model.AlleleCount), TFraction(0));
        std::vector<TFraction> homozygous(At(model.Model.AlleleCount), TFraction(0));
        for (int g = 0; g < model.GenotypeCount(); ++g) {
            // A law shorter than the genotype count throws at .at(), before the unchecked read
            // below.
            if (model.GenotypeLook[At(g)] != look || genotypes.at(At(g)).IsZero()) {
                continue;
            }
            const TFraction& chance = genotypes[At(g)];
            entry.Chance += chance;
            if (model.GenotypeHidden[At(g)] != 0) {
                hets[At(model.GenotypeHidden[At(g)])] += chance;
            }
            const auto [a, b] = model.GenotypeAlleles[At(g)];
            // The normal genotype (0, 0) also has a == b, but HomozygoteAlike is false for allele
            // 0.
            if (a == b && model.HomozygoteAlike(a)) {
                homozygous[At(a)] += chance;
            }
        }
        // A look no child can have is left out, which also keeps the divisions below from dividing
        // by zero.
        if (entry.Chance.IsZero()) {
            continue;
        }
        for (int allele = 1; allele < model.Model.AlleleCount; ++allele) {
            if (!hets[At(allele)].IsZero()) {
                entry.Hets.push_back({allele, hets[At(allele)] / entry.Chance});
            }
            // Two single copies of a dominant allele give a showing chance of 3/4 with 1/4
            // homozygous, so 1/3 of those that show it.
            if (!homozygous[At(allele)].IsZero()) {
                entry.Homozygous.push_back({allele, homozygous[At(allele)] / entry.Chance});
            }
        }
        odds.Looks.push_back(std::move(entry));
    }
    return odds;
}

TLocusOdds LocusOdds(const TLocusModel& model, int dam, int sire)
{
    return LooksOfGenotypes(model, ChildGenotypes(model, dam, sire));
}

// Extends every partial result by every look of the next locus, so loci of 2 and 3 looks give 6
// entries.
std::vector<TCrossLook> CombineLoci(const TGeneticsCatalogue& catalogue, const std::vector<TLocusOdds>& loci)
{
    // Loci pass on apart, so a baby's look is one look per locus with the
    // product of their chances, and what each locus hides given its look
    // stays as it is.
    std::vector<TCrossLook> looks(1);
    // One entry with chance 1 and no looks seeds the product; with no loci it is the whole answer.
    looks[0].Chance = 1;
    for (const TLocusOdds& locus : loci) {
        std::vector<TCrossLook> next;
        next.reserve(looks.size() * locus.Looks.size());
        for (const TCrossLook& before : looks) {
            for (const TLocusLook& look : locus.Looks) {
                TCrossLook after = before;
                after.Chance *= look.Chance;
                // A normal look adds no number to the list, but its chance and unseen alleles
                // still count.
                if (look.Look != kNoLook) {
                    after.Looks.push_back(look.Look);
                }
                for (const TAlleleChance& het : look.Hets) {
                    // The flag tells the two kinds of unseen entry apart: false for a het, true
                    // for a hidden homozygote.
                    after.Unseen.push_back({locus.Locus, het.Allele, false, het.Chance});
                }
                for (const TAlleleChance& homozygote : look.Homozygous) {
                    after.Unseen.push_back({locus.Locus, homozygote.Allele, true, homozygote.Chance});
                }
                next.push_back(std::move(after));
            }
        }
        looks = std::move(next);
    }
    for (TCrossLook& look : looks) {
        // Loci may come in any order, so the looks are put into catalogue order here.
        std::sort(look.Looks.begin(), look.Looks.end());
        look.Name = NameLooks(catalogue, look.Looks);
    }
    // Likeliest first, equal chances by name, so the names must be set before this sort. Entries
    // equal in both keep the order the loci produced.
    std::stable_sort(looks.begin(), looks.end(), [](const TCrossLook& a, const TCrossLook& b) {
        return a.Chance != b.Chance ? a.Chance > b.Chance : a.Name < b.Name;
    });
    return looks;
}

}  // namespace clutchcast
