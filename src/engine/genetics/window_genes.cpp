/*
 * Reckons a pairing's ticked boxes through the catalogue and puts the answer back into the
 * report's terms. CalcWindowOdds runs CalcOdds, turns each parent's boxes into claims, gives both
 * to CalcCatalogueOdds, translates the result back to trait indexes and compares the two answers.
 * A TWindowAlleles table serves both directions: a position in it is a trait index, and its entry
 * holds numbers that are positions in one catalogue. The table must therefore be used with the
 * catalogue it was found in.
 */
#include "engine/genetics/window_genes.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/genetics/catalogue_odds.h"

namespace clutchcast {

namespace {

std::size_t At(int index)
{
    return static_cast<std::size_t>(index);
}

// The match is by exact fraction, so 2/3 finds a label only if that label's chance is exactly 2/3.
// A chance from 0 to 1 that passes CalcOdds can still be refused here.
THetCertainty CertaintyOfChance(const TFraction& chance)
{
    for (const TCertaintyLabel& label : kCertaintyLabels) {
        if (CertaintyChance(label.Certainty) == chance) {
            return label.Certainty;
        }
    }
    throw std::invalid_argument("A het's chance of " + chance.Text() + " is none of the keeper's labels");
}

// What the babies look like and may carry, by the genes they show: two
// reckonings agree when these are equal, whatever they call a look.
using TOutcome = std::map<std::uint16_t, std::pair<TFraction, std::map<int, TFraction>>>;

// Keying by the shown genes' bits makes the order of looks and of hets drop out of the comparison.
// Expected and AtLeastOne are not compared.
TOutcome OutcomeOf(const TOddsResult& odds)
{
    TOutcome outcome;
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        std::map<int, TFraction> hets;
        for (const TPossibleHet& het : look.Hets) {
            hets.emplace(het.Gene, het.Chance);
        }
        outcome.emplace(look.Shows.Bits(), std::make_pair(look.Chance, std::move(hets)));
    }
    return outcome;
}

}  // namespace

// The looks keep the order they have in the catalogue's answer; nothing is sorted again here.
TOddsResult AsWindowOdds(const TWindowAlleles& alleles, const TCatalogueOdds& odds)
{
    const auto geneOfLook = [&alleles](int look) {
        const auto found = std::find_if(alleles.begin(), alleles.end(),
                                        [look](const TWindowAllele& allele) { return allele.Look == look; });
        if (found == alleles.end()) {
            throw std::logic_error("A look outside the window's genes");
        }
        return static_cast<unsigned>(found - alleles.begin());
    };
    TOddsResult result;
    result.Clutch = odds.Clutch;
    result.Phenotypes.reserve(odds.Phenotypes.size());
    for (const TCataloguePhenotype& phenotype : odds.Phenotypes) {
        TPhenotypeOdds look;
        for (const int shown : phenotype.Baby.Looks) {
            look.Shows.Include(geneOfLook(shown));
        }
        look.Looks = phenotype.Baby.Name;
        look.Chance = phenotype.Baby.Chance;
        for (const TUnseenChance& unseen : phenotype.Baby.Unseen) {
            const int gene = WindowGeneOf(alleles, unseen.Locus, unseen.Allele);
            // TPossibleHet holds a gene and a chance but no flag for a homozygote, so letting one
            // through would make it read as a single unseen copy.
            if (gene == kNoTrait || unseen.Homozygous) {
                throw std::logic_error("An unseen allele outside the window's genes");
            }
            look.Hets.push_back({gene, unseen.Chance});
        }
        look.Expected = phenotype.Expected;
        look.AtLeastOne = phenotype.AtLeastOne;
        result.Phenotypes.push_back(std::move(look));
    }
    return result;
}

TWindowAlleles FindWindowAlleles(const TGeneticsCatalogue& catalogue)
{
    TWindowAlleles found;
    for (std::size_t gene = 0; gene < kWindowGeneNames.size(); ++gene) {
        const TWindowGeneName& name = kWindowGeneNames[gene];
        const int locus = catalogue.FindLocus(name.Locus);
        if (locus < 0) {
            throw TCatalogueError("the window's gene " + std::string(TraitName.at(gene)) + ": no locus \"" +
                                  std::string(name.Locus) + "\" in the catalogue");
        }
        const std::vector<TCatalogueAllele>& inLocus = catalogue.Loci[At(locus)].Alleles;
        const auto allele = std::find_if(inLocus.begin(), inLocus.end(),
                                         [&name](const TCatalogueAllele& a) { return a.Name == name.Allele; });
        if (allele == inLocus.end()) {
            throw TCatalogueError("the window's gene " + std::string(TraitName.at(gene)) + ": no allele \"" +
                                  std::string(name.Allele) + "\" in the locus " + std::string(name.Locus));
        }
        // Allele numbers start at 1 while list positions start at 0, hence the + 1: the second
        // allele in the list becomes 2.
        found[gene] = {locus, static_cast<int>(allele - inLocus.begin()) + 1, allele->Look};
    }
    return found;
}

