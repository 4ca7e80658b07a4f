// The family chances through a catalogue, where a locus may hold two of the
// window's genes (Motley over Stripe) or a dominant allele: checked against
// an enumeration of every allele pair of every animal of small families with
// loops, each parent passing either allele with chance 1/2, and against
// examples worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/window_genes.h"

namespace clutchcast {
namespace {

constexpr int kAmel = 0;
constexpr int kStripe = 3;
constexpr int kMotley = 4;
constexpr int kHypo = 6;

// The built-in catalogue with Hypo made dominant, its homozygote alike: a
// dominant locus the window's genes can record.
const TGeneticsCatalogue& DominantHypoCatalogue()
{
    static const TGeneticsCatalogue catalogue = [] {
        TGeneticsCatalogue made = BuiltInGeneticsCatalogue();
        made.Loci.at(static_cast<std::size_t>(made.FindLocus("Hypo"))).Alleles.at(0).Mode = TAlleleMode::Dominant;
        return made;
    }();
    return catalogue;
}

// One locus as the keeper sees it, written out from the hobby's rules rather
// than read from the engine: its alleles (0 normal, then the genes'), and
// which of the genes each allele pair shows and hides.
struct TLocusRules {
    std::vector<int> Genes;  // the window's genes, allele 1, 2, ... of the test's numbering
    // [a][b], a <= b: bit i when Genes[i] shows.
    std::map<std::pair<int, int>, unsigned> Shows;
    // [a][b]: the allele carried unseen, or 0.
    std::map<std::pair<int, int>, int> Hides;
    // A bare look's genotype on a founder: shows bits -> allele pair.
    std::map<unsigned, std::pair<int, int>> Bare;
};

// Motley (allele 2) over Stripe (allele 1), both recessive to normal.
TLocusRules MotleyStripeRules()
{
    TLocusRules rules;
    rules.Genes = {kStripe, kMotley};
    rules.Shows = {{{0, 0}, 0U}, {{0, 1}, 0U}, {{0, 2}, 0U}, {{1, 1}, 1U}, {{1, 2}, 2U}, {{2, 2}, 2U}};
    rules.Hides = {{{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 2}, {{1, 1}, 0}, {{1, 2}, 1}, {{2, 2}, 0}};
    rules.Bare = {{0U, {0, 0}}, {1U, {1, 1}}, {2U, {2, 2}}};
    return rules;
}

// Hypo dominant: one copy shows, the homozygote alike; nothing hides.
TLocusRules DominantRules()
{
    TLocusRules rules;
    rules.Genes = {kHypo};
    rules.Shows = {{{0, 0}, 0U}, {{0, 1}, 1U}, {{1, 1}, 1U}};
    rules.Hides = {{{0, 0}, 0}, {{0, 1}, 0}, {{1, 1}, 0}};
    rules.Bare = {{0U, {0, 0}}, {1U, {0, 1}}};
    return rules;
}

std::pair<int, int> Ordered(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Every allele pair of every animal, weighed by the founders' records,
// Mendel and every look, proven het and counted baby.
class TLocusBruteForce {
public:
    TLocusBruteForce(const TCollection& collection, const TLocusRules& rules, int alleles) : rules_(rules)
    {
        for (int a = 0; a <= alleles; ++a) {
            for (int b = a; b <= alleles; ++b) {
                pairs_.emplace_back(a, b);
            }
        }
        const auto indexOf = [&](TAnimalId id) {
            for (std::size_t i = 0; i < collection.Animals.size(); ++i) {
                if (collection.Animals[i].Id == id) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        for (const TAnimal& animal : collection.Animals) {
            TNode node;
            node.Shows = Bits(animal.Looks);
            for (const THetClaim& claim : animal.Hets) {
                for (std::size_t i = 0; i < rules.Genes.size(); ++i) {
                    if (claim.Gene == rules.Genes[i]) {
                        node.Claims.emplace_back(static_cast<int>(i) + 1, claim.Certainty);
                    }
                }
            }
            if (animal.Dam) {
                node.Dam = indexOf(*animal.Dam);
                node.Sire = indexOf(*animal.Sire);
            }
            nodes_.push_back(node);
        }
        for (const TClutch& clutch : collection.Clutches) {
            for (const TBabyCount& babies : clutch.Babies) {
                counts_.push_back({indexOf(clutch.Dam), indexOf(clutch.Sire), Bits(babies.Looks), babies.Count});
            }
        }
        const std::size_t n = nodes_.size();
        const std::size_t kinds = pairs_.size();
        joint_.assign(n * n * kinds * kinds, 0);
        std::vector<std::size_t> g(n, 0);
        while (true) {
            const TFraction weight = Weight(g);
            if (!weight.IsZero()) {
                total_ += weight;
                for (std::size_t a = 0; a < n; ++a) {
                    for (std::size_t b = 0; b < n; ++b) {
                        joint_[((a * n + b) * kinds + g[a]) * kinds + g[b]] += weight;
                    }
                }
            }
            std::size_t i = 0;
            while (i < n && ++g[i] == kinds) {
                g[i++] = 0;
            }
            if (i == n) {
                break;
            }
        }
    }

    [[nodiscard]] bool Possible() const { return !total_.IsZero(); }
    [[nodiscard]] std::size_t Genotypes() const { return pairs_.size(); }
    [[nodiscard]] TFraction Joint(std::size_t a, std::size_t b, std::size_t ga, std::size_t gb) const
    {
        const std::size_t kinds = pairs_.size();
        return joint_[((a * nodes_.size() + b) * kinds + ga) * kinds + gb] / total_;
    }
    // The chance that the animal holds two copies of allele.
    [[nodiscard]] TFraction Twice(std::size_t a, int allele) const
    {
        const auto at = std::find(pairs_.begin(), pairs_.end(), std::pair<int, int>(allele, allele));
        const auto g = static_cast<std::size_t>(at - pairs_.begin());
        return Joint(a, a, g, g);
    }
    // The chance that the animal carries allele unseen.
    [[nodiscard]] TFraction Hidden(std::size_t a, int allele) const
    {
        TFraction chance;
        for (std::size_t g = 0; g < pairs_.size(); ++g) {
            if (rules_.Hides.at(pairs_[g]) == allele) {
                chance += Joint(a, a, g, g);
            }
        }
        return chance;
    }

private:
    struct TNode {
        unsigned Shows = 0;
        std::vector<std::pair<int, THetCertainty>> Claims;  // allele, certainty
        int Dam = -1;
        int Sire = -1;
    };
    struct TCount {
        int Dam;
        int Sire;
        unsigned Shows;
        int Count;
    };
    const TLocusRules& rules_;
    std::vector<std::pair<int, int>> pairs_;
    std::vector<TNode> nodes_;
    std::vector<TCount> counts_;
    std::vector<TFraction> joint_;
    TFraction total_;

    [[nodiscard]] unsigned Bits(const TLooks& looks) const
    {
        unsigned bits = 0;
        for (std::size_t i = 0; i < rules_.Genes.size(); ++i) {
            if (looks.Contains(static_cast<unsigned>(rules_.Genes[i]))) {
                bits |= 1U << i;
            }
        }
        return bits;
    }
    // The chance that a baby of the two pairs is the pair child.
    static TFraction Child(std::pair<int, int> dam, std::pair<int, int> sire, std::pair<int, int> child)
    {
        TFraction chance;
        for (const int d : {dam.first, dam.second}) {
            for (const int s : {sire.first, sire.second}) {
                if (Ordered(d, s) == child) {
                    chance += TFraction(1, 4);
                }
            }
        }
        return chance;
    }
    // A bought-in animal's record: its bare look, each claimed allele in
    // place of an unseen copy with its chance, or nothing it can be.
    [[nodiscard]] TFraction Prior(const TNode& node, std::pair<int, int> genotype) const
    {
        const auto bare = rules_.Bare.find(node.Shows);
        if (bare == rules_.Bare.end() || node.Claims.size() > 1) {
            return {0};
        }
        if (node.Claims.empty()) {
            return {genotype == bare->second ? 1 : 0};
        }
        const auto [allele, certainty] = node.Claims.front();
        // The claimed allele takes the copy that does not show.
        const int shown = bare->second.second;
        const std::pair<int, int> carrier = Ordered(node.Shows == 0 ? 0 : shown, allele);
        if (rules_.Shows.at(carrier) != node.Shows || rules_.Hides.at(carrier) != allele) {
            return {0};
        }
        TFraction p = CertaintyChance(certainty);
        if (genotype == carrier) {
            return p;
        }
        return genotype == bare->second ? TFraction(1) - p : TFraction(0);
    }
    [[nodiscard]] TFraction Weight(const std::vector<std::size_t>& g) const
    {
        TFraction weight(1);
        for (std::size_t i = 0; i < nodes_.size() && !weight.IsZero(); ++i) {
            const TNode& node = nodes_[i];
            const auto genotype = pairs_[g[i]];
            if (node.Dam < 0) {
                weight *= Prior(node, genotype);
                continue;
            }
            weight *= Child(pairs_[g[static_cast<std::size_t>(node.Dam)]],
                            pairs_[g[static_cast<std::size_t>(node.Sire)]], genotype);
            if (rules_.Shows.at(genotype) != node.Shows) {
                weight = TFraction(0);
            }
            for (const auto& [allele, certainty] : node.Claims) {
                if (rules_.Hides.at(genotype) != allele) {
                    weight = TFraction(0);
                }
            }
        }
        for (const TCount& count : counts_) {
            TFraction each;
            for (const auto& child : pairs_) {
                if (rules_.Shows.at(child) == count.Shows) {
                    each += Child(pairs_[g[static_cast<std::size_t>(count.Dam)]],
                                  pairs_[g[static_cast<std::size_t>(count.Sire)]], child);
                }
            }
            for (int k = 0; k < count.Count; ++k) {
                weight *= each;
            }
        }
        return weight;
    }
};

// A small random family with loops, its records true to allele pairs drawn
// at the locus (founders' claims sometimes only possible, now and then a
// record that cannot be true), babies of random earlier animals, a counted
// clutch or two.
TCollection RandomLocusFamily(std::uint32_t seed, const TLocusRules& rules, int alleles)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    const auto looksOf = [&](std::pair<int, int> genotype) {
        TLooks looks;
        for (std::size_t i = 0; i < rules.Genes.size(); ++i) {
            if (((rules.Shows.at(genotype) >> i) & 1U) != 0) {
                looks.Include(static_cast<unsigned>(rules.Genes[i]));
            }
        }
        return looks;
    };
    const auto gamete = [&](std::pair<int, int> parent) { return pick(2) == 0 ? parent.first : parent.second; };
    TCollection collection;
    std::vector<std::pair<int, int>> truth;
    const int founders = 2 + pick(2);
    const int animals = founders + 2 + pick(2);
    for (int i = 0; i < animals; ++i) {
        TAnimal animal;
        animal.Id = i + 1;
        animal.Name = "A" + std::to_string(i + 1);
        animal.Sex = i % 2 == 0 ? TSex::Female : TSex::Male;
        std::pair<int, int> genotype;
        if (i < founders) {
            const int first = pick(alleles + 1);
            genotype = Ordered(first, pick(alleles + 1));
            animal.Looks = looksOf(genotype);
            const int hidden = rules.Hides.at(genotype);
            if (hidden != 0 && pick(3) != 0) {
                animal.Hets.push_back(
                    {rules.Genes[static_cast<std::size_t>(hidden - 1)], static_cast<THetCertainty>(pick(3))});
            } else {
                genotype = rules.Bare.at(rules.Shows.at(genotype));  // the record says the bare look
            }
            if (pick(12) == 0 && rules.Genes.size() > 1) {
                // A normal-looking animal claimed to carry both alleles.
                animal.Looks = TLooks{};
                animal.Hets = {{rules.Genes[0], THetCertainty::Certain}, {rules.Genes[1], THetCertainty::Certain}};
            }
        } else {
            const int dam = pick(i);
            int sire = pick(i);
            while (sire == dam) {
                sire = pick(i);
            }
            animal.Dam = dam + 1;
            animal.Sire = sire + 1;
            const int fromDam = gamete(truth[static_cast<std::size_t>(dam)]);
            genotype = Ordered(fromDam, gamete(truth[static_cast<std::size_t>(sire)]));
            animal.Looks = looksOf(genotype);
            if (const int hidden = rules.Hides.at(genotype); hidden != 0 && pick(3) == 0) {
                animal.Hets.push_back({rules.Genes[static_cast<std::size_t>(hidden - 1)], THetCertainty::Certain});
            }
        }
        truth.push_back(genotype);
        collection.Animals.push_back(animal);
    }
    const int clutches = 1 + pick(2);
    for (int c = 0; c < clutches; ++c) {
        const int dam = pick(animals);
        int sire = pick(animals);
        while (sire == dam) {
            sire = pick(animals);
        }
        TClutch clutch;
        clutch.Id = c + 1;
        clutch.Dam = dam + 1;
        clutch.Sire = sire + 1;
        std::map<std::uint16_t, int> byLook;
        for (int b = 1 + pick(3); b > 0; --b) {
            const int fromDam = gamete(truth[static_cast<std::size_t>(dam)]);
            const auto baby = Ordered(fromDam, gamete(truth[static_cast<std::size_t>(sire)]));
            ++byLook[looksOf(baby).Bits()];
        }
        for (const auto& [bits, count] : byLook) {
            clutch.Babies.push_back({TLooks::FromBits(bits), count});
        }
        collection.Clutches.push_back(clutch);
    }
    return collection;
}

struct TLocusCase {
    const char* Name;
    const TGeneticsCatalogue* Catalogue;
    TLocusRules (*Rules)();
    int Alleles;  // mutant alleles the brute force enumerates
};

void PrintTo(const TLocusCase& locus, std::ostream* os)
{
    *os << locus.Name;
}

class FamilyLociBruteForce : public testing::TestWithParam<std::tuple<TLocusCase, std::uint32_t>> { };

TEST_P(FamilyLociBruteForce, EveryChanceAndPairJointAgrees)
{
    const auto& [locus, seed] = GetParam();
    const TLocusRules rules = locus.Rules();
    const TCollection collection = RandomLocusFamily(seed, rules, locus.Alleles);
    const TFamilyChances chances(collection, {}, locus.Catalogue);
    const TWindowAlleles alleles = FindWindowAlleles(*locus.Catalogue);
    // The brute force numbers the genes' alleles 1, 2, ... in gene order; the
    // locus model numbers them in catalogue order, its genotypes the pairs
    // (a <= b) in lexicographic order.
    std::vector<int> ourAllele(static_cast<std::size_t>(locus.Alleles) + 1, 0);
    for (std::size_t i = 0; i < rules.Genes.size(); ++i) {
        ourAllele[i + 1] = alleles.at(static_cast<std::size_t>(rules.Genes[i])).Allele;
    }
    std::vector<std::size_t> modelIndex;
    {
        const auto& model = chances.LocusOf(rules.Genes.front()).GenotypeAlleles;
        for (int a = 0; a <= locus.Alleles; ++a) {
            for (int b = a; b <= locus.Alleles; ++b) {
                const auto ours =
                    Ordered(ourAllele[static_cast<std::size_t>(a)], ourAllele[static_cast<std::size_t>(b)]);
                const auto at = std::find_if(model.begin(), model.end(), [&ours](const std::array<int, 2>& pair) {
                    return pair[0] == ours.first && pair[1] == ours.second;
                });
                ASSERT_NE(at, model.end());
                modelIndex.push_back(static_cast<std::size_t>(at - model.begin()));
            }
        }
    }
    // Families are reckoned apart: one whose records cannot all be true
    // leaves the others' answers as they are.
    std::map<std::size_t, TCollection> families;
    for (const TAnimal& animal : collection.Animals) {
        families[chances.FamilyOf(animal.Id)].Animals.push_back(animal);
    }
    for (const TClutch& clutch : collection.Clutches) {
        families[chances.FamilyOf(clutch.Dam)].Clutches.push_back(clutch);
    }
    for (const auto& [index, family] : families) {
        const TLocusBruteForce brute(family, rules, locus.Alleles);
        for (std::size_t i = 0; i < rules.Genes.size(); ++i) {
            const int gene = rules.Genes[i];
            for (std::size_t a = 0; a < family.Animals.size(); ++a) {
                const TAnimal& animal = family.Animals[a];
                const TGeneAnswer answer = chances.HetChance(animal.Id, gene);
                if (!brute.Possible()) {
                    EXPECT_EQ(answer.Kind, TAnswerKind::Clash) << animal.Name << " gene " << gene;
                    continue;
                }
                ASSERT_EQ(answer.Kind, TAnswerKind::Exact) << answer.Message;
                EXPECT_EQ(answer.Chance, brute.Hidden(a, static_cast<int>(i) + 1)) << animal.Name << " gene " << gene;
                EXPECT_EQ(chances.HomozygousChance(animal.Id, gene).Chance, brute.Twice(a, static_cast<int>(i) + 1))
                    << animal.Name << " gene " << gene;
                for (std::size_t b = 0; b < family.Animals.size(); ++b) {
                    const TJoint joint = chances.PairJoint(animal.Id, family.Animals[b].Id, gene);
                    ASSERT_EQ(joint.Kind, TAnswerKind::Exact);
                    for (std::size_t ga = 0; ga < brute.Genotypes(); ++ga) {
                        for (std::size_t gb = 0; gb < brute.Genotypes(); ++gb) {
                            EXPECT_EQ(joint.At(static_cast<int>(modelIndex[ga]), static_cast<int>(modelIndex[gb])),
                                      brute.Joint(a, b, ga, gb))
                                << animal.Name << "/" << family.Animals[b].Name << " " << ga << gb;
                        }
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loci, FamilyLociBruteForce,
    testing::Combine(testing::Values(TLocusCase{"MotleyOverStripe", &BuiltInGeneticsCatalogue(), MotleyStripeRules, 2},
                                     TLocusCase{"DominantHypo", &DominantHypoCatalogue(), DominantRules, 1}),
                     testing::Range(std::uint32_t{1}, std::uint32_t{31})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name) + "_" + std::to_string(std::get<1>(info.param));
    });

TLooks LooksOf(std::initializer_list<unsigned> genes)
{
    TLooks looks;
    for (const unsigned gene : genes) {
        looks.Include(gene);
    }
    return looks;
}

TAnimal Animal(TAnimalId id, std::string name, TLooks looks, std::vector<THetClaim> hets = {},
               std::optional<TAnimalId> dam = std::nullopt, std::optional<TAnimalId> sire = std::nullopt)
{
    TAnimal animal;
    animal.Id = id;
    animal.Name = std::move(name);
    animal.Sex = id % 2 == 1 ? TSex::Female : TSex::Male;
    animal.Looks = looks;
    animal.Hets = std::move(hets);
    animal.Dam = dam;
    animal.Sire = sire;
    return animal;
}

TFraction Exact(const TGeneAnswer& answer)
{
    EXPECT_EQ(answer.Kind, TAnswerKind::Exact) << answer.Message;
    return answer.Chance;
}

// Motley shows over Stripe: a Motley x Stripe baby is Motley het Stripe,
// and two such make Motley babies 2/3 het Stripe.
TEST(FamilyLoci, MotleyOverStripeByHand)
{
    TCollection family;
    family.Animals = {Animal(1, "Dot", LooksOf({kMotley})), Animal(2, "Dash", LooksOf({kStripe})),
                      Animal(3, "Pip", LooksOf({kMotley}), {}, 1, 2), Animal(4, "Pod", LooksOf({kMotley}), {}, 1, 2),
                      Animal(5, "Kit", LooksOf({kMotley}), {}, 3, 4)};
    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    EXPECT_EQ(Exact(chances.HetChance(3, kStripe)), TFraction(1));
    EXPECT_EQ(Exact(chances.HetChance(3, kMotley)), TFraction(0));
    EXPECT_EQ(Exact(chances.HetChance(5, kStripe)), TFraction(2, 3));
    // Counted as two genes, a Motley x Stripe baby could not show Motley.
    const TFamilyChances asTwoGenes(family);
    EXPECT_EQ(asTwoGenes.HetChance(3, kMotley).Kind, TAnswerKind::Clash);
}

// A normal-looking animal cannot carry both Motley and Stripe unseen: the
// record is kept, and its locus, and only it, answers with the clash.
TEST(FamilyLoci, ARecordNoGenotypeHoldsClashesForItsLocusOnly)
{
    TCollection family;
    family.Animals = {Animal(
        1, "Smoke", {},
        {{kStripe, THetCertainty::Certain}, {kMotley, THetCertainty::Certain}, {kAmel, THetCertainty::Certain}})};
    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    for (const int gene : {kStripe, kMotley}) {
        const TGeneAnswer answer = chances.HetChance(1, gene);
        ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
        EXPECT_EQ(answer.Message,
                  "Motley/Stripe: these records cannot all be true: Smoke, bought in, is recorded as het Stripe, het "
                  "Motley");
        ASSERT_EQ(answer.ClashRecords.size(), 1U);
        EXPECT_EQ(answer.ClashRecords.front().Kind, TRecordNote::TKind::FounderClaim);
    }
    EXPECT_EQ(Exact(chances.HetChance(1, kAmel)), TFraction(1));
}

// Hypo made dominant, its homozygote alike, stands for Tessera: a Hypo of
// Hypo x Hypo is homozygous 1/3; bred to a normal, five Hypo babies make
// it 1/(1 + 2 (1/2)^5) = 16/17, and one normal baby rules it out.
TEST(FamilyLoci, AHomozygousDominantShowsInEveryBaby)
{
    TCollection family;
    family.Animals = {Animal(1, "Tess", LooksOf({kHypo})), Animal(2, "Tom", LooksOf({kHypo})),
                      Animal(3, "Tia", LooksOf({kHypo}), {}, 1, 2), Animal(4, "Ned", {})};
    family.Animals[2].Sex = TSex::Female;
    const auto after = [&family](std::vector<TBabyCount> babies) {
        TCollection bred = family;
        TClutch clutch;
        clutch.Id = 1;
        clutch.Dam = 3;
        clutch.Sire = 4;
        clutch.Babies = std::move(babies);
        bred.Clutches.push_back(clutch);
        const TFamilyChances chances(bred, {}, &DominantHypoCatalogue());
        return Exact(chances.HomozygousChance(3, kHypo));
    };
    EXPECT_EQ(after({}), TFraction(1, 3));
    EXPECT_EQ(after({{LooksOf({kHypo}), 5}}), TFraction(16, 17));
    EXPECT_EQ(after({{LooksOf({kHypo}), 5}, {{}, 1}}), TFraction(0));
    // The founders' bare look is one copy.
    const TFamilyChances chances(family, {}, &DominantHypoCatalogue());
    EXPECT_EQ(Exact(chances.HomozygousChance(1, kHypo)), TFraction(0));
    EXPECT_EQ(Exact(chances.HetChance(3, kHypo)), TFraction(0));
}

// A look of the pair's odds as "look: chance; het Gene chance, ...".
std::vector<std::string> OddsLines(const TOddsResult& odds)
{
    std::vector<std::string> lines;
    for (const TPhenotypeOdds& look : odds.Phenotypes) {
        std::string line = look.Looks + ": " + look.Chance.Text();
        if (look.Expected != 0) {
            line += " (" + std::to_string(look.Expected) + " expected, " + std::to_string(look.AtLeastOne) + ")";
        }
        for (const TPossibleHet& het : look.Hets) {
            line += "; het " + std::string(TraitName[static_cast<std::size_t>(het.Gene)]) + " " + het.Chance.Text();
        }
        lines.push_back(line);
    }
    return lines;
}

// The pairs in a collection: Motley x Stripe, and two of their
// babies, whose odds are those of two Motley het Stripe.
TEST(FamilyLoci, PairOddsTakeMotleyOverStripe)
{
    TCollection family;
    family.Animals = {Animal(1, "Dot", LooksOf({kMotley})), Animal(2, "Dash", LooksOf({kStripe})),
                      Animal(3, "Pip", LooksOf({kMotley}), {}, 1, 2), Animal(4, "Pod", LooksOf({kMotley}), {}, 1, 2)};
    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    EXPECT_EQ(OddsLines(CalcFamilyPairOdds(chances, 1, 2)),
              std::vector<std::string>{"Motley: 1 (15.000000 expected, 1.000000); het Stripe 1"});
    // Both surely Motley het Stripe: 1 - (3/4)^15 of at least one Stripe.
    EXPECT_EQ(OddsLines(CalcFamilyPairOdds(chances, 3, 4)),
              (std::vector<std::string>{"Motley: 3/4 (11.250000 expected, 1.000000); het Stripe 2/3",
                                        "Stripe: 1/4 (3.750000 expected, 0.986637)"}));
}

// Two bought-in animals are apart: their odds in a collection are the odds
// of their words, whatever they claim.
TEST(FamilyLoci, PairOddsOfFoundersAreTheOddsOfTheirWords)
{
    std::mt19937 random(7);
    const TGeneticsCatalogue& catalogue = BuiltInGeneticsCatalogue();
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        std::array<TTraitSet, 2> visual{};
        std::array<TTraitSet, 2> het{};
        THetCertainties certainties{};
        TCollection family;
        for (int parent = 0; parent < 2; ++parent) {
            TAnimal animal = Animal(parent + 1, parent == 0 ? "Dam" : "Sire", {});
            for (int gene = 0; gene < kGeneCount; ++gene) {
                const auto element = static_cast<unsigned>(gene);
                const std::uint32_t draw = random() % 8;
                const auto certainty = static_cast<THetCertainty>(random() % 3);
                // Motley and Stripe both shown is no snake's record.
                if (draw == 0 && (gene != kMotley || !visual.at(static_cast<std::size_t>(parent)).Contains(kStripe))) {
                    animal.Looks.Include(element);
                    visual.at(static_cast<std::size_t>(parent)).Include(element);
                } else if (draw == 1 &&
                           (gene != kMotley || !het.at(static_cast<std::size_t>(parent)).Contains(kStripe))) {
                    animal.Hets.push_back({gene, certainty});
                    het.at(static_cast<std::size_t>(parent)).Include(element);
                    (parent == 0 ? certainties.Female : certainties.Male).at(static_cast<std::size_t>(gene)) =
                        CertaintyChance(certainty);
                }
            }
            family.Animals.push_back(animal);
        }
        TAnimalClaims claims[2];
        try {
            for (int parent = 0; parent < 2; ++parent) {
                claims[parent] = WindowClaims(
                    catalogue, BuiltInWindowAlleles(), visual.at(static_cast<std::size_t>(parent)),
                    het.at(static_cast<std::size_t>(parent)), parent == 0 ? certainties.Female : certainties.Male);
            }
        } catch (const TLocusClaimError&) {
            continue;  // a Stripe het Motley: no snake's record
        }
        const TFamilyChances chances(family, {}, &catalogue);
        ++compared;
        EXPECT_EQ(
            OddsLines(CalcFamilyPairOdds(chances, 1, 2, 12)),
            OddsLines(AsWindowOdds(BuiltInWindowAlleles(), CalcCatalogueOdds(catalogue, claims[0], claims[1], 12))))
            << "round " << round;
    }
    EXPECT_GT(compared, 30);
}

}  // namespace
}  // namespace clutchcast
