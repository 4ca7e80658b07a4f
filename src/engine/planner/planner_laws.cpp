/*
 * Turns a wish for one gene into lookup tables, and reckons chances for whole clutches. The target
 * builders each reduce their wish (a look, an allele, a gene shown or carried, a target part) to a
 * set of genotypes that meet it and a look per genotype; sizes are checked before Build fills the
 * tables. Build first copies the model's weights as whole numbers and then derives the sibling,
 * partner and look-term tables from them, so the order of its passes matters. The clutch functions
 * keep no state: they merge points of equal factor and turn per-egg chances into clutch chances.
 */
#include "engine/planner/planner_laws.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace clutchcast::planning {

namespace {

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// Genotype g becomes bit g, so genotypes 1 and 2 of three give binary 110, or 6. A shift by the
// width of the type or more is undefined, so CheckSizes has to have limited the genotypes to
// kMaxTargetGenotypes before this runs.
TGenotypeBits Bits(const std::vector<bool>& genotypes)
{
    TGenotypeBits bits = 0;
    for (std::size_t g = 0; g < genotypes.size(); ++g) {
        bits |= genotypes[g] ? TGenotypeBits{1} << g : 0U;
    }
    return bits;
}

// A locus over the alleles in play has no genotype (-1) of a pair with an
// allele left out.
bool Holds(TGenotypeBits bits, int genotype)
{
    // The sign is tested first: -1 cast to unsigned would be a shift far beyond the 32 bits.
    return genotype >= 0 && ((bits >> static_cast<unsigned>(genotype)) & 1U) != 0U;
}

// The alleles whose gametes the bounds count, and the bounds' form. Every
// genotype that meets is made of two gametes: when none of them takes the
// normal allele, a baby meets only if each parent passes one of the alleles
// of those genotypes, so the chance is at most the product of the parents'
// shares; otherwise one parent's allele of a set that every such genotype
// holds is needed, and the chance is at most the sum.
std::vector<bool> NeededAlleles(const TGeneModel& model, TGenotypeBits meets, bool& fromBoth)
{
    // For a gene of alleles 0 and 1, the set {1/1} keeps fromBoth true and returns allele 1. The
    // set {0/1, 1/1} clears fromBoth, and allele 1 is the one left in every, so it is returned for
    // the sum form. An empty set leaves fromBoth true and no allele needed, which makes all shares
    // 0.
    const auto alleles = At(model.AlleleCount);
    std::vector<bool> any(alleles, false);
    std::vector<bool> every(alleles, true);
    bool normalPair = false;
    fromBoth = true;
    for (std::size_t a = 0; a < alleles; ++a) {
        for (std::size_t b = 0; b < alleles; ++b) {
            if (!Holds(meets, model.Zygote[a][b])) {
                continue;
            }
            any[a] = true;
            any[b] = true;
            fromBoth = fromBoth && a != 0 && b != 0;
            normalPair = normalPair || (a == 0 && b == 0);
            for (std::size_t x = 0; x < alleles; ++x) {
                every[x] = every[x] && (x == a || x == b);
            }
        }
    }
    if (fromBoth) {
        return any;
    }
    if (std::find(every.begin(), every.end(), true) != every.end()) {
        return every;
    }
    // No single allele is common to all the genotypes here, as with {0/1, 0/2, 1/1}. Allele 0 then
    // counts only if 0/0 itself meets; otherwise each genotype that meets has a mutant allele, so
    // leaving 0 out gives a tighter sum (alleles 1 and 2 in the example) that still holds.
    any[0] = normalPair;
    return any;
}

// Runs before Bits and Build, which index by genotype and shift by it without checks of their own.
// The limit comes first, so a model that is too large is reported as such and not as a wrong
// number of entries.
void CheckSizes(const TGeneModel& model, std::size_t meets, std::size_t looks)
{
    const int n = model.GenotypeCount();
    if (n > kMaxTargetGenotypes) {
        throw std::invalid_argument("the planner reckons genes of up to " + std::to_string(kMaxTargetGenotypes) +
                                    " genotypes, not " + std::to_string(n));
    }
    if (meets != At(n) || looks != At(n)) {
        throw std::invalid_argument("a target gene of " + std::to_string(n) + " genotypes needs " + std::to_string(n) +
                                    " entries of what meets it and of what shows");
    }
}

// lookOf: each genotype's look, 0 to numbers.size() - 1; numbers: each
// look's catalogue number.
TTargetGene Build(const TGeneModel& model, int gene, bool show, const std::vector<bool>& meets,
                  const std::vector<int>& lookOf, std::vector<int> numbers)
{
    const int n = model.GenotypeCount();
    TTargetGene target;
    target.Gene = gene;
    target.Show = show;
    target.Model = &model;
    target.Genotypes = n;
    // A baby takes one gamete from each parent, so its weights are out of the square: a gamete
    // scale of 2 gives weights out of 4.
    target.Scale = model.GameteScale * model.GameteScale;
    target.Carrier = model.Carrier;
    target.MeetsSet = Bits(meets);
    target.LookCount = static_cast<int>(numbers.size());
    target.LookOf = lookOf;
    target.LookNumbers = std::move(numbers);
    // A look meets the target where every genotype of it does.
    target.LookMeets.assign(target.LookNumbers.size(), true);
    for (int h = 0; h < n; ++h) {
        if (!meets[At(h)]) {
            target.LookMeets[At(lookOf[At(h)])] = false;
        }
    }
    for (int h = 0; h < n; ++h) {
        target.ShownSet |= target.LookMeets[At(lookOf[At(h)])] ? TGenotypeBits{1} << At(h) : 0U;
    }
    const std::vector<bool> needed = NeededAlleles(model, target.MeetsSet, target.FromBoth);
    bool showing = false;
    // A genotype's share is the part of its gametes with a needed allele: with a gamete scale of
    // 2, one needed copy gives 1 / 2 = 0.5. Showing takes the first genotype in ShownSet and stays
    // 0 when the set is empty.
    for (int h = 0; h < n; ++h) {
        int passes = 0;
        for (std::size_t a = 0; a < needed.size(); ++a) {
            passes += needed[a] ? model.Gametes[At(h)][a] : 0;
        }
        target.Share.push_back(passes / static_cast<double>(model.GameteScale));
        if (!showing && target.Shown(h)) {
            target.Showing = h;
            showing = true;
        }
    }
    const std::size_t cells = target.Cells();
    const auto looks = At(target.LookCount);
    target.Meets.assign(cells, 0);
    target.Looks.assign(looks, std::vector<int>(cells, 0));
    target.Transmission.assign(cells * At(n), 0);
    // This pass has to finish for all cells before the next one starts. SiblingCell and
    // PartnerCell look up Meets for the babies' own genotypes as parents, which can be any cell,
    // not just the one being filled.
    for (int d = 0; d < n; ++d) {
        for (int s = 0; s < n; ++s) {
            const std::size_t cell = target.Cell(d, s);
            for (int h = 0; h < n; ++h) {
                const int weight = model.Transmission(d, s, h);
                // Child weights of one cell lie side by side: with 3 genotypes, dam 1, sire 2 and
                // child 1 land at (1 * 3 + 2) * 3 + 1 = 16, where Mendel reads them.
                target.Transmission[(cell * At(n)) + At(h)] = weight;
                target.Meets[cell] += Holds(target.MeetsSet, h) ? weight : 0;
                target.Looks[At(lookOf[At(h)])][cell] += weight;
            }
        }
    }
    // The tables below are filled by push_back alone, so the nesting of the loops is their index:
    // cell, then male look, then female look for Siblings; cell, then partner, then look for
    // Partners. Swapping two loops would make SiblingsAt and PartnersAt read the wrong entries.
    for (int d = 0; d < n; ++d) {
        for (int s = 0; s < n; ++s) {
            for (int look = 0; look < target.LookCount; ++look) {
                // The start is noted before the terms are added, so a look that the cell cannot
                // give has an empty range.
                target.LookTermStart.push_back(target.LookTerms.size());
                for (int h = 0; h < n; ++h) {
                    if (target.LookOfGenotype(h) == look && target.Mendel(d, s, h) > 0) {
                        target.LookTerms.push_back({target.Mendel(d, s, h), target.Share[At(h)]});
                    }
                }
            }
            for (int male = 0; male < target.LookCount; ++male) {
                for (int female = 0; female < target.LookCount; ++female) {
                    target.Siblings.push_back(SiblingCell(target, d, s, male, female));
                }
            }
            for (int c = 0; c < n; ++c) {
                for (int look = 0; look < target.LookCount; ++look) {
                    target.Partners.push_back(PartnerCell(target, d, s, c, look));
                }
            }
        }
    }
    // A closing entry, as LookTermsAt reads the start after its own to find the end, for the last
    // look of the last cell too.
    target.LookTermStart.push_back(target.LookTerms.size());
    return target;
}

}  // namespace