const TWindowAlleles& BuiltInWindowAlleles()
{
    // Built on the first call. If the search throws, the next call tries again.
    static const TWindowAlleles alleles = FindWindowAlleles(BuiltInGeneticsCatalogue());
    return alleles;
}

// Locus and allele must both match: Stripe (3) and Motley (4) share a locus, so the locus alone
// would give 3 for either.
int WindowGeneOf(const TWindowAlleles& alleles, int locus, int allele)
{
    const auto found = std::find_if(alleles.begin(), alleles.end(), [locus, allele](const TWindowAllele& a) {
        return a.Locus == locus && a.Allele == allele;
    });
    return found == alleles.end() ? kNoTrait : static_cast<int>(found - alleles.begin());
}

TAnimalClaims WindowClaims(const TGeneticsCatalogue& catalogue, const TWindowAlleles& alleles, TTraitSet visual,
                           TTraitSet het, const THetChances& chances)
{
    // Keyed by locus so that ticks on one locus merge into one claim: a visual Stripe with a het
    // Motley gives a single claim with a look and one het. The map's order also puts the claims in
    // ascending locus order.
    std::map<int, TLocusClaim> loci;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const TWindowAllele& allele = alleles.at(At(gene));
        const auto element = static_cast<unsigned>(gene);
        if (visual.Contains(element)) {
            TLocusClaim& claim = loci[allele.Locus];
            // A look already set means an earlier gene of this locus is visual too. With Stripe
            // and Motley both ticked, gene 3 sets the look and gene 4 throws.
            if (claim.Look != kNoLook) {
                throw TLocusClaimError(catalogue.Looks.at(At(claim.Look)).Name + " with " +
                                       catalogue.Looks.at(At(allele.Look)).Name + ": two looks of " +
                                       catalogue.Loci.at(At(allele.Locus)).Name);
            }
            claim.Look = allele.Look;
        } else if (het.Contains(element)) {
            // The chance is read only on this branch, so an unlabelled chance does no harm for a
            // gene that is visual or not ticked.
            loci[allele.Locus].Hets.push_back({allele.Allele, CertaintyOfChance(chances.at(At(gene)))});
        }
    }
    TAnimalClaims claims;
    claims.reserve(loci.size());
    for (auto& [locus, claim] : loci) {
        // Refuses what no animal can be, as the words' reader does.
        static_cast<void>(FounderPrior(catalogue, BuildLocusModel(catalogue, locus), claim));
        // The claim is moved out only after the check above has read it.
        claims.push_back({locus, std::move(claim)});
    }
    return claims;
}

TWindowOdds CalcWindowOdds(const TSelection& selection, const THetCertainties& certainties, int clutch)
{
    // The report's reckoning checks the boxes, and is the yardstick of the note.
    TOddsResult report = CalcOdds(selection, certainties, clutch);
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    const TWindowAlleles& alleles = BuiltInWindowAlleles();
    TAnimalClaims female;
    TAnimalClaims male;
    // The female is tried first, so when neither parent's boxes fit one genotype, the note names
    // the female. Only TLocusClaimError leads to the report's answer; a chance that matches no
    // label still throws to the caller.
    for (const bool isFemale : {true, false}) {
        try {
            (isFemale ? female : male) =
                isFemale
                    ? WindowClaims(catalogue, alleles, selection.FemaleVisual, selection.FemaleHet, certainties.Female)
                    : WindowClaims(catalogue, alleles, selection.MaleVisual, selection.MaleHet, certainties.Male);
        } catch (const TLocusClaimError& error) {
            return {std::move(report),
                    std::string("Motley and Stripe are two alleles of one gene, so no snake has the ") +
                        (isFemale ? "female" : "male") + "'s boxes (" + error.what() +
                        "): these odds count them as two genes, as the report does."};
        }
    }
    TWindowOdds result{AsWindowOdds(alleles, CalcCatalogueOdds(catalogue, female, male, clutch)), {}};
    // Fractions compare exactly, so rounding cannot raise the note. Visual Motley with visual
    // Stripe differs: the report has one normal look, surely het for both, while the catalogue's
    // babies show Motley.
    if (OutcomeOf(result.Odds) != OutcomeOf(report)) {
        result.Note = "Motley and Stripe are two alleles of one gene: these odds take Motley over Stripe; the report "
                      "counts them as two genes.";
    }
    return result;
}

}  // namespace clutchcast
