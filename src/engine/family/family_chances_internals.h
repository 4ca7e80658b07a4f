#pragma once
// What the parts of the family chances share, and no one else includes: the
// pedigree index (pedigree_index.cpp), the records in words
// (record_phrases.cpp), one gene's network of a family (gene_network.cpp),
// the per gene and family cache with its clashes (gene_family_cache.cpp),
// the joints (family_joints.cpp) and the why (family_why.cpp).

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/family/family_chances.h"
#include "engine/family/id_index.h"
#include "engine/family/pedigree_peeling.h"
#include "engine/genetics/locus_model.h"

namespace clutchcast::family_detail {

using peeling::TTable;

// The genotypes an animal can have, bit g for genotype g: sets are asked
// for every animal of a family, so they take no allocation.
using TGenotypeSet = std::uint32_t;

template <class TVisit>
void ForEachGenotype(TGenotypeSet set, TVisit&& visit)
{
    for (; set != 0; set &= set - 1) {
        visit(std::countr_zero(set));
    }
}

// One animal as the reckoning needs it, from the collection or hypothetical.
struct TMember {
    TAnimalId Id = 0;
    std::string_view Name;
    int Dam = -1;  // member indexes; -1 for a founder
    int Sire = -1;
    // A hypothetical baby's record is genes shown or not (Known, Shown);
    // a collection animal's its looks, every locus known.
    bool Planned = false;
    TIndexSet Known;
    TIndexSet Shown;
    TLooks Looks;
    std::vector<THetClaim> Claims;  // by gene
    std::vector<int> Homozygous;
    [[nodiscard]] bool Founder() const { return Dam < 0; }
    [[nodiscard]] std::optional<THetCertainty> ClaimOf(int gene) const
    {
        for (const THetClaim& claim : Claims) {
            if (claim.Gene == gene) {
                return claim.Certainty;
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] bool HomozygousFor(int gene) const
    {
        return std::find(Homozygous.begin(), Homozygous.end(), gene) != Homozygous.end();
    }
};

// The bit of a genotype's shown set for an allele outside the slot's genes.
inline constexpr unsigned kOtherShown = 1U << 31U;

// One locus the family chances reckon, with its genes (every mutant allele
// of the locus). Its model holds only the alleles in play (named by some
// record): no other can weigh, so a gene out of play is never carried.
// Everything a record of the locus allows is read from here.
struct TLocusSlot {
    TLocusModel Locus;
    std::string Name;          // the gene's name, or the locus's when it holds several
    std::vector<int> Genes;    // the catalogue's genes, ascending
    std::vector<int> Alleles;  // each gene's allele in the locus (1..k)
    // Per genotype: bit i when it shows Genes[i]'s allele.
    std::vector<unsigned> Shown;
    // Per gene of the slot: the genotypes that carry its allele unseen, and
    // its homozygote (none when out of play).
    std::vector<TGenotypeSet> Hides;
    std::vector<TGenotypeSet> Twice;
    // The looks of the locus, by catalogue look number; a record's look is
    // an index into them plus one (0: shows nothing at the locus), or
    // Impossible() for looks no genotype shows (two looks at one locus).
    std::vector<int> Looks;
    // [look index]: the genotypes of that look, what a whole record of it
    // allows, and the genes the look shows.
    std::vector<TGenotypeSet> Showing;
    std::vector<unsigned> LookShows;
    // [look index][dam * genotypes + sire]: how often a baby has that look,
    // out of the model's gamete scale squared.
    std::vector<std::vector<int>> BabyShowing;

    [[nodiscard]] const TGeneModel& Model() const { return Locus.Model; }
    // The gene's bit in Shown, or -1 when the gene is not of this locus.
    [[nodiscard]] int BitOf(int gene) const;
    [[nodiscard]] int Impossible() const { return static_cast<int>(Looks.size()) + 1; }
    // The look index of a record's looks at this locus.
    [[nodiscard]] int LookIndex(const TGeneticsCatalogue& catalogue, const TLooks& looks) const;
};

// The loci of one catalogue, and each gene's among them.
struct TLoci {
    const TGeneticsCatalogue* Catalogue = nullptr;
    bool Given = false;  // a catalogue's loci, not the nine genes apart
    std::vector<TLocusSlot> Slots;
    std::vector<int> SlotOfGene;
    std::vector<int> GenesInPlay;  // ascending
};

struct TClutchRef {
    const TClutch* Record = nullptr;
    int Dam = -1;
    int Sire = -1;
};

struct TRecord {
    TRecordNote::TKind Kind = TRecordNote::TKind::Look;
    int Member = -1;
    int Clutch = -1;
    int Entry = 0;
};

struct TBuildOptions {
    int Removed = -1;         // index into the family's records
    std::vector<int> Forced;  // members kept as variables, never hung off their parents
    // Looks and proven hets as tables instead of narrowing what an animal
    // can be, so that each record is one table that can be taken out.
    bool EvidenceAsTables = false;
    int EvidenceOnlyOf = -1;  // before any breeding: only this member's own evidence
};

// Animals that are nobody's parent hang off their parents: the same-parents,
// same-evidence ones form a group whose tables over the parents multiply to
// Message^Count, so one factor stands for all of them and one reckoning
// answers for each.
struct TLeafGroup {
    int Dam = -1;
    int Sire = -1;
    std::vector<int> Evidence;  // per genotype, 0 or 1
    std::vector<int> Members;
    std::vector<int> ParentVars;  // the parents' variables, ascending
    int Table = -1;               // its table; -1 when a constant
};

// One gene's reckoning of one family: the variables are the animals whose
// genotype is still open (neither fixed by evidence and ancestry nor hung off
// their parents), each with the genotypes it can have.
struct TNetwork {
    bool Impossible = false;
    peeling::TDomains Domains;
    std::vector<std::vector<int>> Values;     // per variable, the genotype of each state
    std::vector<int> VarOf;                   // per member, -1 when none
    std::vector<int> FixedOf;                 // per member, the one genotype, else -1
    std::vector<int> GroupOf;                 // per member, -1 when not hung
    std::vector<TGenotypeSet> Support;        // per member
    std::vector<TGenotypeSet> ParentSupport;  // per member, before its own evidence
    std::vector<TTable> Tables;
    std::vector<TLeafGroup> Groups;
    // With EvidenceAsTables: per record, its table (-1: none or a constant)
    // and for a hung animal's record its group.
    std::vector<int> TableOfRecord;
    std::vector<int> GroupOfRecord;
};

// The work of weighing a family's records one by one (which of them clash,
// which moved a chance) when that takes a fresh elimination per record: a
// few answers' budgets, then the weighing stops.
inline constexpr std::size_t kMaxRecordsWork = 4 * peeling::kMaxWorkWords;

// The words of an answer past the exactness bound, said once: the family
// (of first, when named) cannot be reckoned exactly, or a clash cannot be
// narrowed to the records that make it.
[[nodiscard]] std::string TooIntertwinedMessage(std::string_view locus, std::string_view first = {});
[[nodiscard]] std::string TooIntertwinedClashMessage(std::string_view locus);

// A set as weights per genotype, 1 for those in it.
[[nodiscard]] std::vector<int> Indicator(const TGeneModel& model, TGenotypeSet set);
// How often a baby of dam x sire fits the evidence, out of the model's
// gamete scale squared: the factor a hung animal puts on its parents.
[[nodiscard]] int LeafMessage(const TGeneModel& model, const std::vector<int>& evidence, int dam, int sire);
[[nodiscard]] TFraction Ratio(const mpz_class& part, const mpz_class& whole);

// A table over the open members of scope; fixed members take their genotype.
template <class TValue>
TTable FactorTable(const TNetwork& net, std::initializer_list<int> scope, TValue&& value)
{
    std::vector<int> vars;
    for (const int member : scope) {
        if (net.VarOf[static_cast<std::size_t>(member)] >= 0) {
            vars.push_back(net.VarOf[static_cast<std::size_t>(member)]);
        }
    }
    std::sort(vars.begin(), vars.end());
    // Per scope member, its place among the table's variables (-1: fixed).
    constexpr std::size_t kMaxScope = 4;
    std::array<int, kMaxScope> place{};
    std::array<int, kMaxScope> genotypes{};
    std::size_t count = 0;
    for (const int member : scope) {
        const int var = net.VarOf[static_cast<std::size_t>(member)];
        place.at(count) =
            var < 0 ? -1 : static_cast<int>(std::lower_bound(vars.begin(), vars.end(), var) - vars.begin());
        if (var < 0) {
            genotypes.at(count) = net.FixedOf[static_cast<std::size_t>(member)];
        }
        ++count;
    }
    TTable table = peeling::Filled(vars, net.Domains, 0);
    std::array<int, kMaxScope> digit{};
    for (auto& cell : table.Cells) {
        for (std::size_t i = 0; i < count; ++i) {
            if (place.at(i) >= 0) {
                const auto var = static_cast<std::size_t>(vars[static_cast<std::size_t>(place.at(i))]);
                genotypes.at(i) =
                    net.Values[var][static_cast<std::size_t>(digit.at(static_cast<std::size_t>(place.at(i))))];
            }
        }
        cell = value(genotypes.data());
        for (std::size_t i = vars.size(); i-- > 0;) {
            if (++digit.at(i) < net.Domains[static_cast<std::size_t>(vars[i])]) {
                break;
            }
            digit.at(i) = 0;
        }
    }
    return table;
}

}  // namespace clutchcast::family_detail

namespace clutchcast {

struct TFamilyChances::TImpl {
    const TCollection* Collection = nullptr;
    std::vector<THypotheticalAnimal> Extra;
    std::vector<family_detail::TMember> Members;  // collection order, then the hypothetical ones
    TIdIndex IndexOf;                             // member positions
    std::vector<family_detail::TClutchRef> Clutches;
    std::vector<std::vector<int>> Children;       // per member
    std::vector<int> ClutchesAsParent;            // per member
    std::vector<int> FamilyOf;                    // per member
    std::vector<std::vector<int>> FamilyMembers;  // parents before offspring
    std::vector<std::vector<int>> FamilyClutches;
    // The loci reckoned, and each gene's among them: the nine genes' built
    // once and shared, a catalogue's made for the genes in play.
    std::shared_ptr<const family_detail::TLoci> Loci;
    const std::vector<family_detail::TLocusSlot>* Slots = nullptr;
    // [slot][member]: which of the slot's founder priors a founder's record
    // gives (-1 for a member with parents); [slot][k]: the priors, a
    // founder's genotype before any breeding is seen (all zero for a record
    // no genotype can stand behind). Founders share a few records' kinds.
    // Made for a slot when its first family is reckoned (MakePriors).
    mutable std::vector<std::vector<int>> PriorOf;
    mutable std::vector<std::vector<std::vector<int>>> PriorTable;
    [[nodiscard]] const std::vector<int>& Prior(int slot, int member) const
    {
        const auto s = static_cast<std::size_t>(slot);
        return PriorTable[s][static_cast<std::size_t>(PriorOf[s][static_cast<std::size_t>(member)])];
    }

