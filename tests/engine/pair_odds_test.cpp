// The odds from each gene's joint law of the parents' genotypes, checked by
// brute force: every combination of the parents' true genotypes, each baby
// genotype of it, summed exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/odds/odds.h"

namespace clutchcast {
namespace {

// A law over the nine (female, male) genotype pairs with a few random
// non-zero weights: related parents give laws that are no product.
TGeneJoint RandomJoint(std::mt19937& random)
{
    TGeneJoint joint;
    std::uniform_int_distribution<int> weight(0, 3);
    int total = 0;
    std::array<int, 9> weights{};
    while (total == 0) {
        for (int& w : weights) {
            w = weight(random) == 0 ? weight(random) : 0;
            total += w;
        }
    }
    for (std::size_t i = 0; i < weights.size(); ++i) {
        joint.Chances.at(i) = TFraction(weights.at(i), total);
    }
    return joint;
}

// Normal parents for the genes a case leaves out.
TPairGenotypes NormalParents()
{
    TPairGenotypes parents;
    for (TGeneJoint& joint : parents) {
        joint.At(0, 0) = 1;
    }
    return parents;
}

struct Reckoned {
    TFraction chance;
    std::map<int, TFraction> het;  // per unshown gene: chance of look and het
    long double atLeastOne = 0;
};

// Every look by brute force over the first `genes` genes.
std::map<std::uint16_t, Reckoned> BruteForce(const TPairGenotypes& parents, int genes, int clutch)
{
    std::map<std::uint16_t, Reckoned> looks;
    int combinations = 1;
    for (int g = 0; g < genes; ++g) {
        combinations *= 9;
    }
    for (int combination = 0; combination < combinations; ++combination) {
        TFraction weight = 1;
        std::vector<std::pair<int, int>> pairs;  // per gene: female, male copies
        for (int g = 0, rest = combination; g < genes; ++g, rest /= 9) {
            pairs.emplace_back(rest % 9 / 3, rest % 3);
            weight *= parents.at(static_cast<std::size_t>(g)).At(pairs.back().first, pairs.back().second);
        }
        if (weight.IsZero()) {
            continue;
        }
        // The baby's copies per gene: 0, 1, 2 with the chances k_f/2, k_m/2 give.
        std::map<std::uint16_t, TFraction> perEgg;
        std::map<std::pair<std::uint16_t, int>, TFraction> hetPerEgg;
        int babies = 1;
        for (int g = 0; g < genes; ++g) {
            babies *= 3;
        }
        for (int baby = 0; baby < babies; ++baby) {
            TFraction p = 1;
            std::uint16_t shows = 0;
            std::vector<int> copies;
            for (int g = 0, rest = baby; g < genes; ++g, rest /= 3) {
                const TFraction qf(pairs[static_cast<std::size_t>(g)].first, 2);
                const TFraction qm(pairs[static_cast<std::size_t>(g)].second, 2);
                const int c = rest % 3;
                copies.push_back(c);
                const TFraction one = 1;
                p *= c == 2 ? qf * qm : c == 1 ? qf * (one - qm) + (one - qf) * qm : (one - qf) * (one - qm);
                if (c == 2) {
                    shows = static_cast<std::uint16_t>(shows | (1U << static_cast<unsigned>(g)));
                }
            }
            if (p.IsZero()) {
                continue;
            }
            perEgg[shows] += p;
            for (int g = 0; g < genes; ++g) {
                if (copies[static_cast<std::size_t>(g)] == 1) {
                    hetPerEgg[{shows, g}] += p;
                }
            }
        }
        for (const auto& [shows, p] : perEgg) {
            Reckoned& look = looks[shows];
            look.chance += weight * p;
            look.atLeastOne += static_cast<long double>(weight.ToDouble()) *
                               (1.0L - std::pow(1.0L - static_cast<long double>(p.ToDouble()), clutch));
        }
        for (const auto& [key, p] : hetPerEgg) {
            looks[key.first].het[key.second] += weight * p;
        }
    }
    return looks;
}

class PairOddsBruteForce : public ::testing::TestWithParam<unsigned> { };

TEST_P(PairOddsBruteForce, AgreesForParentsOfAnyJointLaw)
{
    std::mt19937 random(GetParam());
    const int genes = 1 + static_cast<int>(GetParam() % 3);
    const int clutch = 1 + static_cast<int>(GetParam() * 7 % 40);
    TPairGenotypes parents = NormalParents();
    for (int g = 0; g < genes; ++g) {
        parents.at(static_cast<std::size_t>(g)) = RandomJoint(random);
    }
    const TOddsResult odds = CalcPairOdds(parents, clutch);
    const auto expected = BruteForce(parents, genes, clutch);
    ASSERT_EQ(odds.Phenotypes.size(), expected.size());
    TFraction total;
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        const auto found = expected.find(look.Shows.Bits());
        ASSERT_NE(found, expected.end()) << look.Looks;
        const Reckoned& truth = found->second;
        EXPECT_EQ(look.Chance, truth.chance) << look.Looks;
        total += look.Chance;
        EXPECT_NEAR(look.AtLeastOne, static_cast<double>(truth.atLeastOne), 1e-12) << look.Looks;
        std::map<int, TFraction> hets;
        for (const TPossibleHet& het : look.Hets) {
            hets[het.Gene] = het.Chance;
        }
        for (const auto& [gene, joint] : truth.het) {
            EXPECT_EQ(hets[gene], joint / truth.chance) << look.Looks << " gene " << gene;
        }
        EXPECT_EQ(hets.size(), truth.het.size()) << look.Looks;
    }
    EXPECT_TRUE(total.IsOne());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PairOddsBruteForce, ::testing::Range(1U, 41U));

TEST(PairOdds, RefusesALawThatIsNoLaw)
{
    TPairGenotypes parents = NormalParents();
    parents.at(0).At(1, 1) = TFraction(1, 2);
    EXPECT_THROW((void)CalcPairOdds(parents), std::invalid_argument);
    parents.at(0).At(0, 0) = TFraction(-1, 2);
    parents.at(0).At(2, 2) = 1;
    EXPECT_THROW((void)CalcPairOdds(parents), std::invalid_argument);
}

// The parents of two siblings of a 66 % het mother and a normal father: both
// carry with chance 1/3, but together more often than a product says.
TEST(PairOdds, RelatedParentsAreNoProduct)
{
    TPairGenotypes parents = NormalParents();
    TGeneJoint& amel = parents.at(0);
    amel.At(0, 0) = TFraction(1, 3) + TFraction(2, 3) * TFraction(1, 4);
    amel.At(1, 0) = TFraction(2, 3) * TFraction(1, 4);
    amel.At(0, 1) = TFraction(2, 3) * TFraction(1, 4);
    amel.At(1, 1) = TFraction(2, 3) * TFraction(1, 4);
    const TOddsResult odds = CalcPairOdds(parents);
    ASSERT_EQ(odds.Phenotypes.size(), 2U);
    EXPECT_EQ(odds.Phenotypes[1].Looks, "Amel");
    EXPECT_EQ(odds.Phenotypes[1].Chance, TFraction(1, 24));
}

}  // namespace
}  // namespace clutchcast
