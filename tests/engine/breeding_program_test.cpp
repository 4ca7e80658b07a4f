// The generated breeding programs: the size asked for, sound records, every
// gene in play, and no clash anywhere for the family chances.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "breeding_program.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/genetics_catalogue.h"

namespace clutchcast {
namespace {

struct TProgramCase {
    const char* Name;
    TBreedingOptions Options;
    std::size_t MinAnimals;
    std::size_t MaxAnimals;
    std::size_t MinClutches;
    std::size_t MaxClutches;
};

class BreedingProgram : public testing::TestWithParam<TProgramCase> { };

TEST_P(BreedingProgram, HasTheSizeAndSoundRecordsWithoutClashes)
{
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
        const TCollection program = MakeBreedingProgram(seed, GetParam().Options);
        EXPECT_GE(program.Animals.size(), GetParam().MinAnimals);
        EXPECT_LE(program.Animals.size(), GetParam().MaxAnimals);
        EXPECT_GE(program.Clutches.size(), GetParam().MinClutches);
        EXPECT_LE(program.Clutches.size(), GetParam().MaxClutches);

        std::set<std::string> names;
        std::set<TAnimalId> seen;
        TTraitSet shown;
        TTraitSet claimed;
        int holdbacks = 0;
        int inLine = 0;
        for (const auto& animal : program.Animals) {
            EXPECT_TRUE(names.insert(animal.Name).second) << animal.Name;
            EXPECT_TRUE(animal.Hatched.has_value());
            EXPECT_NE(animal.Sex, TSex::Unknown);
            if (animal.Dam) {
                EXPECT_TRUE(seen.contains(*animal.Dam) && seen.contains(*animal.Sire)) << animal.Name;
            }
            seen.insert(animal.Id);
            for (unsigned gene = 0; gene < kGeneCount; ++gene) {
                if (animal.Looks.Contains(gene)) {
                    shown.Include(gene);
                }
            }
            for (const auto& claim : animal.Hets) {
                claimed.Include(static_cast<unsigned>(claim.Gene));
            }
            holdbacks += animal.Status == TStatus::Holdback || (animal.Dam && animal.Status == TStatus::Active) ? 1 : 0;
        }
        for (const auto& clutch : program.Clutches) {
            const auto& dam = program.Animals[static_cast<std::size_t>(clutch.Dam - 1)];
            const auto& sire = program.Animals[static_cast<std::size_t>(clutch.Sire - 1)];
            const bool sharesParent = dam.Dam && sire.Dam && (dam.Dam == sire.Dam || dam.Sire == sire.Sire);
            const bool pairBack = dam.Id == sire.Dam || sire.Id == dam.Sire;
            inLine += sharesParent || pairBack ? 1 : 0;
        }
        EXPECT_GT(holdbacks, 0);
        EXPECT_GT(inLine, 0);
        for (unsigned gene = 0; gene < kGeneCount; ++gene) {
            EXPECT_TRUE(shown.Contains(gene) || claimed.Contains(gene)) << "gene " << gene;
        }

        const TFamilyChances chances(program, {}, &BuiltInGeneticsCatalogue());
        for (const auto& chance : chances.AllHetChances()) {
            ASSERT_EQ(chance.Answer.Kind, TAnswerKind::Exact) << chance.Answer.Message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BreedingProgram,
                         testing::Values(TProgramCase{"large", LargeProgram(), 850, 1200, 120, 180},
                                         TProgramCase{"small", SmallProgram(), 110, 200, 18, 30}),
                         [](const testing::TestParamInfo<TProgramCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace clutchcast