TTargetGene TargetGeneFrom(const TGeneModel& model, int gene, bool show, const std::vector<bool>& meets,
                           const std::vector<bool>& shown)
{
    CheckSizes(model, meets.size(), shown.size());
    // Bits that are shown but do not meet survive the mask; any one of them is refused.
    if ((Bits(shown) & ~Bits(meets)) != 0U) {
        throw std::invalid_argument("a genotype that shows the target gene must meet it");
    }
    std::vector<int> lookOf;
    lookOf.reserve(shown.size());
    for (const bool one : shown) {
        lookOf.push_back(one ? 1 : 0);
    }
    // Both looks carry kNoLook, as there is no catalogue number to report; look 1 is still told
    // from look 0 by its index.
    return Build(model, gene, show, meets, lookOf, {kNoLook, kNoLook});
}

TTargetGene TargetGeneOfLooks(const TGeneModel& model, int gene, bool show, const std::vector<bool>& meets,
                              const std::vector<int>& looks)
{
    // Catalogue numbers are packed into indexes without gaps: looks {kNoLook, 7, kNoLook, 3} give
    // numbers {kNoLook, 3, 7} and lookOf {0, 2, 0, 1}. If no genotype has the normal look, look 0
    // is the lowest catalogue number instead.
    CheckSizes(model, meets.size(), looks.size());
    // kNoLook sorts first: the normal look is look 0.
    std::vector<int> numbers = looks;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<int> lookOf;
    lookOf.reserve(looks.size());
    for (const int look : looks) {
        lookOf.push_back(static_cast<int>(std::lower_bound(numbers.begin(), numbers.end(), look) - numbers.begin()));
    }
    return Build(model, gene, show, meets, lookOf, std::move(numbers));
}

