/*
 * Turns one catalogue locus into numbered genotypes with what each shows, hides and passes on, and
 * turns a keeper's claim into starting weights over them. BuildLocusModel fills the genotype
 * tables first, because FounderPrior, which it then calls for the stock priors, looks up genotypes
 * and looks in the half-built model. RestrictedLocusModel copies a built model with fewer
 * genotypes and renumbers whatever refers to them. The tables share one genotype numbering, so an
 * entry added to one needs its partner in the others.
 */
#include "engine/genetics/locus_model.h"

#include <cstddef>
#include <initializer_list>
#include <numeric>
#include <string_view>
#include <utility>

namespace clutchcast {

namespace {

// Founder weights are out of this number: a claim of 2/3 weighs 4, one of 1/2 weighs 3. A chance
// whose denominator does not divide 6 would be cut down to a whole sixth.
constexpr int kPriorScale = 6;  // 1, 2/3 and 1/2 in whole sixths

// A negative index turns into a huge one, which .at() answers with std::out_of_range; operator[]
// makes no such check.
std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// Allele numbers start at 1 for Alleles[0], so the normal allele 0 has no entry here and throws.
const TCatalogueAllele& AlleleOf(const TGeneticsCatalogue& catalogue, const TLocusModel& model, int allele)
{
    return catalogue.Loci.at(At(model.Locus)).Alleles.at(At(allele - 1));
}

// What a genotype shows and which allele it hides, from the catalogue's modes
// and its rules for two mutant alleles together.
std::pair<int, int> LookAndHidden(const TCatalogueLocus& locus, int a, int b)
{
    // Callers pass a <= b, so b == 0 means both copies are normal.
    if (b == 0) {
        return {kNoLook, 0};
    }
    const TCatalogueAllele& second = locus.Alleles.at(At(b - 1));
    // One mutant copy: a recessive allele stays hidden, any other mode shows and hides nothing.
    if (a == 0) {
        if (second.Mode == TAlleleMode::Recessive) {
            return {kNoLook, b};
        }
        return {second.Look, 0};
    }
    if (a == b) {
        return {second.Mode == TAlleleMode::IncompleteDominant ? second.SuperLook : second.Look, 0};
    }
    // Here a < b, so a rule is found only if its First is the lower index.
    for (const TAllelePair& pair : locus.Together) {
        if (pair.First == a - 1 && pair.Second == b - 1) {
            if (pair.Shown < 0) {
                return {pair.Look, 0};
            }
            // One allele covers the other: the look comes from the rule, and the allele that is
            // not Shown is the one carried unseen.
            return {pair.Look, pair.Shown == a - 1 ? b : a};
        }
    }
    throw std::logic_error("No rule for two alleles of locus " + locus.Name);
}

// Locus with several alleles or a dominant one: "+" stands for the normal copy, as in "+/Motley"
// for one copy and "Motley/Stripe" for two different ones.
std::string GenotypeName(const TCatalogueLocus& locus, int a, int b)
{
    if (b == 0) {
        return "normal";
    }
    // A locus of one recessive allele keeps the names the family reckoning
    // has always given its genotypes.
    if (locus.Alleles.size() == 1 && locus.Alleles[0].Mode == TAlleleMode::Recessive) {
        return a == 0 ? "het" : "visual";
    }
    const std::string first = a == 0 ? std::string("+") : locus.Alleles.at(At(a - 1)).Name;
    return first + "/" + locus.Alleles.at(At(b - 1)).Name;
}

// A message from its parts, built in one string.
std::string Joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

std::string HetWords(const std::string& allele, THetCertainty certainty)
{
    if (certainty == THetCertainty::Certain) {
        return "het " + allele;
    }
    return std::string(CertaintyLabel(certainty).Label) + " het " + allele;
}

}  // namespace

// Zygote is filled both ways round, so a and b may come in either order. An allele number outside
// the table throws.
int TLocusModel::GenotypeOf(int a, int b) const
{
    return Model.Zygote.at(At(a)).at(At(b));
}

// Scans the genotypes for the look. One copy wins at once; failing that the homozygote wins over a
// pair. If allele 2 shows over allele 1, the pair (1, 2) is met before (2, 2), and the a == b test
// then replaces it. A look of two alleles has only its pair, which stays. A look of another locus
// throws.
int TLocusModel::BareGenotype(int look) const
{
    // Genotype 0 is (0, 0), the first one numbered, and a restricted model keeps it there.
    if (look == kNoLook) {
        return 0;
    }
    int bare = -1;
    for (int g = 0; g < GenotypeCount(); ++g) {
        if (GenotypeLook[At(g)] != look) {
            continue;
        }
        const auto [a, b] = GenotypeAlleles[At(g)];
        if (a == 0) {
            return g;  // one copy shows it: that is the bare look
        }
        if (bare < 0 || a == b) {
            bare = g;
        }
    }
    if (bare < 0) {
        throw std::invalid_argument("Look " + std::to_string(look) + " is not a look of this locus");
    }
    return bare;
}

// Compares the looks of one copy and two. A recessive allele fails because one copy shows nothing,
// an incomplete dominant one because its super look has its own number. In a restricted model the
// allele must be one that was kept, since GenotypeOf gives -1 for the others.
bool TLocusModel::HomozygoteAlike(int allele) const
{
    if (allele < 1 || allele > MutantAlleleCount()) {
        return false;
    }
    const int one = GenotypeOf(0, allele);
    return GenotypeLook[At(one)] != kNoLook && GenotypeLook[At(one)] == GenotypeLook[At(GenotypeOf(allele, allele))];
}

// Numbers the pairs row by row. Two mutant alleles give (0,0) 0, (0,1) 1, (0,2) 2, (1,1) 3, (1,2)
// 4 and (2,2) 5.
TLocusModel BuildLocusModel(const TGeneticsCatalogue& catalogue, int locusIndex)
{
    const TCatalogueLocus& locus = catalogue.Loci.at(At(locusIndex));
    const int alleles = static_cast<int>(locus.Alleles.size()) + 1;
    TLocusModel model;
    model.Locus = locusIndex;
    TGeneModel& m = model.Model;
    m.AlleleCount = alleles;
    // Gamete counts are out of 2: genotype (0, 1) passes each allele once, and (1, 1) passes
    // allele 1 twice, since both increments below land on the same entry.
    m.GameteScale = 2;
    m.Zygote.assign(At(alleles), std::vector<int>(At(alleles), 0));
    for (int a = 0; a < alleles; ++a) {
        for (int b = a; b < alleles; ++b) {
            const int genotype = static_cast<int>(model.GenotypeAlleles.size());
            model.GenotypeAlleles.push_back({a, b});
            m.Zygote[At(a)][At(b)] = genotype;
            m.Zygote[At(b)][At(a)] = genotype;
            std::vector<int> gametes(At(alleles), 0);
            gametes[At(a)] += 1;
            gametes[At(b)] += 1;
            m.Gametes.push_back(std::move(gametes));
            m.GenotypeNames.push_back(GenotypeName(locus, a, b));
            const auto [look, hidden] = LookAndHidden(locus, a, b);
            model.GenotypeLook.push_back(look);
            model.GenotypeHidden.push_back(hidden);
            m.Shows.push_back(look != kNoLook);
        }
    }
    // One copy of the first mutant allele. A locus without mutant alleles throws here, before
    // Alleles[0] is read below.
    m.Carrier = model.GenotypeOf(0, 1);
    m.PriorScale = kPriorScale;
    // The whole weight goes on the bare look: the homozygote if the first allele is recessive, one
    // copy if it is dominant.
    m.PriorShowing = FounderPrior(catalogue, model, {locus.Alleles[0].Look, {}, {}});
    m.PriorUnclaimed = FounderPrior(catalogue, model, {});
    for (const TCertaintyLabel& label : kCertaintyLabels) {
        // FounderPrior refuses a het claim for an allele that shows with one copy, so the claimed
        // priors are filled for a recessive first allele only.
        if (locus.Alleles[0].Mode == TAlleleMode::Recessive) {
            m.PriorClaimed.at(At(static_cast<int>(label.Certainty))) =
                FounderPrior(catalogue, model, {kNoLook, {{1, label.Certainty}}, {}});
        }
    }
    m.Complete();
    return model;
}

// Builds a map from old genotype numbers to new ones, then passes every table through it. Keeping
// allele 2 of two leaves old genotypes 0, 2 and 5 as 0, 1 and 2, and the map reads 0, -1, 1, -1,
// -1, 2. The full model must hold every pair, because a -1 already in its Zygote cannot be looked
// up.
TLocusModel RestrictedLocusModel(const TLocusModel& full, const std::vector<int>& alleles)
{
    const TGeneModel& from = full.Model;
    std::vector<bool> kept(At(from.AlleleCount), false);
    kept[0] = true;
    for (const int allele : alleles) {
        // Repeated alleles do no harm; a number beyond the locus's alleles throws.
        kept.at(At(allele)) = true;
    }
    TLocusModel model;
    model.Locus = full.Locus;
    TGeneModel& m = model.Model;
    // The allele count stays that of the full locus, so the gamete rows and the Zygote table can
    // be copied whole and still be indexed by the old allele numbers.
    m.AlleleCount = from.AlleleCount;
    m.GameteScale = from.GameteScale;
    m.PriorScale = from.PriorScale;
    std::vector<int> index(At(full.GenotypeCount()), -1);
    for (int g = 0; g < full.GenotypeCount(); ++g) {
        const auto [a, b] = full.GenotypeAlleles[At(g)];
        if (!kept[At(a)] || !kept[At(b)]) {
            continue;
        }
        // Read before the genotype is appended, so the count so far is its new number.
        index[At(g)] = model.GenotypeCount();
        model.GenotypeAlleles.push_back({a, b});
        model.GenotypeLook.push_back(full.GenotypeLook[At(g)]);
        model.GenotypeHidden.push_back(full.GenotypeHidden[At(g)]);
        m.GenotypeNames.push_back(from.GenotypeNames[At(g)]);
        m.Gametes.push_back(from.Gametes[At(g)]);
        m.Shows.push_back(from.Shows[At(g)]);
    }
    m.Zygote = from.Zygote;
    for (auto& row : m.Zygote) {
        for (int& genotype : row) {
            genotype = index[At(genotype)];
        }
    }
    // Drops the weights of genotypes left out without rescaling the rest: with allele 1 left out,
    // PriorShowing holds only zeros, while PriorUnclaimed keeps its 6 on the normal genotype.
    const auto restricted = [&index](const std::vector<int>& prior) {
        std::vector<int> kept;
        for (std::size_t g = 0; g < prior.size(); ++g) {
            if (index[g] >= 0) {
                kept.push_back(prior[g]);
            }
        }
        return kept;
    };
    // Falls back to the normal genotype 0 when the first mutant allele is left out and its carrier
    // has no number.
    m.Carrier = std::max(index[At(from.Carrier)], 0);
    m.PriorShowing = restricted(from.PriorShowing);
    m.PriorUnclaimed = restricted(from.PriorUnclaimed);
    for (std::size_t c = 0; c < from.PriorClaimed.size(); ++c) {
        m.PriorClaimed.at(c) = restricted(from.PriorClaimed.at(c));
    }
    m.Complete();
    return model;
}

// Starts with 6 sixths on the bare genotype and moves each het claim's share to the genotype that
// carries the allele, so the weights always add up to 6. A normal-looking animal with a 2/3 claim
// gets 4 on one copy and 2 on normal.
std::vector<int> FounderPrior(const TGeneticsCatalogue& catalogue, const TLocusModel& model, const TLocusClaim& claim)
{
    const TCatalogueLocus& locus = catalogue.Loci.at(At(model.Locus));
    const int bare = model.BareGenotype(claim.Look);
    const auto [bareFirst, bareSecond] = model.GenotypeAlleles[At(bare)];
    const std::string lookName = claim.Look == kNoLook ? std::string("a normal-looking animal")
                                                       : "an animal showing " + catalogue.Looks.at(At(claim.Look)).Name;
    std::vector<int> prior(At(model.GenotypeCount()), 0);
    // The first entry either throws or returns, so the loop body runs at most once and het claims
    // are reckoned only when this list is empty.
    for (const int allele : claim.Homozygous) {
        const std::string& name = AlleleOf(catalogue, model, allele).Name;
        if (!model.HomozygoteAlike(allele)) {
            throw TLocusClaimError("homozygous " + name + ": only a dominant allele's homozygote looks like one copy");
        }
        // The bare genotype must be exactly one copy of this allele over a normal one; any other
        // look contradicts two copies of it.
        if (bareFirst != 0 || bareSecond != allele) {
            throw TLocusClaimError(Joined({"homozygous ", name, " on ", lookName, ": it would show ", name}));
        }
        if (claim.Homozygous.size() > 1 || !claim.Hets.empty()) {
            throw TLocusClaimError(Joined({"homozygous ", name, " leaves no room for another allele of ", locus.Name}));
        }
        prior[At(model.GenotypeOf(allele, allele))] = kPriorScale;
        return prior;
    }
    int left = kPriorScale;
    for (std::size_t i = 0; i < claim.Hets.size(); ++i) {
        const TAlleleClaim& het = claim.Hets[i];
        const std::string& name = AlleleOf(catalogue, model, het.Allele).Name;
        const std::string words = HetWords(name, het.Certainty);
        // Two 1/2 claims for one allele would otherwise add up to 3 + 3 and pass for a certain
        // het.
        for (std::size_t j = 0; j < i; ++j) {
            if (claim.Hets[j].Allele == het.Allele) {
                throw TLocusClaimError(words + " is claimed twice");
            }
        }
        // The claimed allele takes the place of the copy the look leaves
        // unseen: the normal copy, or the second copy of a recessive look.
        const int genotype = model.GenotypeOf(bareSecond, het.Allele);
        // Putting the allele in must leave the look unchanged and hide that very allele. A
        // dominant allele on a normal-looking animal fails the first test; the allele already
        // showing as a homozygote fails the second, as nothing is hidden.
        if (model.GenotypeLook[At(genotype)] != claim.Look || model.GenotypeHidden[At(genotype)] != het.Allele) {
            const int shown = model.GenotypeLook[At(genotype)];
            const std::string why = shown == claim.Look ? name + " shows already"
                                    : shown == kNoLook  ? std::string("it would look normal")
                                                        : "it would show " + catalogue.Looks.at(At(shown)).Name;
            throw TLocusClaimError(Joined({words, " on ", lookName, ": ", why}));
        }
        const TCertaintyLabel& label = CertaintyLabel(het.Certainty);
        const auto weight = static_cast<int>(kPriorScale * label.Numerator / label.Denominator);
        // The claims compete for one unseen copy. Chances of 2/3 and 1/2 ask for 4 + 3 sixths, so
        // the second finds 2 left and throws; two of 1/2 fit exactly and leave nothing on the bare
        // genotype.
        if (weight > left) {
            // Two alleles surely carried unseen by a normal-looking animal
            // make the pair, which shows: say what it would show.
            const int first = claim.Hets.front().Allele;
            const int pairLook = model.GenotypeLook[At(model.GenotypeOf(first, het.Allele))];
            const bool bothSure =
                het.Certainty == THetCertainty::Certain && claim.Hets.front().Certainty == THetCertainty::Certain;
            const std::string why = claim.Look == kNoLook && pairLook != kNoLook && bothSure
                                        ? Joined({AlleleOf(catalogue, model, first).Name, " with ", name, " shows ",
                                                  catalogue.Looks.at(At(pairLook)).Name})
                                        : Joined({"the claims on ", locus.Name, " add up to more than one copy"});
            throw TLocusClaimError(
                Joined({HetWords(AlleleOf(catalogue, model, first).Name, claim.Hets.front().Certainty), " with ", words,
                        " on ", lookName, ": ", why}));
        }
        left -= weight;
        prior[At(genotype)] += weight;
    }
    // What no claim took stays on the bare genotype: all 6 without claims, 0 after a certain one.
    prior[At(bare)] += left;
    return prior;
}

}  // namespace clutchcast
