// The family chances through a catalogue, where a locus may hold two of the
// window's genes (Motley over Stripe), three alleles (Amel and Ultra, an
// Ultramel together) or a dominant allele (Tessera, homozygous or not):
// checked against an enumeration of every allele pair of every animal of
// small families with loops, each parent passing either allele with chance
// 1/2, and against examples worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue_names.h"
#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/window_genes.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {
namespace {

using test::Gene;
using test::Look;
using test::Looks;

using test::DominantHypoCatalogue;

// One locus as the keeper sees it, written out from the hobby's rules rather
// than read from the engine: its alleles (0 normal, then the genes'), which
// of the genes each allele pair shows and hides, and the catalogue's looks
// the records use for what shows.
struct TLocusRules {
    std::vector<int> Genes;  // the catalogue's genes, allele 1, 2, ... of the test's numbering
    // [a][b], a <= b: bit i when Genes[i] shows.
    std::map<std::pair<int, int>, unsigned> Shows;
    // [a][b]: the allele carried unseen, or 0.
    std::map<std::pair<int, int>, int> Hides;
    // A bare look's genotype on a founder: shows bits -> allele pair.
    std::map<unsigned, std::pair<int, int>> Bare;
    // The look a record shows: shows bits -> the catalogue's look.
    std::map<unsigned, int> LookOf;
};

// Motley (allele 2) over Stripe (allele 1), both recessive to normal.
TLocusRules MotleyStripeRules(const TGeneticsCatalogue& catalogue)
{
    TLocusRules rules;
    rules.Genes = {Gene("Stripe", catalogue), Gene("Motley", catalogue)};
    rules.Shows = {{{0, 0}, 0U}, {{0, 1}, 0U}, {{0, 2}, 0U}, {{1, 1}, 1U}, {{1, 2}, 2U}, {{2, 2}, 2U}};
    rules.Hides = {{{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 2}, {{1, 1}, 0}, {{1, 2}, 1}, {{2, 2}, 0}};
    rules.Bare = {{0U, {0, 0}}, {1U, {1, 1}}, {2U, {2, 2}}};
    rules.LookOf = {{1U, Look("Stripe", catalogue)}, {2U, Look("Motley", catalogue)}};
    return rules;
}

// Amel (allele 1) and Ultra (allele 2), both recessive to normal; one of
// each shows both, an Ultramel, which hides nothing.
TLocusRules AlbinoRules(const TGeneticsCatalogue& catalogue)
{
    TLocusRules rules;
    rules.Genes = {Gene("Amel", catalogue), Gene("Ultra", catalogue)};
    rules.Shows = {{{0, 0}, 0U}, {{0, 1}, 0U}, {{0, 2}, 0U}, {{1, 1}, 1U}, {{1, 2}, 3U}, {{2, 2}, 2U}};
    rules.Hides = {{{0, 0}, 0}, {{0, 1}, 1}, {{0, 2}, 2}, {{1, 1}, 0}, {{1, 2}, 0}, {{2, 2}, 0}};
    rules.Bare = {{0U, {0, 0}}, {1U, {1, 1}}, {2U, {2, 2}}, {3U, {1, 2}}};
    rules.LookOf = {{1U, Look("Amel", catalogue)}, {2U, Look("Ultra", catalogue)}, {3U, Look("Ultramel", catalogue)}};
    return rules;
}

// A dominant allele: one copy shows, the homozygote alike; nothing hides.
TLocusRules DominantRules(const TGeneticsCatalogue& catalogue, std::string_view name)
{
    TLocusRules rules;
    rules.Genes = {Gene(name, catalogue)};
    rules.Shows = {{{0, 0}, 0U}, {{0, 1}, 1U}, {{1, 1}, 1U}};
    rules.Hides = {{{0, 0}, 0}, {{0, 1}, 0}, {{1, 1}, 0}};
    rules.Bare = {{0U, {0, 0}}, {1U, {0, 1}}};
    rules.LookOf = {{1U, Look(name, catalogue)}};
    return rules;
}

TLocusRules DominantHypoRules(const TGeneticsCatalogue& catalogue)
{
    return DominantRules(catalogue, "Hypo");
}

TLocusRules TesseraRules(const TGeneticsCatalogue& catalogue)
{
    return DominantRules(catalogue, "Tessera");
}

std::pair<int, int> Ordered(int a, int b)
{
    return {std::min(a, b), std::max(a, b)};
}

// Every allele pair of every animal, weighed by the founders' records,
// Mendel and every look, proven het, proven homozygote and counted baby.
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
        const auto alleleOf = [&rules](int gene) {
            const auto at = std::find(rules.Genes.begin(), rules.Genes.end(), gene);
            return at == rules.Genes.end() ? 0 : static_cast<int>(at - rules.Genes.begin()) + 1;
        };
        for (const TAnimal& animal : collection.Animals) {
            TNode node;
            node.Shows = Bits(animal.Looks);
            for (const THetClaim& claim : animal.Hets) {
                if (const int allele = alleleOf(claim.Gene); allele != 0) {
                    node.Claims.emplace_back(allele, claim.Certainty);
                }
            }
            for (const int gene : animal.Homozygous) {
                if (const int allele = alleleOf(gene); allele != 0) {
                    node.Twice.push_back(allele);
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
    [[nodiscard]] std::pair<int, int> Pair(std::size_t g) const { return pairs_[g]; }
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
        std::vector<int> Twice;                             // alleles claimed homozygous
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
        for (const auto& [shows, look] : rules_.LookOf) {
            if (looks.Contains(look)) {
                bits |= shows;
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
    // A bought-in animal's record: "homozygous X" the pair of X that shows
    // the look; else its bare look, each claimed allele in place of an
    // unseen copy with its chance (one allele at most in that place, so the
    // chances may not add up past 1); or nothing it can be.
    [[nodiscard]] TFraction Prior(const TNode& node, std::pair<int, int> genotype) const
    {
        const auto bare = rules_.Bare.find(node.Shows);
        if (bare == rules_.Bare.end()) {
            return {0};
        }
        if (!node.Twice.empty()) {
            const std::pair<int, int> twice(node.Twice.front(), node.Twice.front());
            const bool alike = bare->second != twice && rules_.Shows.at(twice) == node.Shows;
            if (node.Twice.size() > 1 || !node.Claims.empty() || !alike) {
                return {0};
            }
            return {genotype == twice ? 1 : 0};
        }
        TFraction left(1);
        TFraction chance;
        for (std::size_t i = 0; i < node.Claims.size(); ++i) {
            const auto [allele, certainty] = node.Claims[i];
            for (std::size_t j = 0; j < i; ++j) {
                if (node.Claims[j].first == allele) {
                    return {0};
                }
            }
            // The claimed allele takes the copy that does not show.
            const int shown = bare->second.second;
            const std::pair<int, int> carrier = Ordered(node.Shows == 0 ? 0 : shown, allele);
            if (rules_.Shows.at(carrier) != node.Shows || rules_.Hides.at(carrier) != allele) {
                return {0};
            }
            left -= CertaintyChance(certainty);
            if (genotype == carrier) {
                chance = CertaintyChance(certainty);
            }
        }
        if (left < TFraction(0)) {
            return {0};
        }
        return genotype == bare->second ? left : chance;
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
            for (const int allele : node.Twice) {
                if (genotype != std::pair<int, int>(allele, allele)) {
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
// at the locus (founders' claims sometimes only possible, a dominant
// homozygote now and then claimed so, now and then a record that cannot be
// true), babies of random earlier animals, a counted clutch or two.
TCollection RandomLocusFamily(std::uint32_t seed, const TLocusRules& rules, int alleles)
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
    const auto looksOf = [&](std::pair<int, int> genotype) {
        TLooks looks;
        if (const unsigned shows = rules.Shows.at(genotype); shows != 0) {
            looks.Include(rules.LookOf.at(shows));
        }
        return looks;
    };
    const auto gene = [&](int allele) { return rules.Genes[static_cast<std::size_t>(allele - 1)]; };
    // A homozygote that looks like one copy.
    const auto alike = [&](std::pair<int, int> genotype) {
        return genotype.first != 0 && genotype.first == genotype.second &&
               rules.Bare.at(rules.Shows.at(genotype)) != genotype;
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
                animal.Hets.push_back({gene(hidden), static_cast<THetCertainty>(pick(3))});
            } else if (alike(genotype) && pick(2) == 0) {
                animal.Homozygous.push_back(gene(genotype.first));
            } else {
                genotype = rules.Bare.at(rules.Shows.at(genotype));  // the record says the bare look
            }
            if (pick(12) == 0 && rules.Genes.size() > 1) {
                // A normal-looking animal claimed to carry both alleles.
                animal.Looks = TLooks{};
                animal.Hets = {{rules.Genes[0], THetCertainty::Certain}, {rules.Genes[1], THetCertainty::Certain}};
            } else if (pick(12) == 0 && rules.Genes.size() > 1 && rules.Shows.at(genotype) == 0) {
                // Or to carry one or the other, half and half: true either way.
                animal.Hets = {{rules.Genes[0], THetCertainty::Half}, {rules.Genes[1], THetCertainty::Half}};
                genotype = {0, 1 + pick(2)};
            } else if (pick(12) == 0 && rules.Genes.size() == 1) {
                // A dominant allele carried unseen, or a normal one held twice.
                animal.Looks = TLooks{};
                animal.Hets.clear();
                animal.Homozygous.clear();
                if (pick(2) == 0) {
                    animal.Hets.push_back({rules.Genes[0], THetCertainty::Certain});
                } else {
                    animal.Homozygous.push_back(rules.Genes[0]);
                }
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
                animal.Hets.push_back({gene(hidden), THetCertainty::Certain});
            } else if (alike(genotype) && pick(3) == 0) {
                animal.Homozygous.push_back(gene(genotype.first));
            }
        }
        std::sort(animal.Hets.begin(), animal.Hets.end(),
                  [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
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
        std::map<TLooks, int> byLook;
        for (int b = 1 + pick(3); b > 0; --b) {
            const int fromDam = gamete(truth[static_cast<std::size_t>(dam)]);
            ++byLook[looksOf(Ordered(fromDam, gamete(truth[static_cast<std::size_t>(sire)])))];
        }
        for (const auto& [looks, count] : byLook) {
            clutch.Babies.push_back({looks, count});
        }
        collection.Clutches.push_back(clutch);
    }
    return collection;
}

struct TLocusCase {
    const char* Name;
    const TGeneticsCatalogue* Catalogue;
    TLocusRules (*Rules)(const TGeneticsCatalogue&);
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
    const TGeneticsCatalogue& catalogue = *locus.Catalogue;
    const TLocusRules rules = locus.Rules(catalogue);
    const TCollection collection = RandomLocusFamily(seed, rules, locus.Alleles);
    const TFamilyChances chances(collection, {}, &catalogue);
    // The brute force numbers the genes' alleles 1, 2, ... in the order of
    // its rules; the locus model numbers them in catalogue order, its
    // genotypes the pairs (a <= b) in lexicographic order, over the alleles
    // some record names: a pair of another allele has no genotype there.
    std::vector<int> ourAllele(static_cast<std::size_t>(locus.Alleles) + 1, 0);
    for (std::size_t i = 0; i < rules.Genes.size(); ++i) {
        ourAllele[i + 1] = catalogue.AlleleOfGene(rules.Genes[i]).Allele;
    }
    std::vector<std::optional<std::size_t>> modelIndex;
    {
        const auto& model = chances.LocusOf(rules.Genes.front()).GenotypeAlleles;
        for (int a = 0; a <= locus.Alleles; ++a) {
            for (int b = a; b <= locus.Alleles; ++b) {
                const auto ours =
                    Ordered(ourAllele[static_cast<std::size_t>(a)], ourAllele[static_cast<std::size_t>(b)]);
                const auto at = std::find_if(model.begin(), model.end(), [&ours](const std::array<int, 2>& pair) {
                    return pair[0] == ours.first && pair[1] == ours.second;
                });
                modelIndex.push_back(at == model.end() ? std::nullopt
                                                       : std::optional(static_cast<std::size_t>(at - model.begin())));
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
                unsigned shown = 0;
                for (const auto& [bits, look] : rules.LookOf) {
                    shown |= animal.Looks.Contains(look) ? bits : 0U;
                }
                EXPECT_EQ(chances.ShowsGene(animal.Id, gene), ((shown >> i) & 1U) != 0U) << animal.Name;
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
                            const TFraction expected = brute.Joint(a, b, ga, gb);
                            if (!modelIndex[ga] || !modelIndex[gb]) {
                                EXPECT_EQ(expected, TFraction(0)) << "an allele no record names is held";
                                continue;
                            }
                            EXPECT_EQ(joint.At(static_cast<int>(*modelIndex[ga]), static_cast<int>(*modelIndex[gb])),
                                      expected)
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
                                     TLocusCase{"DominantHypo", &DominantHypoCatalogue(), DominantHypoRules, 1},
                                     TLocusCase{"AmelAndUltra", &BuiltInGeneticsCatalogue(), AlbinoRules, 2},
                                     TLocusCase{"Tessera", &BuiltInGeneticsCatalogue(), TesseraRules, 1}),
                     testing::Range(std::uint32_t{1}, std::uint32_t{31})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name) + "_" + std::to_string(std::get<1>(info.param));
    });

TAnimal Animal(TAnimalId id, std::string name, TLooks looks, std::vector<THetClaim> hets = {},
               std::optional<TAnimalId> dam = std::nullopt, std::optional<TAnimalId> sire = std::nullopt)
{
    TAnimal animal;
    animal.Id = id;
    animal.Name = std::move(name);
    animal.Sex = id % 2 == 1 ? TSex::Female : TSex::Male;
    animal.Looks = std::move(looks);
    animal.Hets = std::move(hets);
    animal.Dam = dam;
    animal.Sire = sire;
    return animal;
}

TClutch Clutch(TClutchId id, TAnimalId dam, TAnimalId sire, std::vector<TBabyCount> babies)
{
    TClutch clutch;
    clutch.Id = id;
    clutch.Dam = dam;
    clutch.Sire = sire;
    clutch.Laid = "2025-05-02";
    clutch.Babies = std::move(babies);
    return clutch;
}

TFraction Exact(const TGeneAnswer& answer)
{
    EXPECT_EQ(answer.Kind, TAnswerKind::Exact) << answer.Message;
    return answer.Chance;
}

// The window's trait indexes of Motley and Stripe, for the nine genes apart.
constexpr int kTraitStripe = 3;
constexpr int kTraitMotley = 4;

// Motley shows over Stripe: a Motley x Stripe baby is Motley het Stripe,
// and two such make Motley babies 2/3 het Stripe.
TEST(FamilyLoci, MotleyOverStripeByHand)
{
    const auto family = [](int motley, int stripe) {
        TCollection made;
        made.Animals = {Animal(1, "Dot", {motley}), Animal(2, "Dash", {stripe}), Animal(3, "Pip", {motley}, {}, 1, 2),
                        Animal(4, "Pod", {motley}, {}, 1, 2), Animal(5, "Kit", {motley}, {}, 3, 4)};
        return made;
    };
    const TCollection records = family(Look("Motley"), Look("Stripe"));
    const TFamilyChances chances(records, {}, &BuiltInGeneticsCatalogue());
    EXPECT_EQ(Exact(chances.HetChance(3, Gene("Stripe"))), TFraction(1));
    EXPECT_EQ(Exact(chances.HetChance(3, Gene("Motley"))), TFraction(0));
    EXPECT_EQ(Exact(chances.HetChance(5, Gene("Stripe"))), TFraction(2, 3));
    EXPECT_TRUE(chances.ShowsGene(5, Gene("Motley")));
    EXPECT_FALSE(chances.ShowsGene(5, Gene("Stripe")));
    // Counted as two genes, a Motley x Stripe baby could not show Motley.
    const TCollection traits = family(kTraitMotley, kTraitStripe);
    const TFamilyChances asTwoGenes(traits);
    EXPECT_EQ(asTwoGenes.HetChance(3, kTraitMotley).Kind, TAnswerKind::Clash);
}

// A normal-looking animal cannot carry both Motley and Stripe unseen: the
// record is kept, and its locus, and only it, answers with the clash.
TEST(FamilyLoci, ARecordNoGenotypeHoldsClashesForItsLocusOnly)
{
    TCollection family;
    family.Animals = {Animal(1, "Smoke", {},
                             {{Gene("Amel"), THetCertainty::Certain},
                              {Gene("Motley"), THetCertainty::Certain},
                              {Gene("Stripe"), THetCertainty::Certain}})};
    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    for (const int gene : {Gene("Stripe"), Gene("Motley")}) {
        const TGeneAnswer answer = chances.HetChance(1, gene);
        ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
        EXPECT_EQ(answer.Message,
                  "Motley/Stripe: these records cannot all be true: Smoke, bought in, is recorded as het Motley, het "
                  "Stripe");
        ASSERT_EQ(answer.ClashRecords.size(), 1U);
        EXPECT_EQ(answer.ClashRecords.front().Kind, TRecordNote::TKind::FounderClaim);
    }
    EXPECT_EQ(Exact(chances.HetChance(1, Gene("Amel"))), TFraction(1));
}

struct TDominantCase {
    const char* Name;
    const TGeneticsCatalogue* Catalogue;
    const char* Gene;
};

class DominantHomozygote : public testing::TestWithParam<TDominantCase> { };

// A dominant allele whose homozygote looks alike (Tessera, and Hypo made
// so): a Tessera of Tessera x Tessera is homozygous 1/3; bred to a normal,
// five Tessera babies make it 1/(1 + 2 (1/2)^5) = 16/17, and one normal baby
// rules it out.
TEST_P(DominantHomozygote, ShowsInEveryBaby)
{
    const TGeneticsCatalogue& catalogue = *GetParam().Catalogue;
    const int gene = Gene(GetParam().Gene, catalogue);
    const TLooks shows = Looks({GetParam().Gene}, catalogue);
    TCollection family;
    family.Animals = {Animal(1, "Tess", shows), Animal(2, "Tom", shows), Animal(3, "Tia", shows, {}, 1, 2),
                      Animal(4, "Ned", {})};
    family.Animals[2].Sex = TSex::Female;
    const auto after = [&](std::vector<TBabyCount> babies) {
        TCollection bred = family;
        bred.Clutches.push_back(Clutch(1, 3, 4, std::move(babies)));
        const TFamilyChances chances(bred, {}, &catalogue);
        return Exact(chances.HomozygousChance(3, gene));
    };
    EXPECT_EQ(after({}), TFraction(1, 3));
    EXPECT_EQ(after({{shows, 5}}), TFraction(16, 17));
    EXPECT_EQ(after({{shows, 5}, {{}, 1}}), TFraction(0));
    // The founders' bare look is one copy; nothing of it hides.
    const TFamilyChances chances(family, {}, &catalogue);
    EXPECT_EQ(Exact(chances.HomozygousChance(1, gene)), TFraction(0));
    EXPECT_EQ(Exact(chances.HetChance(3, gene)), TFraction(0));
    EXPECT_TRUE(chances.ShowsGene(3, gene));
    EXPECT_FALSE(chances.ShowsGene(4, gene));
}

INSTANTIATE_TEST_SUITE_P(FamilyLoci, DominantHomozygote,
                         testing::Values(TDominantCase{"Tessera", &BuiltInGeneticsCatalogue(), "Tessera"},
                                         TDominantCase{"DominantHypo", &DominantHypoCatalogue(), "Hypo"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A founder claimed "homozygous Tessera" holds it twice: every baby with a
// normal shows it, one copy, and a normal baby of theirs cannot be.
TEST(FamilyLoci, AHomozygousTesseraClaimPassesItToEveryBaby)
{
    const int tessera = Gene("Tessera");
    TCollection family;
    family.Animals = {Animal(1, "Tess", Looks({"Tessera"})), Animal(2, "Ned", {}),
                      Animal(3, "Tia", Looks({"Tessera"}), {}, 1, 2)};
    family.Animals[0].Homozygous = {tessera};
    {
        const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
        EXPECT_EQ(Exact(chances.HomozygousChance(1, tessera)), TFraction(1));
        EXPECT_EQ(Exact(chances.HomozygousChance(3, tessera)), TFraction(0));
        EXPECT_EQ(Exact(chances.HetChance(1, tessera)), TFraction(0));
    }
    family.Clutches = {Clutch(1, 1, 2, {{{}, 1}})};
    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    const TGeneAnswer answer = chances.HomozygousChance(3, tessera);
    ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
    EXPECT_EQ(answer.Message,
              "Tessera: these records cannot all be true: Tess, bought in, shows Tessera and is recorded as "
              "homozygous Tessera; 1 baby not showing Tessera from Tess \u00d7 Ned, 2025-05-02");
    // A homozygous claim on an animal with parents is proven outside the
    // collection: both parents hold the allele.
    TCollection proven;
    proven.Animals = {Animal(1, "Tess", Looks({"Tessera"})), Animal(2, "Tom", Looks({"Tessera"})),
                      Animal(3, "Tia", Looks({"Tessera"}), {}, 1, 2)};
    proven.Animals[2].Homozygous = {tessera};
    proven.Animals[2].Sex = TSex::Female;
    const TFamilyChances fromParents(proven, {}, &BuiltInGeneticsCatalogue());
    EXPECT_EQ(Exact(fromParents.HomozygousChance(3, tessera)), TFraction(1));
    EXPECT_EQ(Exact(fromParents.HomozygousChance(1, tessera)), TFraction(0));
}

// Amel and Ultra are alleles of one locus: an Ultramel is one of each, so a
// normal-looking baby of an Ultramel and a normal carries one or the other,
// half and half. Its normal babies with an Amel tell the two apart no more
// (either way half of them look normal); an Amel baby proves Amel, an
// Ultramel one Ultra.
TEST(FamilyLoci, AnUltramelsNormalBabyCarriesAmelOrUltra)
{
    const int amel = Gene("Amel");
    const int ultra = Gene("Ultra");
    TCollection family;
    family.Animals = {Animal(1, "Uma", Looks({"Ultramel"})), Animal(2, "Ned", {}), Animal(3, "Nia", {}, {}, 1, 2),
                      Animal(4, "Ash", Looks({"Amel"}))};
    family.Animals[2].Sex = TSex::Female;
    const auto chancesAfter = [&](std::vector<TBabyCount> babies, int gene) {
        TCollection bred = family;
        if (!babies.empty()) {
            bred.Clutches.push_back(Clutch(1, 3, 4, std::move(babies)));
        }
        const TFamilyChances chances(bred, {}, &BuiltInGeneticsCatalogue());
        return Exact(chances.HetChance(3, gene));
    };
    EXPECT_EQ(chancesAfter({}, amel), TFraction(1, 2));
    EXPECT_EQ(chancesAfter({}, ultra), TFraction(1, 2));
    EXPECT_EQ(chancesAfter({{{}, 3}}, amel), TFraction(1, 2));
    EXPECT_EQ(chancesAfter({{{}, 3}}, ultra), TFraction(1, 2));
    EXPECT_EQ(chancesAfter({{Looks({"Amel"}), 1}}, amel), TFraction(1));
    EXPECT_EQ(chancesAfter({{Looks({"Amel"}), 1}}, ultra), TFraction(0));
    EXPECT_EQ(chancesAfter({{Looks({"Ultramel"}), 1}}, ultra), TFraction(1));
    EXPECT_EQ(chancesAfter({{Looks({"Ultramel"}), 1}}, amel), TFraction(0));

    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    EXPECT_TRUE(chances.ShowsGene(1, amel));
    EXPECT_TRUE(chances.ShowsGene(1, ultra));
    EXPECT_EQ(Exact(chances.HetChance(1, amel)), TFraction(0));
    EXPECT_EQ(Exact(chances.HomozygousChance(1, amel)), TFraction(0));
    // Every gene in play, and only those: Amel and Ultra of the animals not
    // showing them.
    std::vector<std::pair<TAnimalId, int>> asked;
    for (const THetChance& chance : chances.AllHetChances()) {
        asked.emplace_back(chance.Animal, chance.Answer.Gene);
    }
    EXPECT_EQ(asked,
              (std::vector<std::pair<TAnimalId, int>>{{2, amel}, {2, ultra}, {3, amel}, {3, ultra}, {4, ultra}}));
}

// With Amel and Ultra both in play a clash is the locus's, named so.
TEST(FamilyLoci, AnUltramelBabyOfTwoSilentFoundersClashesAtTheAlbinoLocus)
{
    TCollection family;
    family.Animals = {Animal(1, "Ann", {}), Animal(2, "Ben", {})};
    family.Clutches = {Clutch(1, 1, 2, {{Looks({"Ultramel"}), 1}})};
    const TFamilyChances chances(family, {}, &BuiltInGeneticsCatalogue());
    for (const int gene : {Gene("Amel"), Gene("Ultra")}) {
        const TGeneAnswer answer = chances.HetChance(1, gene);
        ASSERT_EQ(answer.Kind, TAnswerKind::Clash);
        EXPECT_EQ(answer.Message,
                  "Albino: these records cannot all be true: 1 Ultramel baby from Ann \u00d7 Ben, 2025-05-02");
    }
}

// A record speaks in the catalogue's numbers: a look, a gene, a counted
// baby's look or a planned baby's gene past them is refused by name, with
// the catalogue or without (the nine genes).
TEST(FamilyLoci, ANumberOutsideTheCatalogueIsRefusedByName)
{
    for (const TGeneticsCatalogue* catalogue :
         {static_cast<const TGeneticsCatalogue*>(nullptr), &BuiltInGeneticsCatalogue()}) {
        const TGeneticsCatalogue& genetics = catalogue != nullptr ? *catalogue : NineGeneCatalogue();
        const int looks = static_cast<int>(genetics.Looks.size());
        const int genes = genetics.GeneCount();
        SCOPED_TRACE(catalogue != nullptr ? "built-in" : "nine genes");
        const auto refusal = [&](const std::function<void(TCollection&, std::vector<THypotheticalAnimal>&)>& spoil) {
            TCollection family;
            family.Animals = {Animal(1, "Ann", {}), Animal(2, "Ben", {})};
            family.Clutches = {Clutch(1, 1, 2, {})};
            std::vector<THypotheticalAnimal> planned;
            spoil(family, planned);
            try {
                const TFamilyChances chances(family, planned, catalogue);
            } catch (const std::invalid_argument& error) {
                return std::string(error.what());
            }
            return std::string("taken");
        };
        EXPECT_EQ(refusal([&](TCollection& family, auto&) { family.Animals[0].Looks = {looks}; }),
                  "Ann has a look of no locus (" + std::to_string(looks) + ")");
        EXPECT_EQ(refusal([&](TCollection& family, auto&) { family.Animals[0].Looks = {-1}; }),
                  "Ann has a look of no locus (-1)");
        EXPECT_EQ(refusal([&](TCollection& family, auto&) {
                      family.Animals[0].Hets = {{genes, THetCertainty::Certain}};
                  }),
                  "Ann has a claim for no gene (" + std::to_string(genes) + ")");
        EXPECT_EQ(refusal([&](TCollection& family, auto&) { family.Animals[1].Homozygous = {genes}; }),
                  "Ben has a claim for no gene (" + std::to_string(genes) + ")");
        EXPECT_EQ(refusal([&](TCollection& family, auto&) {
                      family.Clutches[0].Babies = {{{looks}, 1}};
                  }),
                  "The clutch 1 has babies of a look of no locus (" + std::to_string(looks) + ")");
        EXPECT_EQ(refusal([&](TCollection&, std::vector<THypotheticalAnimal>& planned) {
                      planned.push_back({100, "planned", TSex::Female, 1, 2, {genes}, {}});
                  }),
                  "No gene " + std::to_string(genes));
        // The last of each is in range.
        EXPECT_EQ(refusal([&](TCollection& family, auto&) { family.Animals[0].Looks = {looks - 1}; }), "taken");
        const TCollection empty;
        const TFamilyChances none(empty, {}, catalogue);
        EXPECT_EQ(none.GeneCount(), genes);
        EXPECT_EQ(none.GeneName(genes - 1), genetics.GeneName(genes - 1));
        EXPECT_THROW(static_cast<void>(none.GeneName(genes)), std::invalid_argument);
    }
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
    const TLooks motley = Looks({"Motley"});
    TCollection family;
    family.Animals = {Animal(1, "Dot", motley), Animal(2, "Dash", Looks({"Stripe"})),
                      Animal(3, "Pip", motley, {}, 1, 2), Animal(4, "Pod", motley, {}, 1, 2)};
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
    const TWindowAlleles& window = BuiltInWindowAlleles();
    int compared = 0;
    for (int round = 0; round < 40; ++round) {
        std::array<TTraitSet, 2> visual{};
        std::array<TTraitSet, 2> het{};
        THetCertainties certainties{};
        TCollection family;
        for (int parent = 0; parent < 2; ++parent) {
            TAnimal animal = Animal(parent + 1, parent == 0 ? "Dam" : "Sire", {});
            // Each box of the window as the record's catalogue look or gene.
            for (int trait = 0; trait < kGeneCount; ++trait) {
                const auto element = static_cast<unsigned>(trait);
                const TWindowAllele& allele = window.at(static_cast<std::size_t>(trait));
                const std::uint32_t draw = random() % 8;
                const auto certainty = static_cast<THetCertainty>(random() % 3);
                // Motley and Stripe both shown is no snake's record.
                if (draw == 0 &&
                    (trait != kTraitMotley || !visual.at(static_cast<std::size_t>(parent)).Contains(kTraitStripe))) {
                    animal.Looks.Include(allele.Look);
                    visual.at(static_cast<std::size_t>(parent)).Include(element);
                } else if (draw == 1 && (trait != kTraitMotley ||
                                         !het.at(static_cast<std::size_t>(parent)).Contains(kTraitStripe))) {
                    animal.Hets.push_back({catalogue.GeneOf(allele.Locus, allele.Allele), certainty});
                    het.at(static_cast<std::size_t>(parent)).Include(element);
                    (parent == 0 ? certainties.Female : certainties.Male).at(static_cast<std::size_t>(trait)) =
                        CertaintyChance(certainty);
                }
            }
            std::sort(animal.Hets.begin(), animal.Hets.end(),
                      [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
            family.Animals.push_back(animal);
        }
        TAnimalClaims claims[2];
        try {
            for (int parent = 0; parent < 2; ++parent) {
                claims[parent] = WindowClaims(catalogue, window, visual.at(static_cast<std::size_t>(parent)),
                                              het.at(static_cast<std::size_t>(parent)),
                                              parent == 0 ? certainties.Female : certainties.Male);
            }
        } catch (const TLocusClaimError&) {
            continue;  // a Stripe het Motley: no snake's record
        }
        const TFamilyChances chances(family, {}, &catalogue);
        ++compared;
        EXPECT_EQ(OddsLines(CalcFamilyPairOdds(chances, 1, 2, 12)),
                  OddsLines(AsWindowOdds(window, CalcCatalogueOdds(catalogue, claims[0], claims[1], 12))))
            << "round " << round;
    }
    EXPECT_GT(compared, 30);
}

}  // namespace
}  // namespace clutchcast