TTargetGene TargetGeneOf(const TFamilyChances& chances, int gene, bool show)
{
    const std::vector<bool> showing = chances.GenotypesShowing(gene);
    return TargetGeneFrom(chances.ModelOf(gene), gene, show, show ? showing : chances.GenotypesHolding(gene), showing);
}

// The conditions narrow one set in turn: the look asked for, then each allele held, then each
// allele held twice. A part without a look starts from all genotypes, and the target then counts
// as carried, not shown.
TTargetGene TargetPartOf(const TFamilyChances& chances, const TTargetPart& part)
{
    const int gene = chances.Genetics().GeneOf(part.Locus, 1);
    const TLocusModel& locus = chances.LocusOf(gene);
    const auto n = At(locus.GenotypeCount());
    std::vector<bool> meets(n, true);
    const auto holding = [&](int held) { return chances.GenotypesHolding(held); };
    for (std::size_t g = 0; g < n; ++g) {
        meets[g] = part.Look == kNoLook || locus.GenotypeLook[g] == part.Look;
    }
    for (const int held : part.Holds) {
        const std::vector<bool> holds = holding(held);
        for (std::size_t g = 0; g < n; ++g) {
            meets[g] = meets[g] && holds[g];
        }
    }
    for (const int twice : part.Twice) {
        const int allele = chances.Genetics().AlleleOfGene(twice).Allele;
        for (std::size_t g = 0; g < n; ++g) {
            // Both alleles must be the one asked for, so a genotype with one copy beside another
            // allele is dropped.
            meets[g] = meets[g] && locus.GenotypeAlleles[g] == std::array<int, 2>{allele, allele};
        }
    }
    return TargetGeneOfLooks(locus.Model, gene, part.Look != kNoLook, meets, locus.GenotypeLook);
}