    struct TGeneFamily {
        TAnswerKind Kind = TAnswerKind::Exact;
        std::vector<TRecordNote> ClashRecords;
        std::string Message;
        std::vector<family_detail::TRecord> Records;
        family_detail::TNetwork Network;
        std::optional<peeling::TCliqueTree> Tree;
        std::unordered_map<int, TFraction> Chances;  // per member and gene, as asked
        std::unordered_map<int, TFraction> GroupChances;
    };
    mutable std::map<std::pair<int, int>, std::unique_ptr<TGeneFamily>> Cache;  // (slot, family)
    // Every question holds it while it reads or fills the cache; recursive,
    // as some answers are built from others.
    mutable std::recursive_mutex Lock;

    // The catalogue the records speak in, set first.
    const TGeneticsCatalogue* Genetics = nullptr;
    bool CatalogueGiven = false;

    void Index(const TCollection& collection);
    // Every locus of the catalogue over its alleles in play; without a
    // catalogue, the nine genes as nine independent recessive loci.
    void MakeSlots();
    // std::invalid_argument for a gene out of range.
    void CheckGene(int gene) const;
    void MakePriors(int slot) const;
    [[nodiscard]] int MemberOf(TAnimalId id) const;
    [[nodiscard]] int SlotOf(int gene) const { return Loci->SlotOfGene.at(static_cast<std::size_t>(gene)); }
    [[nodiscard]] const family_detail::TLocusSlot& SlotAt(int slot) const
    {
        return (*Slots)[static_cast<std::size_t>(slot)];
    }
    // The look index at the slot of a record's looks.
    [[nodiscard]] int LookIndex(int slot, const TLooks& looks) const;
    // The slot's genes a member's look shows, as bits of its Shown.
    [[nodiscard]] unsigned ShownBits(int slot, const family_detail::TMember& member) const;
    [[nodiscard]] bool KnowsLook(int slot, const family_detail::TMember& member) const;
    [[nodiscard]] bool ClaimsAny(int slot, const family_detail::TMember& member) const;
    // The genotypes a member's record (Look, ProvenHet) allows at the slot.
    [[nodiscard]] family_detail::TGenotypeSet EvidenceSet(int slot, TRecordNote::TKind kind,
                                                          const family_detail::TMember& member) const;
    [[nodiscard]] std::vector<family_detail::TRecord> RecordsOf(int slot, int family) const;
    [[nodiscard]] std::string Phrase(const family_detail::TRecord& record, int slot) const;
    // " from Peach × Bolt, 2025-05-02": the clutch a member with parents
    // hatched from. A baby's record holds no link to its clutch, so it is its
    // parents' one clutch laid in the year it hatched; empty when there is no
    // such clutch or more than one.
    [[nodiscard]] std::string BirthClutchPhrase(int member) const;
    [[nodiscard]] TRecordNote Note(const family_detail::TRecord& record, int slot) const;
    // What the records prove of a founder that must carry one of the slot's
    // alleles: the babies that show it.
    [[nodiscard]] std::string MustCarryPhrase(int member, int slot, int family) const;
    [[nodiscard]] family_detail::TNetwork Build(int slot, int family,
                                                const std::vector<family_detail::TRecord>& records,
                                                const family_detail::TBuildOptions& options) const;
    [[nodiscard]] TGeneFamily& Family(int slot, int family) const;
    // A question of one gene: does the member carry it unseen, or (twice)
    // hold it twice; the genotypes that say yes.
    [[nodiscard]] family_detail::TGenotypeSet Asked(int gene, bool twice) const;
    [[nodiscard]] TGeneAnswer Answer(int member, int gene, bool twice = false) const;
    // A gene no record names is never carried, whatever its locus's other
    // genes' records say: its answer is a plain 0.
    [[nodiscard]] bool InPlay(int gene) const;
    [[nodiscard]] TGeneAnswer Reckoned(int member, int gene, bool twice) const;
    // Sets the answer's Claimed: a sure het that rests on a founder's "het".
    void MarkClaimed(int member, int gene, TGeneAnswer& answer) const;
    [[nodiscard]] TGeneAnswer OutOfPlay(int gene, bool twice) const;
    // The member's chance on the network the options build: Exact, a Clash
    // when those records cannot all be true (no message), or TooTangled with
    // the bound's message when the reckoning would pass the bound. Never a
    // clash for what could not be reckoned.
    [[nodiscard]] TGeneAnswer Query(int member, int gene, bool twice, const family_detail::TBuildOptions& options,
                                    const std::vector<family_detail::TRecord>& records,
                                    std::size_t* work = nullptr) const;
    // The one line that says a family is past the exactness bound.
    [[nodiscard]] std::string BoundMessage(int slot, int family) const;
    // The joint of the members' genotypes from the calibrated family, as
    // whole numbers over [g0][g1]..., unnormalised.
    [[nodiscard]] std::optional<std::vector<mpz_class>> JointCells(const TGeneFamily& family, int slot,
                                                                   const std::vector<int>& members) const;
    // The chance of the gene's allele carried unseen, from a member's
    // weights per genotype.
    [[nodiscard]] TFraction AskedChance(int gene, bool twice, const std::vector<mpz_class>& weights) const;
    [[nodiscard]] TGeneAnswer NotExact(const TGeneFamily& family, int gene) const;
    // The joint of the members' genotypes over [m0][m1]... in the asked
    // order, as whole numbers, unnormalised: per family from its calibrated
    // tree, families multiplied. Nothing when some family gives no exact
    // answer; joint then says why.
    [[nodiscard]] std::optional<std::vector<mpz_class>> JointWeights(const std::vector<int>& members, int slot,
                                                                     TJoint& joint) const;
};

}  // namespace clutchcast
