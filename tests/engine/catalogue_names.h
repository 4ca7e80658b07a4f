#pragma once
// Records written with a catalogue's own names, as a keeper reads them: a
// look's number (Look("Ultramel")), a gene's (Gene("Stripe")) and a set of
// looks. A name the catalogue does not hold fails the test at once instead
// of standing for some other number.

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/family/collection.h"
#include "engine/genetics/genetics_catalogue.h"

namespace clutchcast::test {

// The look of that exact name (no spelling, no other case).
inline int Look(std::string_view name, const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue())
{
    for (std::size_t look = 0; look < catalogue.Looks.size(); ++look) {
        if (catalogue.Looks[look].Name == name) {
            return static_cast<int>(look);
        }
    }
    throw std::logic_error("the catalogue has no look " + std::string(name));
}

// The gene (a locus's mutant allele) of that exact name.
inline int Gene(std::string_view name, const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue())
{
    for (int gene = 0; gene < catalogue.GeneCount(); ++gene) {
        if (catalogue.GeneName(gene) == name) {
            return gene;
        }
    }
    throw std::logic_error("the catalogue has no gene " + std::string(name));
}

// The built-in catalogue with Hypo made dominant, its homozygote alike: a
// dominant locus the window's genes can record. Its looks and genes are
// numbered as the built-in one's.
inline const TGeneticsCatalogue& DominantHypoCatalogue()
{
    static const TGeneticsCatalogue catalogue = [] {
        TGeneticsCatalogue made = BuiltInGeneticsCatalogue();
        made.Loci.at(static_cast<std::size_t>(made.FindLocus("Hypo"))).Alleles.at(0).Mode = TAlleleMode::Dominant;
        return made;
    }();
    return catalogue;
}

inline TLooks Looks(std::initializer_list<std::string_view> names,
                    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue())
{
    TLooks looks;
    for (const std::string_view name : names) {
        looks.Include(Look(name, catalogue));
    }
    return looks;
}

}  // namespace clutchcast::test
