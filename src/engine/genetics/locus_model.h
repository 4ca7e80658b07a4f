#pragma once
// The model of one catalogue locus: its genotypes are the unordered pairs of
// its alleles (the normal allele and k mutant ones make (k+1)(k+2)/2), each
// passes either allele with equal chance, two gametes make the pair, and the
// catalogue says what each pair shows. Built into the family reckoning's
// TGeneModel, so every feature reckons a locus through the one table.
//
// Alleles are numbered 0 for the normal allele and i for the locus's
// Alleles[i - 1]; genotypes (a, b) with a <= b in lexicographic order, so a
// locus of one mutant allele has normal, one copy, two copies: the order of
// SimpleRecessiveModel.

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/genetics/gene_model.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

struct TLocusModel {
    int Locus = 0;
    // Gametes, zygotes and transmissions over the genotypes below. Shows is
    // true for a genotype that shows any look. The three founder priors of
    // the struct speak of the first mutant allele (the whole story of a
    // locus of one allele); FounderPrior answers any claim. PriorClaimed is
    // empty where "het X" cannot hold (X shows with one copy).
    TGeneModel Model;
    std::vector<std::array<int, 2>> GenotypeAlleles;  // a <= b
    std::vector<int> GenotypeLook;                    // kNoLook when it shows nothing
    // The mutant allele a genotype carries without showing it (Stripe under
    // Motley, any allele of a normal-looking animal), or 0.
    std::vector<int> GenotypeHidden;

    [[nodiscard]] int MutantAlleleCount() const { return Model.AlleleCount - 1; }
    [[nodiscard]] int GenotypeCount() const { return Model.GenotypeCount(); }
    [[nodiscard]] int GenotypeOf(int a, int b) const;
    // The genotype a look shows bare, without claims: the homozygote of a
    // recessive allele, one copy of a dominant one, the pair of a look of two
    // alleles; the normal genotype for kNoLook.
    [[nodiscard]] int BareGenotype(int look) const;
    // True for a dominant allele whose homozygote looks like one copy: the
    // keeper asks whether an animal showing it is homozygous.
    [[nodiscard]] bool HomozygoteAlike(int allele) const;
};

[[nodiscard]] TLocusModel BuildLocusModel(const TGeneticsCatalogue& catalogue, int locus);

// The same locus over only the genotypes of the normal allele and these
// mutant alleles (the alleles in play): no record can name the others, so
// their genotypes weigh nothing anywhere and only cost the reckoning. Alleles
// keep their numbers, looks their catalogue numbers; GenotypeOf is -1 for a
// pair with an allele left out.
[[nodiscard]] TLocusModel RestrictedLocusModel(const TLocusModel& full, const std::vector<int>& alleles);

// What a keeper's record says of a bought-in animal at one locus: the look it
// shows (kNoLook for none), the alleles it is said to carry unseen ("het",
// "66% het", "50% het") and the dominant alleles it is proven homozygous for.
struct TAlleleClaim {
    int Allele = 1;
    THetCertainty Certainty = THetCertainty::Certain;
};
struct TLocusClaim {
    int Look = kNoLook;
    std::vector<TAlleleClaim> Hets;
    std::vector<int> Homozygous;
};

// A claim the locus cannot hold ("het Tessera", a normal-looking animal "het
// Motley, het Stripe"): one line naming the words and why.
class TLocusClaimError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The founder's genotype before any breeding is seen, in whole numbers out of
// Model.PriorScale: the bare look's genotype, each claimed allele in place of
// its unseen copy with the claim's chance.
[[nodiscard]] std::vector<int> FounderPrior(const TGeneticsCatalogue& catalogue, const TLocusModel& model,
                                            const TLocusClaim& claim);

}  // namespace clutchcast
