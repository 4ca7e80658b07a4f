#include "breeding_program.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/cross/catalogue.h"

namespace clutchcast {

namespace {

using TGenotype = std::array<int, kGeneCount>;  // copies of each gene's mutant allele

// Motley and Stripe are two alleles of one locus: an animal holds two of
// normal, Stripe and Motley, and Motley shows over Stripe.
constexpr std::size_t kStripe = 3;
constexpr std::size_t kMotley = 4;

TLooks LooksOf(const TGenotype& genotype)
{
    TLooks looks;
    for (std::size_t gene = 0; gene < genotype.size(); ++gene) {
        if (genotype.at(gene) == 2) {
            looks.Include(static_cast<unsigned>(gene));
        }
    }
    if (genotype.at(kMotley) == 1 && genotype.at(kStripe) == 1) {
        looks.Include(static_cast<unsigned>(kMotley));
    }
    return looks;
}

constexpr std::array<const char*, 24> kNames = {"Amber",   "Basil",  "Cedar",  "Dune",    "Ember",   "Fennel",
                                                "Ginger",  "Hazel",  "Indigo", "Juniper", "Kestrel", "Lumen",
                                                "Maple",   "Nutmeg", "Onyx",   "Paprika", "Quartz",  "Russet",
                                                "Saffron", "Tansy",  "Umber",  "Violet",  "Willow",  "Zinnia"};

class TProgram {
public:
    TProgram(std::uint32_t seed, const TBreedingOptions& options) : random_(seed), options_(options) { }

    TCollection Make()
    {
        AddFounders();
        for (int season = 0; season < options_.Seasons; ++season) {
            RunSeason(options_.FirstYear + season);
        }
        return std::move(collection_);
    }

private:
    std::mt19937 random_;
    TBreedingOptions options_;
    TCollection collection_;
    std::vector<TGenotype> truth_;  // by animal index
    int clutchDay_ = 0;

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    [[nodiscard]] std::string NewName() const
    {
        const auto index = collection_.Animals.size();
        return std::string(kNames.at(index % kNames.size())) + " " + std::to_string(index / kNames.size() + 1);
    }

    TAnimal& NewAnimal(TSex sex, const TGenotype& genotype, std::optional<int> hatched)
    {
        TAnimal animal;
        animal.Id = static_cast<TAnimalId>(collection_.Animals.size() + 1);
        animal.Name = NewName();
        animal.Sex = sex;
        animal.Hatched = hatched;
        animal.Looks = LooksOf(genotype);
        collection_.Animals.push_back(animal);
        truth_.push_back(genotype);
        return collection_.Animals.back();
    }

    // Founders bring one to three genes each, every gene with someone; the
    // true genotype is drawn to fit what the seller claims.
    void AddFounders()
    {
        for (int i = 0; i < options_.Founders; ++i) {
            TGenotype genotype{};
            std::vector<THetClaim> claims;
            std::set<int> genes = {i % kGeneCount};
            const int more = Pick(0, 2);
            for (int k = 0; k < more; ++k) {
                genes.insert(Pick(0, kGeneCount - 1));
            }
            // One of Motley and Stripe at most: a founder's two alleles.
            if (genes.contains(static_cast<int>(kStripe)) && genes.contains(static_cast<int>(kMotley))) {
                genes.erase(i % kGeneCount == static_cast<int>(kStripe) ? static_cast<int>(kMotley)
                                                                        : static_cast<int>(kStripe));
            }
            for (const int gene : genes) {
                auto& copies = genotype.at(static_cast<std::size_t>(gene));
                const int kind = Pick(0, 9);
                if (kind < 2) {
                    copies = 2;
                } else if (kind < 5) {
                    copies = 1;
                    claims.push_back({gene, THetCertainty::Certain});
                } else if (kind < 8) {
                    copies = Pick(1, 3) <= 2 ? 1 : 0;
                    claims.push_back({gene, THetCertainty::TwoThirds});
                } else {
                    copies = Pick(0, 1);
                    claims.push_back({gene, THetCertainty::Half});
                }
            }
            auto& animal = NewAnimal(i % 2 == 0 ? TSex::Female : TSex::Male, genotype, options_.FirstYear - Pick(2, 4));
            animal.Hets = claims;
        }
    }

    // Both animals and their parents and grandparents, for "related".
    std::set<TAnimalId> Close(TAnimalId id, int generations) const
    {
        std::set<TAnimalId> found = {id};
        const auto& animal = collection_.Animals[static_cast<std::size_t>(id - 1)];
        if (generations > 0 && animal.Dam) {
            for (const TAnimalId parent : {*animal.Dam, *animal.Sire}) {
                const auto more = Close(parent, generations - 1);
                found.insert(more.begin(), more.end());
            }
        }
        return found;
    }

    bool Related(TAnimalId a, TAnimalId b) const
    {
        const auto first = Close(a, 2);
        const auto second = Close(b, 2);
        return std::any_of(first.begin(), first.end(), [&](TAnimalId id) { return second.contains(id); });
    }

    std::vector<TAnimalId> Breeders(TSex sex, int year) const
    {
        std::vector<TAnimalId> found;
        for (const auto& animal : collection_.Animals) {
            const bool keeps = animal.Status == TStatus::Active || animal.Status == TStatus::Holdback;
            if (keeps && animal.Sex == sex && animal.Hatched && *animal.Hatched <= year - 2) {
                found.push_back(animal.Id);
            }
        }
        return found;
    }

    int Gamete(int copies) { return copies == 2 ? 1 : (copies == 1 ? Pick(0, 1) : 0); }

