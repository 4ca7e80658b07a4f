// The generated breeding programs: the size asked for, sound records in the
// built-in catalogue's looks and genes, every gene bred in play (Ultra beside
// Amel, the dominant Tessera), founders' claims that fit their looks, and no
// clash anywhere for the family chances.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "breeding_program.h"
#include "catalogue_names.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/locus_model.h"

namespace clutchcast {
namespace {

using test::Gene;
using test::Look;

// What the programs breed: the window's nine genes, Ultra and Tessera.
constexpr std::array<std::string_view, 11> kBred = {"Amel",    "Ultra", "Anery A",  "Charcoal", "Stripe", "Motley",
                                                    "Caramel", "Hypo",  "Lavender", "Bloodred", "Tessera"};

// The four bounds are inclusive and hold for the program of each single seed, not for a total over
// the seeds. The rows below fill the fields by position, so their order here matters.
struct TProgramCase {
    const char* Name;
    TBreedingOptions Options;
    std::size_t MinAnimals;
    std::size_t MaxAnimals;
    std::size_t MinClutches;
    std::size_t MaxClutches;
    std::uint32_t Seeds;  // 1 .. Seeds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TProgramCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TProgramCase& program, std::ostream* os)
{
    *os << program.Name;
}

class BreedingProgram : public testing::TestWithParam<TProgramCase> { };

// Each founder's record locus by locus, as the catalogue reads a founder:
// one look at most, and its claims a genotype can stand behind.
void ExpectFoundersRecordFits(const TAnimal& animal)
{
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    std::map<int, TLocusClaim> loci;
    for (const int look : animal.Looks) {
        // The first use of a locus creates its claim, and the check below relies on that fresh
        // claim starting at kNoLook. A second look at the same locus then finds the first one
        // still there.
        TLocusClaim& claim = loci[catalogue.Looks.at(static_cast<std::size_t>(look)).Locus];
        EXPECT_EQ(claim.Look, kNoLook) << animal.Name << " shows two looks of one locus";
        claim.Look = look;
    }
    for (const THetClaim& het : animal.Hets) {
        // Genes are numbered across the whole catalogue, while a claim wants an allele within its
        // locus. Hets of two alleles of one locus therefore land in the same claim and are judged
        // together.
        const TGeneRef ref = catalogue.AlleleOfGene(het.Gene);
        loci[ref.Locus].Hets.push_back({ref.Allele, het.Certainty});
    }
    for (const int gene : animal.Homozygous) {
        const TGeneRef ref = catalogue.AlleleOfGene(gene);
        loci[ref.Locus].Homozygous.push_back(ref.Allele);
    }
    for (const auto& [locus, claim] : loci) {
        // FounderPrior is called only for its refusal: it throws when no genotype fits the claim.
        // Catching inside the loop lets the remaining loci be checked and puts the animal's name
        // in the failure.
        try {
            static_cast<void>(FounderPrior(catalogue, BuildLocusModel(catalogue, locus), claim));
        } catch (const TLocusClaimError& error) {
            ADD_FAILURE() << animal.Name << ": " << error.what();
        }
    }
}

TEST_P(BreedingProgram, HasTheSizeAndSoundRecordsWithoutClashes)
{
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    // These five counts run over all the seeds and are checked only after the loop, so one seed's
    // program may lack such an animal without failing.
    int ultramels = 0;
    int ultraCarriers = 0;
    int tesseras = 0;
    int homozygousTesseras = 0;
    int motleyStripes = 0;  // Motleys that may carry Stripe
    for (std::uint32_t seed = 1; seed <= GetParam().Seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TCollection program = MakeBreedingProgram(seed, GetParam().Options);
        EXPECT_GE(program.Animals.size(), GetParam().MinAnimals);
        EXPECT_LE(program.Animals.size(), GetParam().MaxAnimals);
        EXPECT_GE(program.Clutches.size(), GetParam().MinClutches);
        EXPECT_LE(program.Clutches.size(), GetParam().MaxClutches);
        const TFamilyChances chances(program, {}, &catalogue);

        std::set<std::string> names;
        // Holds the ids met so far in list order. Looking up parents here demands more than that
        // they exist: both must stand before their offspring in the list.
        std::set<TAnimalId> seen;
        std::set<int> shown;
        std::set<int> claimed;
        int holdbacks = 0;
        int inLine = 0;
        for (const auto& animal : program.Animals) {
            EXPECT_TRUE(names.insert(animal.Name).second) << animal.Name;
            EXPECT_TRUE(animal.Hatched.has_value());
            EXPECT_NE(animal.Sex, TSex::Unknown);
            if (animal.Dam) {
                // Only Dam is tested before Sire is dereferenced, so a record with a dam must name
                // a sire as well.
                EXPECT_TRUE(seen.contains(*animal.Dam) && seen.contains(*animal.Sire)) << animal.Name;
                // An animal with parents is proven het or not claimed.
                for (const THetClaim& claim : animal.Hets) {
                    EXPECT_EQ(claim.Certainty, THetCertainty::Certain) << animal.Name;
                }
            } else {
                ExpectFoundersRecordFits(animal);
            }
            seen.insert(animal.Id);
            for (const std::string_view name : kBred) {
                // A gene counts as bred if it is seen in some animal's looks or named in a het or
                // homozygous claim. The two sets are filled separately and joined only in the
                // check after the clutches.
                if (chances.ShowsGene(animal.Id, Gene(name))) {
                    shown.insert(Gene(name));
                }
            }
            for (std::size_t i = 0; i < animal.Hets.size(); ++i) {
                // Strictly rising gene numbers also rule out the same gene claimed twice. The test
                // for i == 0 comes first so that the entry before the first one is not read.
                EXPECT_TRUE(i == 0 || animal.Hets[i - 1].Gene < animal.Hets[i].Gene) << animal.Name;
                claimed.insert(animal.Hets[i].Gene);
            }
            claimed.insert(animal.Homozygous.begin(), animal.Homozygous.end());
            // An active animal counts only when it has parents, meaning it was bred in the program
            // and kept. An active founder does not.
            holdbacks += animal.Status == TStatus::Holdback || (animal.Dam && animal.Status == TStatus::Active) ? 1 : 0;

            ultramels += animal.Looks.Contains(Look("Ultramel")) ? 1 : 0;
            // Chance is read only from an Exact answer, and a chance of zero does not make a
            // carrier.
            const TGeneAnswer ultra = chances.HetChance(animal.Id, Gene("Ultra"));
            ultraCarriers += ultra.Kind == TAnswerKind::Exact && !ultra.Chance.IsZero() ? 1 : 0;
            tesseras += animal.Looks.Contains(Look("Tessera")) ? 1 : 0;
            // The whole list is compared, so an animal with a further homozygous claim beside
            // Tessera is not counted.
            homozygousTesseras += animal.Homozygous == std::vector<int>{Gene("Tessera")} ? 1 : 0;
            const TGeneAnswer stripe = chances.HetChance(animal.Id, Gene("Stripe"));
            motleyStripes +=
                animal.Looks.Contains(Look("Motley")) && stripe.Kind == TAnswerKind::Exact && !stripe.Chance.IsZero()
                    ? 1
                    : 0;
        }
        for (const auto& clutch : program.Clutches) {
            // Ids serve as positions counted from one: the animal with id 1 is Animals[0]. A
            // program numbered otherwise would pair the wrong animals here.
            const auto& dam = program.Animals[static_cast<std::size_t>(clutch.Dam - 1)];
            const auto& sire = program.Animals[static_cast<std::size_t>(clutch.Sire - 1)];
            // Both animals must have parents before the parents are compared, because two empty
            // optionals are equal and any two founders would pass as siblings. One common parent
            // is enough, so half siblings count.
            const bool sharesParent = dam.Dam && sire.Dam && (dam.Dam == sire.Dam || dam.Sire == sire.Sire);
            // A dam put to her son, or a sire to his daughter. A founder's empty parent never
            // equals an id, so this needs no guard.
            const bool pairBack = dam.Id == sire.Dam || sire.Id == dam.Sire;
            inLine += sharesParent || pairBack ? 1 : 0;
        }
        EXPECT_GT(holdbacks, 0);
        EXPECT_GT(inLine, 0);
        // Unlike the counts after the loop, this asks for all the bred genes within each single
        // program.
        for (const std::string_view name : kBred) {
            EXPECT_TRUE(shown.contains(Gene(name)) || claimed.contains(Gene(name))) << name;
        }

        // Every record true: no clash for any gene of any animal, the
        // chance of one copy or of two; the first one met is named.
        std::string clash;
        for (const auto& animal : program.Animals) {
            for (int gene = 0; gene < chances.GeneCount() && clash.empty(); ++gene) {
                for (const TGeneAnswer& answer :
                     {chances.HetChance(animal.Id, gene), chances.HomozygousChance(animal.Id, gene)}) {
                    if (answer.Kind != TAnswerKind::Exact && clash.empty()) {
                        clash = answer.Message;
                    }
                }
            }
        }
        EXPECT_EQ(clash, "");
    }
    EXPECT_GT(ultramels, 0);
    EXPECT_GT(ultraCarriers, 0);
    EXPECT_GT(tesseras, 0);
    EXPECT_GT(homozygousTesseras, 0);
    EXPECT_GT(motleyStripes, 0);
}

// The small size runs 60 seeds and the large one 8. The Name of each row becomes the end of the
// test's name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, BreedingProgram,
                         testing::Values(TProgramCase{"large", LargeProgram(), 850, 1200, 120, 180, 8},
                                         TProgramCase{"small", SmallProgram(), 110, 200, 18, 30, 60}),
                         [](const testing::TestParamInfo<TProgramCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace clutchcast
