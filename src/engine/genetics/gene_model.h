#pragma once
// How one gene passes on and shows, as data: the genotypes an animal can have,
// the gametes each genotype makes, the genotype two gametes make, which
// genotypes show the gene, and what a bought-in animal's record says about
// its genotype. The family chances read only this, so a dominant gene or a
// locus with two mutant alleles is a new table, not new reckoning.
//
// Every weight is a whole number out of a stated scale (gametes out of
// GameteScale, founders' priors out of PriorScale), so the reckoning stays in
// integers and divides once at the end.

#include <array>
#include <string>
#include <vector>

#include "engine/odds/odds.h"

namespace clutchcast {

struct TGeneModel {
    std::vector<std::string> GenotypeNames;  // "normal", "het", "visual"
    int AlleleCount = 0;
    // [genotype][allele]: how often the genotype passes that allele, out of
    // GameteScale; each row adds up to GameteScale.
    std::vector<std::vector<int>> Gametes;
    int GameteScale = 1;
    // [dam's allele][sire's allele]: the genotype of the baby.
    std::vector<std::vector<int>> Zygote;
    // [genotype]: true when an animal of that genotype shows the gene.
    std::vector<bool> Shows;
    // The genotype a "het X" claim names.
    int Carrier = 0;
    // A founder's genotype before any breeding is seen, out of PriorScale, per
    // genotype: when it shows the gene, when it does not and has no claim, and
    // for each claim (indexed by THetCertainty).
    int PriorScale = 1;
    std::vector<int> PriorShowing;
    std::vector<int> PriorUnclaimed;
    std::array<std::vector<int>, 3> PriorClaimed;

    // [dam][sire][child]: Transmission worked out once, as the reckoning asks
    // it for every animal; filled by Complete.
    std::vector<int> Transmissions;

    [[nodiscard]] int GenotypeCount() const { return static_cast<int>(Shows.size()); }
    void Complete();
    // How often a dam and a sire of these genotypes make a baby of genotype
    // child, out of GameteScale squared.
    [[nodiscard]] int Transmission(int dam, int sire, int child) const;
};

// How often a baby of a dam and a sire of these genotypes shows the gene
// (or, with shows false, does not), out of the model's GameteScale squared.
[[nodiscard]] int LookWeight(const TGeneModel& model, int dam, int sire, bool shows);

// A simple recessive gene: genotypes 0, 1, 2 copies of the mutant allele;
// shows with 2 copies; "het" is 1 copy; "66% het" is 1 copy with chance 2/3,
// otherwise none.
[[nodiscard]] const TGeneModel& SimpleRecessiveModel();
// The model of gene 0..kGeneCount-1; today every gene is simple recessive.
[[nodiscard]] const TGeneModel& ModelOfGene(int gene);

}  // namespace clutchcast
