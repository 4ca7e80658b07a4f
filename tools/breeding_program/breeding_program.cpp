/*
 * Simulates years of breeding from a seed and returns only what a keeper would have recorded.
 * Founders come first, then each season picks pairs and hatches clutches whose kept babies may
 * breed two years later. A private list of true genotypes runs beside the recorded animals,
 * matched by index: babies inherit from the truth, while the records get looks, claims and
 * parentage. One generator makes the random choices, so an added, dropped or moved draw changes
 * what follows for a given seed. Animals are never removed, so an id is its index plus one.
 */
#include "breeding_program.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/genetics/genetics_catalogue.h"
#include "engine/genetics/locus_model.h"

namespace clutchcast {

namespace {

// The catalogue's genes the programs breed: the window's nine, with Ultra
// beside Amel (Ultramel when both) and the dominant Tessera.
constexpr std::array<std::string_view, 11> kGenesBred = {"Amel",    "Ultra", "Anery A",  "Charcoal", "Stripe", "Motley",
                                                         "Caramel", "Hypo",  "Lavender", "Bloodred", "Tessera"};

// Per catalogue locus the two alleles an animal holds (0 the normal one).
using TGenotype = std::vector<std::array<int, 2>>;

const TGeneticsCatalogue& Catalogue()
{
    return BuiltInGeneticsCatalogue();
}

const std::vector<TLocusModel>& Models()
{
    // Built on first use and then shared; a model's position is its locus number, so genotypes and
    // models are read with the same index.
    static const std::vector<TLocusModel> models = [] {
        std::vector<TLocusModel> made;
        made.reserve(Catalogue().Loci.size());
        for (int locus = 0; locus < Catalogue().LocusCount(); ++locus) {
            made.push_back(BuildLocusModel(Catalogue(), locus));
        }
        return made;
    }();
    return models;
}

// A linear search that throws when the name is missing, so a gene renamed in the catalogue stops
// the run instead of being left out.
int GeneNamed(std::string_view name)
{
    const TGeneticsCatalogue& catalogue = Catalogue();
    for (int gene = 0; gene < catalogue.GeneCount(); ++gene) {
        if (catalogue.GeneName(gene) == name) {
            return gene;
        }
    }
    throw std::logic_error("the catalogue has no gene " + std::string(name));
}

TLooks LooksOf(const TGenotype& genotype)
{
    TLooks looks;
    for (std::size_t locus = 0; locus < genotype.size(); ++locus) {
        const TLocusModel& model = Models()[locus];
        const auto [a, b] = genotype[locus];
        // Looks up the allele pair's genotype number, then its look; kNoLook adds nothing, so only
        // loci with something to show contribute.
        if (const int look = model.GenotypeLook.at(static_cast<std::size_t>(model.GenotypeOf(a, b))); look != kNoLook) {
            looks.Include(look);
        }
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
        // The move empties the member, so Make is good for one call per object.
        return std::move(collection_);
    }

private:
    std::mt19937 random_;
    TBreedingOptions options_;
    TCollection collection_;
    std::vector<TGenotype> truth_;  // by animal index
    int clutchDay_ = 0;

    // Both ends are included and low must not exceed high, so each Min option must be no greater
    // than its Max. The standard leaves the distribution's algorithm open, so another standard
    // library may give a different collection for the same seed.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // Draws 1 to 100: 75 succeeds on 1 to 75, 0 never and 100 always.
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    [[nodiscard]] std::string NewName() const
    {
        // Read before the animal is added, so the count is its index: 0 gives "Amber 1", 23
        // "Zinnia 1" and 24 "Amber 2". The number after the name keeps names unique.
        const auto index = collection_.Animals.size();
        return std::string(kNames.at(index % kNames.size())) + " " + std::to_string(index / kNames.size() + 1);
    }

    // Adds the record and its true genotype together, which keeps the two lists in step. The
    // returned reference lasts only until the next call, as growing the vector may move the
    // animals.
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

    // Founders bring one to three genes each, every gene with someone, one
    // per locus; the true genotype is drawn to fit what the seller claims.
    // A recessive gene is shown (two copies; an Ultra now and then with
    // Amel, an Ultramel) or claimed het; a dominant one shown, now and
    // then twice and claimed so.
    void AddFounders()
    {
        const TGeneticsCatalogue& catalogue = Catalogue();
        for (int i = 0; i < options_.Founders; ++i) {
            TGenotype genotype(catalogue.Loci.size(), {0, 0});
            std::vector<THetClaim> claims;
            std::vector<int> homozygous;
            const auto bred = static_cast<int>(kGenesBred.size());
            // The first gene goes round the list by founder number, so at least eleven founders
            // are needed for every gene to get a turn; founder 11 starts again at Amel.
            std::vector<int> genes = {i % bred};
            const int more = Pick(0, 2);
            for (int k = 0; k < more; ++k) {
                genes.push_back(Pick(0, bred - 1));
            }
            std::set<int> loci;
            for (const int pick : genes) {
                const int gene = GeneNamed(kGenesBred.at(static_cast<std::size_t>(pick)));
                const TGeneRef ref = catalogue.AlleleOfGene(gene);
                // The first gene picked for a locus keeps it, and a later one there is dropped
                // without a replacement. The guaranteed gene is first in the list, so it is never
                // the one dropped.
                if (!loci.insert(ref.Locus).second) {
                    continue;
                }
                auto& alleles = genotype.at(static_cast<std::size_t>(ref.Locus));
                // Alleles count from 1 because 0 is the normal one, hence the minus one when
                // indexing the locus's allele list.
                const int allele = ref.Allele;
                const TAlleleMode mode = catalogue.Loci.at(static_cast<std::size_t>(ref.Locus))
                                             .Alleles.at(static_cast<std::size_t>(allele - 1))
                                             .Mode;
                // One draw settles the case. For a recessive gene, 0-1 is shown, 2-4 a certain
                // het, 5-7 a 66% claim and 8-9 a 50% claim; for other modes, 0-2 means two copies
                // and the rest one.
                const int kind = Pick(0, 9);
                if (mode != TAlleleMode::Recessive) {
                    alleles = {kind < 3 ? allele : 0, allele};
                    // Half of the two-copy founders are recorded as homozygous; for the others
                    // only the true genotype knows.
                    if (kind < 3 && Chance(50)) {
                        homozygous.push_back(gene);
                    }
                } else if (kind < 2) {
                    const int other = catalogue.GeneOf(ref.Locus, allele == 1 ? 2 : 1);
                    // The percentage is drawn only when the locus has a second gene, so the number
                    // of draws depends on the catalogue.
                    const bool together = other >= 0 && Chance(30) &&
                                          std::find(kGenesBred.begin(), kGenesBred.end(), catalogue.GeneName(other)) !=
                                              kGenesBred.end() &&
                                          !Models()[static_cast<std::size_t>(ref.Locus)].HomozygoteAlike(allele);
                    alleles = {together ? catalogue.AlleleOfGene(other).Allele : allele, allele};
                    // One shown over the other (Motley over Stripe): the
                    // seller says the hidden one, as a bare look is its
                    // homozygote.
                    const TLocusModel& model = Models()[static_cast<std::size_t>(ref.Locus)];
                    // The pair may stand in either order, such as {2, 1} when allele 1 is joined
                    // by allele 2, so it is sorted before the lookup.
                    const int genotype =
                        model.GenotypeOf(std::min(alleles[0], alleles[1]), std::max(alleles[0], alleles[1]));
                    if (const int hidden = model.GenotypeHidden.at(static_cast<std::size_t>(genotype)); hidden != 0) {
                        claims.push_back({catalogue.GeneOf(ref.Locus, hidden), THetCertainty::Certain});
                    }
                } else if (kind < 5) {
                    alleles = {0, allele};
                    claims.push_back({gene, THetCertainty::Certain});
                } else if (kind < 8) {
                    // The claim is recorded whether or not the gene is really there: two draws in
                    // three carry it, matching the odds claimed.
                    alleles = {0, Pick(1, 3) <= 2 ? allele : 0};
                    claims.push_back({gene, THetCertainty::TwoThirds});
                } else {
                    alleles = {0, Pick(0, 1) == 1 ? allele : 0};
                    claims.push_back({gene, THetCertainty::Half});
                }
            }
            // Even founders are female and odd ones male, so two are enough for a pair. Hatching
            // two to four years before the first season makes them old enough to breed in it.
            auto& animal = NewAnimal(i % 2 == 0 ? TSex::Female : TSex::Male, genotype, options_.FirstYear - Pick(2, 4));
            std::sort(claims.begin(), claims.end(),
                      [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
            std::sort(homozygous.begin(), homozygous.end());
            animal.Hets = claims;
            animal.Homozygous = homozygous;
        }
    }

    // Both animals and their parents and grandparents, for "related".
    std::set<TAnimalId> Close(TAnimalId id, int generations) const
    {
        std::set<TAnimalId> found = {id};
        const auto& animal = collection_.Animals[static_cast<std::size_t>(id - 1)];
        // Checking the dam is enough to read the sire too, because Hatch sets both together and
        // founders have neither.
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
        // Two generations back reaches grandparents, so parent and offspring, siblings,
        // half-siblings and first cousins share an id. Two founders never do.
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

    // A baby of two parents: each passes one of its two alleles at every locus.
    TGenotype Baby(const TGenotype& dam, const TGenotype& sire)
    {
        TGenotype genotype(dam.size(), {0, 0});
        for (std::size_t locus = 0; locus < dam.size(); ++locus) {
            const auto pass = [&](const std::array<int, 2>& alleles) {
                // Equal alleles need no draw, so the number of draws depends on the parents'
                // genotypes.
                return alleles[0] == alleles[1] ? alleles[0] : alleles.at(static_cast<std::size_t>(Pick(0, 1)));
            };
            // Separate statements fix the order of the draws, dam before sire; as arguments of one
            // call their order would be unspecified.
            const int first = pass(dam[locus]);
            const int second = pass(sire[locus]);
            genotype[locus] = {std::min(first, second), std::max(first, second)};
        }
        return genotype;
    }

    void RunSeason(int year)
    {
        // Breeders past eight years retire.
        for (auto& animal : collection_.Animals) {
            // An animal hatched in 2014 still breeds in 2022 and is retired in 2023. Sold animals
            // keep their status.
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
            // The chance is drawn only when the dam has a relative among the males. The fallback
            // is every male, so a relative can still be picked there.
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
        // The counter runs on across seasons; months stay within April to July and days within 1
        // to 28, so each date is valid. The first clutch gets month 5, day 2.
        const int month = 4 + clutchDay_ % 4;
        const int day = 1 + clutchDay_ % 28;
        clutch.Laid = std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month) +
                      (day < 10 ? "-0" : "-") + std::to_string(day);
        const int named = Pick(options_.MinNamed, options_.MaxNamed);
        const int counted = Pick(0, options_.MaxCounted);
        // Up to three eggs beyond the babies stand for those that did not hatch.
        clutch.Eggs = named + counted + Pick(0, 3);
        std::map<TLooks, int> byLook;
        // Copies, not references: NewAnimal grows truth_ inside the loop and could leave a
        // reference dangling.
        const auto damTruth = truth_[static_cast<std::size_t>(dam - 1)];
        const auto sireTruth = truth_[static_cast<std::size_t>(sire - 1)];
        for (int baby = 0; baby < named + counted; ++baby) {
            const TGenotype genotype = Baby(damTruth, sireTruth);
            if (baby < named) {
                auto& animal = NewAnimal(Pick(0, 1) == 0 ? TSex::Female : TSex::Male, genotype, year);
                animal.Dam = dam;
                animal.Sire = sire;
                // About one in five is held back and can breed later; sold babies stay on record
                // but Breeders passes them over.
                animal.Status = Chance(20) ? TStatus::Holdback : TStatus::Sold;
            } else {
                ++byLook[LooksOf(genotype)];
            }
        }
        // Only the counted babies go in here; the named ones are found through their dam and sire.
        for (const auto& [looks, count] : byLook) {
            clutch.Babies.push_back({looks, count});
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
    // Twelve still gives each of the eleven genes a turn, with six founders of each sex.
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
        // Taken before this program's animals are added: if the first has 150, the second's ids
        // start at 151. A repeated seed thus gives the same animals under new ids and names.
        const auto offset = static_cast<TAnimalId>(all.Animals.size());
        const auto clutchOffset = static_cast<TClutchId>(all.Clutches.size());
        std::string suffix = " L";
        suffix += std::to_string(copy + 1);
        for (TAnimal animal : one.Animals) {
            animal.Id += offset;
            animal.Name += suffix;
            // Founders have no parents to shift and stay without.
            for (std::optional<TAnimalId>* parent : {&animal.Dam, &animal.Sire}) {
                if (parent->has_value()) {
                    **parent += offset;
                }
            }
            all.Animals.push_back(std::move(animal));
        }
        for (TClutch clutch : one.Clutches) {
            clutch.Id += clutchOffset;
            // Parents are animal ids, so they move by the animal offset, not the clutch one.
            clutch.Dam += offset;
            clutch.Sire += offset;
            all.Clutches.push_back(std::move(clutch));
        }
    }
    return all;
}

}  // namespace clutchcast