TTargetGene TargetGeneOf(int gene, bool show)
{
    const TGeneModel& model = ModelOfGene(gene);
    const auto n = At(model.GenotypeCount());
    // Allele 0 is the normal one: a genotype holding another carries the gene.
    std::vector<bool> carries(n, false);
    // Column 0 is skipped, so a pair a/0 is reached as 0/a, which relies on Zygote giving both
    // orders the same genotype. Each pair needs a genotype here: a -1 would make at() throw
    // std::out_of_range.
    for (const std::vector<int>& row : model.Zygote) {
        for (std::size_t b = 1; b < row.size(); ++b) {
            carries.at(At(row[b])) = true;
        }
    }
    return TargetGeneFrom(model, gene, show, show ? model.Shows : carries, model.Shows);
}

TTargetGene TargetLookOf(const TLocusModel& locus, int gene, int look)
{
    std::vector<bool> meets;
    meets.reserve(locus.GenotypeLook.size());
    for (const int own : locus.GenotypeLook) {
        meets.push_back(own == look);
    }
    // The normal look is refused even where genotypes have it, as it is not something to show.
    if (look == kNoLook || std::find(meets.begin(), meets.end(), true) == meets.end()) {
        throw std::invalid_argument("Look " + std::to_string(look) + " is not a look of this locus");
    }
    return TargetGeneOfLooks(locus.Model, gene, true, meets, locus.GenotypeLook);
}

TTargetGene TargetAlleleOf(const TLocusModel& locus, int gene, int allele)
{
    // Allele 0 is the normal one and cannot be asked for.
    if (allele < 1 || allele > locus.MutantAlleleCount()) {
        throw std::invalid_argument("Allele " + std::to_string(allele) + " is not a mutant allele of this locus");
    }
    std::vector<bool> meets;
    meets.reserve(locus.GenotypeAlleles.size());
    for (const auto& [a, b] : locus.GenotypeAlleles) {
        meets.push_back(a == allele || b == allele);
    }
    return TargetGeneOfLooks(locus.Model, gene, false, meets, locus.GenotypeLook);
}

// Takes each pair of genotypes with the two looks and weighs it by how often the parents give
// both. With a recessive simple gene, two het parents and two babies of normal look, the weights
// 1, 2, 1 out of 4 give Both = 3 * 3 * 4 = 36 and Meets = (2 * 2) * 1 = 4, a chance of 1/9.
TSiblingCell SiblingCell(const TTargetGene& gene, int d, int s, int maleLook, int femaleLook)
{
    TSiblingCell cell;
    for (int h = 0; h < gene.Genotypes; ++h) {
        if (gene.LookOfGenotype(h) != maleLook) {
            continue;
        }
        for (int h2 = 0; h2 < gene.Genotypes; ++h2) {
            if (gene.LookOfGenotype(h2) != femaleLook) {
                continue;
            }
            const int w = gene.Mendel(d, s, h) * gene.Mendel(d, s, h2);
            cell.Both += w;
            cell.Meets += w * gene.MeetsWeight(h, h2);
        }
    }
    // MeetsWeight has already put one more factor of Scale into Meets, so Both needs it too before
    // the two can be divided. Both can reach Scale cubed and has to fit an int.
    cell.Both *= gene.Scale;
    return cell;
}