    // A baby of two parents: a gamete of each, the Motley/Stripe locus
    // passing one of its two alleles.
    TGenotype Baby(const TGenotype& dam, const TGenotype& sire)
    {
        TGenotype genotype{};
        for (std::size_t gene = 0; gene < genotype.size(); ++gene) {
            if (gene != kStripe && gene != kMotley) {
                genotype.at(gene) = Gamete(dam.at(gene)) + Gamete(sire.at(gene));
            }
        }
        for (const TGenotype* parent : {&dam, &sire}) {
            // Its alleles at the locus, Stripe first, then Motley, then normal.
            std::array<std::size_t, 2> alleles = {kGeneCount, kGeneCount};
            std::size_t next = 0;
            for (const std::size_t gene : {kStripe, kMotley}) {
                for (int copy = 0; copy < parent->at(gene); ++copy) {
                    alleles.at(next++) = gene;
                }
            }
            const std::size_t passed = alleles.at(static_cast<std::size_t>(alleles[0] == alleles[1] ? 0 : Pick(0, 1)));
            if (passed != kGeneCount) {
                ++genotype.at(passed);
            }
        }
        return genotype;
    }

    void RunSeason(int year)
    {
        // Breeders past eight years retire.
        for (auto& animal : collection_.Animals) {
            if (animal.Hatched && *animal.Hatched < year - 8 && animal.Status != TStatus::Sold) {
                animal.Status = TStatus::Deceased;
            }
            if (animal.Status == TStatus::Holdback && animal.Hatched && *animal.Hatched <= year - 2) {
                animal.Status = TStatus::Active;
            }
        }
        const auto females = Breeders(TSex::Female, year);
        const auto males = Breeders(TSex::Male, year);
        if (females.empty() || males.empty()) {
            return;
        }
        const int pairings = Pick(options_.MinPairings, options_.MaxPairings);
        for (int p = 0; p < pairings; ++p) {
            const TAnimalId dam = females[static_cast<std::size_t>(Pick(0, static_cast<int>(females.size()) - 1))];
            std::vector<TAnimalId> relatives;
            for (const TAnimalId male : males) {
                if (Related(dam, male)) {
                    relatives.push_back(male);
                }
            }
            const auto& from = !relatives.empty() && Chance(options_.InLinePercent) ? relatives : males;
            const TAnimalId sire = from[static_cast<std::size_t>(Pick(0, static_cast<int>(from.size()) - 1))];
            Hatch(dam, sire, year);
        }
    }

    void Hatch(TAnimalId dam, TAnimalId sire, int year)
    {
        TClutch clutch;
        clutch.Id = static_cast<TClutchId>(collection_.Clutches.size() + 1);
        clutch.Dam = dam;
        clutch.Sire = sire;
        ++clutchDay_;
        const int month = 4 + clutchDay_ % 4;
        const int day = 1 + clutchDay_ % 28;
        clutch.Laid = std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month) +
                      (day < 10 ? "-0" : "-") + std::to_string(day);
        const int named = Pick(options_.MinNamed, options_.MaxNamed);
        const int counted = Pick(0, options_.MaxCounted);
        clutch.Eggs = named + counted + Pick(0, 3);
        std::map<std::uint16_t, int> byLook;
        const auto damTruth = truth_[static_cast<std::size_t>(dam - 1)];
        const auto sireTruth = truth_[static_cast<std::size_t>(sire - 1)];
        for (int baby = 0; baby < named + counted; ++baby) {
            const TGenotype genotype = Baby(damTruth, sireTruth);
            if (baby < named) {
                auto& animal = NewAnimal(Pick(0, 1) == 0 ? TSex::Female : TSex::Male, genotype, year);
                animal.Dam = dam;
                animal.Sire = sire;
                animal.Status = Chance(20) ? TStatus::Holdback : TStatus::Sold;
            } else {
                ++byLook[LooksOf(genotype).Bits()];
            }
        }
        for (const auto& [bits, count] : byLook) {
            clutch.Babies.push_back({TLooks::FromBits(bits), count});
        }
        collection_.Clutches.push_back(clutch);
    }
};

}  // namespace

TBreedingOptions LargeProgram()
{
    return {};
}

TBreedingOptions SmallProgram()
{
    TBreedingOptions options;
    options.Seasons = 5;
    options.Founders = 12;
    options.MinPairings = 4;
    options.MaxPairings = 5;
    return options;
}

TCollection MakeBreedingProgram(std::uint32_t seed, const TBreedingOptions& options)
{
    return TProgram(seed, options).Make();
}

TCollection MakeSeveralPrograms(const std::vector<std::uint32_t>& seeds, const TBreedingOptions& options)
{
    TCollection all;
    for (std::size_t copy = 0; copy < seeds.size(); ++copy) {
        const TCollection one = MakeBreedingProgram(seeds[copy], options);
        const auto offset = static_cast<TAnimalId>(all.Animals.size());
        const auto clutchOffset = static_cast<TClutchId>(all.Clutches.size());
        std::string suffix = " L";
        suffix += std::to_string(copy + 1);
        for (TAnimal animal : one.Animals) {
            animal.Id += offset;
            animal.Name += suffix;
            for (std::optional<TAnimalId>* parent : {&animal.Dam, &animal.Sire}) {
                if (parent->has_value()) {
                    **parent += offset;
                }
            }
            all.Animals.push_back(std::move(animal));
        }
        for (TClutch clutch : one.Clutches) {
            clutch.Id += clutchOffset;
            clutch.Dam += offset;
            clutch.Sire += offset;
            all.Clutches.push_back(std::move(clutch));
        }
    }
    return all;
}

}  // namespace clutchcast