// Works as SiblingCell with one baby's genotype fixed to c. For the same het parents, a
// normal-looking holdback and a het partner give Both = 3 * 4 = 12 and Meets = 2 * 1 = 2, or 1/6.
TSiblingCell PartnerCell(const TTargetGene& gene, int d, int s, int c, int look)
{
    TSiblingCell cell;
    for (int h = 0; h < gene.Genotypes; ++h) {
        if (gene.LookOfGenotype(h) != look) {
            continue;
        }
        const int w = gene.Mendel(d, s, h);
        cell.Both += w;
        cell.Meets += w * gene.MeetsWeight(h, c);
    }
    cell.Both *= gene.Scale;
    return cell;
}

TClutchLaw LawOf(std::span<const double> weights, std::span<const double> factors)
{
    if (weights.size() != factors.size()) {
        throw std::logic_error("a law of " + std::to_string(weights.size()) + " weights and " +
                               std::to_string(factors.size()) + " factors");
    }
    TClutchLaw law;
    for (std::size_t c = 0; c < weights.size(); ++c) {
        if (weights[c] <= 0.0) {
            continue;
        }
        // Factors are compared exactly, which works where equal ones come from the same whole
        // number over the same scale. Weights 0.25, 0.5, 0.25 with factors 0, 0.5, 0.5 become two
        // points, of weights 0.25 and 0.75.
        const auto same =
            std::find_if(law.begin(), law.end(), [&](const TClutchPoint& point) { return point.Factor == factors[c]; });
        if (same != law.end()) {
            same->Weight += weights[c];
        } else {
            law.push_back({weights[c], factors[c]});
        }
    }
    return law;
}

TClutchLaw NormalisedLaw(const std::vector<TClutchPoint>& points)
{
    TClutchLaw law;
    double total = 0;
    for (const TClutchPoint& point : points) {
        if (point.Weight <= 0.0) {
            continue;
        }
        total += point.Weight;
        const auto same = std::find_if(law.begin(), law.end(),
                                       [&](const TClutchPoint& other) { return other.Factor == point.Factor; });
        if (same != law.end()) {
            same->Weight += point.Weight;
        } else {
            law.push_back(point);
        }
    }
    // Weights 2 and 6 become 0.25 and 0.75. Without a point of positive weight the law is empty
    // and nothing is divided by the zero total.
    for (TClutchPoint& point : law) {
        point.Weight /= total;
    }
    return law;
}

double ClutchBound(double perEgg, int clutch)
{
    // The clamp takes up rounding that puts a chance just outside 0 to 1. A per-egg chance of 0.25
    // and a clutch of 2 give 1 - 0.75 * 0.75 = 0.4375.
    return 1.0 - std::pow(1.0 - std::clamp(perEgg, 0.0, 1.0), clutch);
}

double BothInClutch(const std::vector<std::vector<TTwoKindsPoint>>& genes, int clutch)
{
    double total = 0;
    // Visits each combination of one point per gene, so the work grows with the product of the
    // genes' point counts. Weights and both kinds' factors multiply along the way, and the clutch
    // formula is applied only at the end, where p and q are complete.
    const std::function<void(std::size_t, double, double, double)> walk = [&](std::size_t i, double weight, double p,
                                                                              double q) {
        if (i == genes.size()) {
            total += weight * (1.0 - std::pow(1.0 - p, clutch) - std::pow(1.0 - q, clutch) +
                               std::pow(std::max(0.0, 1.0 - p - q), clutch));
            return;
        }
        for (const TTwoKindsPoint& point : genes[i]) {
            walk(i + 1, weight * point.Weight, p * point.First, q * point.Second);
        }
    };
    walk(0, 1.0, 0.5, 0.5);  // a male, a female
    return total;
}

}  // namespace clutchcast::planning
