/*
 * Reckons exact chances that animals carry a gene from looks, het claims, parentage and counted
 * babies. Index first turns the collection and the hypothetical animals into member indexes and
 * splits them into families that share no parentage or clutch. For one gene and family, Build
 * makes a network of whole-number weight tables, and Family calibrates a clique tree on it and
 * keeps both in a shared cache. Answers read their joint weights from that tree through JointCells
 * and divide by the total at the very end. The clash search and Why instead take one record out at
 * a time and weigh what is left. The collection must outlive the object, since names and clutches
 * are held by reference.
 */
#include "engine/family/family_chances.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/family/ancestry.h"
#include "engine/family/pedigree_peeling.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

namespace {

using peeling::TTable;

// The genotypes an animal can have, bit g for genotype g: sets are asked
// for every animal of a family, so they take no allocation.
using TGenotypeSet = std::uint32_t;

// Clearing the lowest set bit each round visits the genotypes in ascending order: the set 0b101
// gives 0, then 2, and an empty set gives nothing. Build relies on that order when it numbers the
// states of a variable.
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
    // A view into the name of the collection's animal or of the entry in Extra, so neither may be
    // moved or renamed while members exist.
    std::string_view Name;
    int Dam = -1;  // member indexes; -1 for a founder
    int Sire = -1;
    // Full for an animal of the collection, where a gene not shown is a fact. A hypothetical
    // animal has only the genes it was given, and an unknown one yields no Look record.
    TTraitSet Known;  // genes whose look is recorded
    TLooks Looks;
    std::array<std::optional<THetCertainty>, kGeneCount> Claims{};
    // Testing the dam is enough, because Index refuses an animal with one parent only.
    [[nodiscard]] bool Founder() const { return Dam < 0; }
};

struct TClutchRef {
    const TClutch* Record = nullptr;
    int Dam = -1;
    int Sire = -1;
};

// Names either an animal's record by Member or an entry of counted babies by Clutch and Entry; the
// side not used stays -1. Its position in the list from RecordsOf is what Removed and
// TableOfRecord refer to.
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
    // Counts into the network's Tables at the time Build made them. Why uses it to swap this one
    // table in the clique tree.
    int Table = -1;               // its table; -1 when a constant
};

// Hung animals of one pair of parents and the same evidence share a group.
struct TGroupKey {
    int Dam = -1;
    int Sire = -1;
    TGenotypeSet Evidence = 0;
    bool operator==(const TGroupKey&) const = default;
};

// Packs the two parent indexes into one 64-bit word and mixes the evidence in. The casts through
// 32 bits keep a negative sire from spreading its sign over the dam's half.
struct TGroupKeyHash {
    std::size_t operator()(const TGroupKey& key) const noexcept
    {
        const std::uint64_t parents = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Dam)) << 32U) |
                                      static_cast<std::uint32_t>(key.Sire);
        return std::hash<std::uint64_t>{}(parents ^ (static_cast<std::uint64_t>(key.Evidence) * 0x9E3779B97F4A7C15ULL));
    }
};

// One gene's reckoning of one family: the variables are the animals whose
// genotype is still open (neither fixed by evidence and ancestry nor hung off
// their parents), each with the genotypes it can have.
struct TNetwork {
    // When set, the rest may be half filled: Build returns before any variable or table exists if
    // some animal has no possible genotype. Callers test this before they read on.
    bool Impossible = false;
    peeling::TDomains Domains;
    // States are numbered by ascending genotype. An animal that can be 0 or 2 has a domain of 2
    // and the values {0, 2}, so its state 1 means genotype 2.
    std::vector<std::vector<int>> Values;     // per variable, the genotype of each state
    std::vector<int> VarOf;                   // per member, -1 when none
    std::vector<int> FixedOf;                 // per member, the one genotype, else -1
    std::vector<int> GroupOf;                 // per member, -1 when not hung
    std::vector<TGenotypeSet> Support;        // per member
    std::vector<TGenotypeSet> ParentSupport;  // per member, before its own evidence
    // Family moves these into the clique tree, so a cached network keeps its variables, groups and
    // supports but not its tables.
    std::vector<TTable> Tables;
    std::vector<TLeafGroup> Groups;
    // With EvidenceAsTables: per record, its table (-1: none or a constant)
    // and for a hung animal's record its group.
    std::vector<int> TableOfRecord;
    std::vector<int> GroupOfRecord;
};

}  // namespace

struct TFamilyChances::TImpl {
    const TCollection* Collection = nullptr;
    std::vector<THypotheticalAnimal> Extra;
    // The first members line up one to one with the collection's animals. A member index below the
    // number of those animals can therefore be used on them directly, as the phrases do for sex
    // and hatch year.
    std::vector<TMember> Members;  // collection order, then the hypothetical ones
    std::unordered_map<TAnimalId, int> IndexOf;
    std::vector<TClutchRef> Clutches;
    std::vector<std::vector<int>> Children;       // per member
    // Counts clutches whether or not they hold babies. An animal with a count above 0 is not hung
    // off its parents, since a clutch may need its genotype as a variable.
    std::vector<int> ClutchesAsParent;            // per member
    std::vector<int> FamilyOf;                    // per member
    std::vector<std::vector<int>> FamilyMembers;  // parents before offspring
    std::vector<std::vector<int>> FamilyClutches;

    struct TGeneFamily {
        TAnswerKind Kind = TAnswerKind::Exact;
        std::vector<TRecordNote> ClashRecords;
        std::string Message;
        std::vector<TRecord> Records;
        TNetwork Network;
        std::optional<peeling::TCliqueTree> Tree;
        std::unordered_map<int, TFraction> Chances;  // per member, as asked
        // Keyed by group index. Siblings hung in one group have the same parents and evidence,
        // hence the same chance, so one reckoning serves them all.
        std::unordered_map<int, TFraction> GroupChances;
    };
    // The unique_ptr keeps an entry's address fixed while others are added, so the reference from
    // Family holds until that entry is erased. ForEachHetChance erases the entries of each family
    // it has finished.
    mutable std::map<std::pair<int, int>, std::unique_ptr<TGeneFamily>> Cache;  // (gene, family)
    // Every question holds it while it reads or fills the cache; recursive,
    // as some answers are built from others.
    mutable std::recursive_mutex Lock;

    void Index(const TCollection& collection);
    [[nodiscard]] int MemberOf(TAnimalId id) const;
    [[nodiscard]] std::vector<TRecord> RecordsOf(int gene, int family) const;
    [[nodiscard]] std::string Phrase(const TRecord& record, int gene) const;
    // " from Peach × Bolt, 2025-05-02": the clutch a member with parents
    // hatched from. A baby's record holds no link to its clutch, so it is its
    // parents' one clutch laid in the year it hatched; empty when there is no
    // such clutch or more than one.
    [[nodiscard]] std::string BirthClutchPhrase(int member) const;
    [[nodiscard]] TRecordNote Note(const TRecord& record, int gene) const;
    // What the records prove of a founder that must carry gene: the babies
    // that show it.
    [[nodiscard]] std::string MustCarryPhrase(int member, int gene, int family) const;
    [[nodiscard]] TNetwork Build(int gene, int family, const std::vector<TRecord>& records,
                                 const TBuildOptions& options) const;
    [[nodiscard]] TGeneFamily& Family(int gene, int family) const;
    [[nodiscard]] TGeneAnswer Answer(int member, int gene) const;
    [[nodiscard]] TGeneAnswer Reckoned(int member, int gene) const;
    // Sets the answer's Claimed: a sure het that rests on a founder's "het".
    void MarkClaimed(int member, int gene, TGeneAnswer& answer) const;
    // The member's chance on the network the options build: Exact, a Clash
    // when those records cannot all be true (no message), or TooTangled with
    // the bound's message when the reckoning would pass the bound. Never a
    // clash for what could not be reckoned.
    [[nodiscard]] TGeneAnswer Query(int member, int gene, const TBuildOptions& options,
                                    const std::vector<TRecord>& records, std::size_t* work = nullptr) const;
    // The one line that says a family is past the exactness bound.
    [[nodiscard]] std::string BoundMessage(int gene, int family) const;
    // The joint of the members' genotypes from the calibrated family, as
    // whole numbers over [g0][g1]..., unnormalised.
    [[nodiscard]] std::optional<std::vector<mpz_class>> JointCells(const TGeneFamily& family, int gene,
                                                                   const std::vector<int>& members) const;
    [[nodiscard]] TGeneAnswer NotExact(const TGeneFamily& family, int gene) const;
};

namespace {

// The work of weighing a family's records one by one (which of them clash,
// which moved a chance) when that takes a fresh elimination per record: a
// few answers' budgets, then the weighing stops.
constexpr std::size_t kMaxRecordsWork = 4 * peeling::kMaxWorkWords;

std::string AnimalText(TAnimalId id)
{
    return "animal " + std::to_string(id);
}

// The genotypes a record allows a member (Look, ProvenHet).
TGenotypeSet EvidenceSet(const TGeneModel& model, TRecordNote::TKind kind, bool shows)
{
    TGenotypeSet allowed = 0;
    // A Look allows the genotypes that show the gene or not, as recorded; the other branch allows
    // the carrier alone. If only genotype 2 of three shows and 1 is the carrier, not showing gives
    // 0b011 and proven het 0b010.
    for (int g = 0; g < model.GenotypeCount(); ++g) {
        const bool fits =
            kind == TRecordNote::TKind::Look ? model.Shows[static_cast<std::size_t>(g)] == shows : g == model.Carrier;
        if (fits) {
            allowed |= TGenotypeSet{1} << static_cast<unsigned>(g);
        }
    }
    return allowed;
}

// A set as weights per genotype, 1 for those in it.
std::vector<int> Indicator(const TGeneModel& model, TGenotypeSet set)
{
    std::vector<int> weights(static_cast<std::size_t>(model.GenotypeCount()), 0);
    ForEachGenotype(set, [&](int g) { weights[static_cast<std::size_t>(g)] = 1; });
    return weights;
}

// The evidence a record puts on a member's genotype (Look, ProvenHet).
std::vector<int> EvidenceOf(const TGeneModel& model, TRecordNote::TKind kind, bool shows)
{
    return Indicator(model, EvidenceSet(model, kind, shows));
}

// A shown gene outranks a claim, and a claim outranks silence, so a founder that shows the gene is
// weighed as showing whatever it claims. The result is a reference into the model, whose address
// Build keeps while it makes the tables.
const std::vector<int>& FounderPrior(const TGeneModel& model, const TMember& member, int gene)
{
    if (member.Looks.Contains(static_cast<unsigned>(gene))) {
        return model.PriorShowing;
    }
    if (const auto claim = member.Claims[static_cast<std::size_t>(gene)]) {
        return model.PriorClaimed[static_cast<std::size_t>(*claim)];
    }
    return model.PriorUnclaimed;
}

// How often a baby of dam x sire shows the gene (or not), out of the model's
// gamete scale squared.
int LookWeight(const TGeneModel& model, int dam, int sire, bool shows)
{
    // If a pair gives genotypes 0, 1 and 2 the weights 1, 2 and 1 and only 2 shows, the result is
    // 1 for showing and 3 for not showing.
    int weight = 0;
    for (int child = 0; child < model.GenotypeCount(); ++child) {
        if (model.Shows[static_cast<std::size_t>(child)] == shows) {
            weight += model.Transmission(dam, sire, child);
        }
    }
    return weight;
}

// The weight that one hung baby puts on a pair of parents: its transmission weights summed over
// the genotypes its evidence allows. With weights 1, 2, 1 and the evidence {1, 1, 0} it is 3, so
// four such siblings weigh 3^4 = 81.
int LeafMessage(const TGeneModel& model, const std::vector<int>& evidence, int dam, int sire)
{
    int weight = 0;
    for (int child = 0; child < model.GenotypeCount(); ++child) {
        weight += model.Transmission(dam, sire, child) * evidence[static_cast<std::size_t>(child)];
    }
    return weight;
}

bool IsZeroWeight(int weight)
{
    return weight == 0;
}

// The second overload lets AddFactor test plain weights and the big powers of counted or hung
// babies with the same code.
bool IsZeroWeight(const mpz_class& weight)
{
    return sgn(weight) == 0;
}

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
    // A table keeps its variables ascending, while the scope comes in the order its value function
    // reads. The members of a scope must differ; Index sees to that by refusing the same animal as
    // dam and sire.
    std::sort(vars.begin(), vars.end());
    // Per scope member, its place among the table's variables (-1: fixed).
    constexpr std::size_t kMaxScope = 4;
    std::array<int, kMaxScope> place{};
    std::array<int, kMaxScope> genotypes{};
    std::size_t count = 0;
    for (const int member : scope) {
        const int var = net.VarOf[static_cast<std::size_t>(member)];
        // Remembers where each scope member stands among the sorted variables. A fixed member gets
        // -1 and its genotype is written once here, since it stays the same in all cells. The
        // checked access throws should a scope hold more than four members.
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
        // The genotypes are handed over in scope order, not in variable order, so a value function
        // can count on g[0] being the first member it named.
        cell = value(genotypes.data());
        // Steps the digits like an odometer with the last variable fastest, in time with the
        // cells. For domains 3 and 2 they run 00, 01, 10, 11, 20, 21.
        for (std::size_t i = vars.size(); i-- > 0;) {
            if (++digit.at(i) < net.Domains[static_cast<std::size_t>(vars[i])]) {
                break;
            }
            digit.at(i) = 0;
        }
    }
    return table;
}

// Adds the table over the open members of scope. A scope without open
// members is a constant, which matters only when it is zero: most animals of
// a family are fixed, and their factors cost no table.
template <class TValue>
void AddFactor(TNetwork& net, std::initializer_list<int> scope, TValue&& value)
{
    // The first open member found sends the whole scope to FactorTable. If the loop ends, all
    // members are fixed and genotypes holds the complete scope for the one value left.
    std::array<int, 4> genotypes{};
    std::size_t i = 0;
    for (const int member : scope) {
        if (net.VarOf[static_cast<std::size_t>(member)] >= 0) {
            net.Tables.push_back(FactorTable(net, scope, value));
            return;
        }
        genotypes.at(i++) = net.FixedOf[static_cast<std::size_t>(member)];
    }
    // A non-zero constant can be dropped because it scales every weight alike and cancels in the
    // final ratio. A zero would wipe out all weights, so it marks the network impossible instead.
    if (IsZeroWeight(value(genotypes.data()))) {
        net.Impossible = true;
    }
}

// The whole must not be zero. Query tests its total beforehand, and the answers from a calibrated
// family rest on Family having sorted out the impossible ones.
TFraction Ratio(const mpz_class& part, const mpz_class& whole)
{
    return TFraction(mpq_class(part, whole));
}

}  // namespace

// Checks the records and builds all the lookup lists; bad input throws std::invalid_argument with
// a message that names the animal or clutch. All animals are added first, then parents are linked,
// then clutches, and last the families are formed. It appends to the member lists, so it has to
// run once on a fresh object.
void TFamilyChances::TImpl::Index(const TCollection& collection)
{
    const auto add = [&](TAnimalId id, std::string_view name) {
        // The size before the push is the index the new member will get. Hypothetical animals go
        // through the same map, so they cannot reuse an id of the collection.
        if (!IndexOf.emplace(id, static_cast<int>(Members.size())).second) {
            throw std::invalid_argument("Two animals have the id " + std::to_string(id));
        }
        TMember member;
        member.Id = id;
        member.Name = name;
        Members.push_back(member);
    };
    for (const auto& animal : collection.Animals) {
        add(animal.Id, animal.Name);
    }
    for (const auto& extra : Extra) {
        add(extra.Id, extra.Name);
    }
    // Used once all animals have an index, so a parent may be listed after its child, and a
    // hypothetical animal may have another hypothetical one as a parent.
    const auto parentOf = [&](TAnimalId child, std::string_view childName, TAnimalId parent) {
        const auto found = IndexOf.find(parent);
        if (found == IndexOf.end()) {
            throw std::invalid_argument("The parent of " + std::string(childName) + " is not in the collection (" +
                                        AnimalText(parent) + ")");
        }
        if (parent == child) {
            throw std::invalid_argument(std::string(childName) + " is recorded as its own parent");
        }
        return found->second;
    };
    for (std::size_t i = 0; i < collection.Animals.size(); ++i) {
        const auto& animal = collection.Animals[i];
        auto& member = Members[i];
        if (animal.Dam.has_value() != animal.Sire.has_value()) {
            throw std::invalid_argument(animal.Name + " has only one parent recorded");
        }
        if (animal.Dam) {
            member.Dam = parentOf(animal.Id, animal.Name, *animal.Dam);
            member.Sire = parentOf(animal.Id, animal.Name, *animal.Sire);
            if (member.Dam == member.Sire) {
                throw std::invalid_argument(animal.Name + " has the same animal as dam and sire");
            }
        }
        member.Known = TTraitSet{};
        // All genes are marked known here, so RecordsOf makes a Look record even for a gene the
        // animal does not show. That silence is evidence against the genotypes that would show it.
        for (unsigned gene = 0; gene < kGeneCount; ++gene) {
            member.Known.Include(gene);
            if (animal.Looks.Contains(gene)) {
                member.Looks.Include(gene);
            }
        }
        for (const auto& claim : animal.Hets) {
            if (claim.Gene < 0 || claim.Gene >= kGeneCount) {
                throw std::invalid_argument(animal.Name + " has a claim for no gene (" + std::to_string(claim.Gene) +
                                            ")");
            }
            auto& slot = member.Claims[static_cast<std::size_t>(claim.Gene)];
            if (slot) {
                throw std::invalid_argument(animal.Name + " has two claims for " +
                                            std::string(TraitName[static_cast<std::size_t>(claim.Gene)]));
            }
            // With parents recorded, a 66% or 50% claim would count the same breeding twice, since
            // the network derives that chance from the parents. A certain claim stays, as it is
            // evidence of its own.
            if (animal.Dam && claim.Certainty != THetCertainty::Certain) {
                throw std::invalid_argument(animal.Name + " has parents, so its " + HetPrefix(claim.Certainty) +
                                            std::string(TraitName[static_cast<std::size_t>(claim.Gene)]) +
                                            " claim is reckoned from them");
            }
            slot = claim.Certainty;
        }
    }
    for (std::size_t i = 0; i < Extra.size(); ++i) {
        const auto& extra = Extra[i];
        auto& member = Members[collection.Animals.size() + i];
        member.Dam = parentOf(extra.Id, extra.Name, extra.Dam);
        member.Sire = parentOf(extra.Id, extra.Name, extra.Sire);
        if (member.Dam == member.Sire) {
            throw std::invalid_argument(extra.Name + " has the same animal as dam and sire");
        }
        // A look outside Known is ignored, so a hypothetical animal never shows a gene about which
        // nothing was said of it.
        for (unsigned gene = 0; gene < kGeneCount; ++gene) {
            if (extra.Known.Contains(gene)) {
                member.Known.Include(gene);
                if (extra.Looks.Contains(gene)) {
                    member.Looks.Include(gene);
                }
            }
        }
    }
    for (const auto& clutch : collection.Clutches) {
        const auto dam = IndexOf.find(clutch.Dam);
        const auto sire = IndexOf.find(clutch.Sire);
        const std::string name = "The clutch " + std::to_string(clutch.Id);
        if (dam == IndexOf.end() || sire == IndexOf.end()) {
            throw std::invalid_argument(name + " has a parent not in the collection");
        }
        if (dam->second == sire->second) {
            throw std::invalid_argument(name + " has the same animal as dam and sire");
        }
        // Build later casts the count to an unsigned exponent, where a negative number would turn
        // into a huge power.
        for (const auto& babies : clutch.Babies) {
            if (babies.Count < 0) {
                throw std::invalid_argument(name + " has a negative count of babies");
            }
        }
        Clutches.push_back({&clutch, dam->second, sire->second});
    }

    const std::size_t n = Members.size();
    Children.assign(n, {});
    ClutchesAsParent.assign(n, 0);
    std::vector<int> unresolved(n, 0);
    // A union-find over member indexes: each entry points towards the representative of its family
    // and starts as its own.
    std::vector<int> link(n);
    std::iota(link.begin(), link.end(), 0);
    const std::function<int(int)> root = [&](int x) {
        while (link[static_cast<std::size_t>(x)] != x) {
            // Points each visited entry at its grandparent on the way up, which shortens the chain
            // for later lookups without changing its root.
            x = link[static_cast<std::size_t>(x)] = link[static_cast<std::size_t>(link[static_cast<std::size_t>(x)])];
        }
        return x;
    };
    const auto join = [&](int a, int b) { link[static_cast<std::size_t>(root(a))] = root(b); };
    for (std::size_t i = 0; i < n; ++i) {
        const auto& member = Members[i];
        if (!member.Founder()) {
            Children[static_cast<std::size_t>(member.Dam)].push_back(static_cast<int>(i));
            Children[static_cast<std::size_t>(member.Sire)].push_back(static_cast<int>(i));
            // The number of parents not yet placed in the order. The two parents are known to
            // differ, so the child stands once in each one's list and is counted down exactly
            // twice.
            unresolved[i] = 2;
            join(static_cast<int>(i), member.Dam);
            join(static_cast<int>(i), member.Sire);
        }
    }
    // A clutch ties its parents into one family even without a named baby between them, because
    // counted babies make their genotypes depend on each other.
    for (const auto& clutch : Clutches) {
        ++ClutchesAsParent[static_cast<std::size_t>(clutch.Dam)];
        ++ClutchesAsParent[static_cast<std::size_t>(clutch.Sire)];
        join(clutch.Dam, clutch.Sire);
    }
    std::vector<TParentPositions> parents(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!Members[i].Founder()) {
            parents[i] = {static_cast<std::size_t>(Members[i].Dam), static_cast<std::size_t>(Members[i].Sire)};
        }
    }
    // Must come before the ordering below: animals on a loop would never be counted down to 0 and
    // would silently be missing from the order and from their family.
    if (const std::optional<std::size_t> loop = ParentsFirst(parents).OwnAncestor) {
        throw std::invalid_argument(std::string(Members[*loop].Name) + " is recorded as its own ancestor");
    }
    // Parents before offspring, whatever order the records came in.
    std::vector<int> order;
    for (std::size_t i = 0; i < n; ++i) {
        if (unresolved[i] == 0) {
            order.push_back(static_cast<int>(i));
        }
    }
    // The list grows while it is walked, hence the index instead of an iterator. A child is
    // appended when its second parent is passed, so with founders A and B and their baby C the
    // order is A, B, C.
    for (std::size_t next = 0; next < order.size(); ++next) {
        for (const int child : Children[static_cast<std::size_t>(order[next])]) {
            if (--unresolved[static_cast<std::size_t>(child)] == 0) {
                order.push_back(child);
            }
        }
    }
    FamilyOf.assign(n, -1);
    for (const int member : order) {
        // The family number is first written at the root, which may itself come later in the
        // order, and then copied to the member. Members are appended in parents-first order, which
        // Build needs when it derives supports.
        const int r = root(member);
        if (FamilyOf[static_cast<std::size_t>(r)] < 0) {
            FamilyOf[static_cast<std::size_t>(r)] = static_cast<int>(FamilyMembers.size());
            FamilyMembers.emplace_back();
            FamilyClutches.emplace_back();
        }
        FamilyOf[static_cast<std::size_t>(member)] = FamilyOf[static_cast<std::size_t>(r)];
        FamilyMembers[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(member)])].push_back(member);
    }
    // Looking at the dam is enough, as the join above put both parents into the same family.
    for (std::size_t c = 0; c < Clutches.size(); ++c) {
        FamilyClutches[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(Clutches[c].Dam)])].push_back(
            static_cast<int>(c));
    }
}

int TFamilyChances::TImpl::MemberOf(TAnimalId id) const
{
    const auto found = IndexOf.find(id);
    if (found == IndexOf.end()) {
        throw std::invalid_argument("No animal with the id " + std::to_string(id));
    }
    return found->second;
}

// Lists the records that bear on one gene in a fixed order: members parents first, then baby
// counts by clutch. The same list must go to Build as to whoever reads Removed, TableOfRecord or
// GroupOfRecord, since those hold positions in it.
std::vector<TRecord> TFamilyChances::TImpl::RecordsOf(int gene, int family) const
{
    std::vector<TRecord> records;
    records.reserve(FamilyMembers[static_cast<std::size_t>(family)].size() +
                    FamilyClutches[static_cast<std::size_t>(family)].size());
    for (const int m : FamilyMembers[static_cast<std::size_t>(family)]) {
        const auto& member = Members[static_cast<std::size_t>(m)];
        // A founder gets one record for its look, claim or silence together, because FounderPrior
        // turns all three into a single prior.
        if (member.Founder()) {
            records.push_back({TRecordNote::TKind::FounderClaim, m, -1, 0});
            continue;
        }
        if (member.Known.Contains(static_cast<unsigned>(gene))) {
            records.push_back({TRecordNote::TKind::Look, m, -1, 0});
        }
        if (member.Claims[static_cast<std::size_t>(gene)]) {
            records.push_back({TRecordNote::TKind::ProvenHet, m, -1, 0});
        }
    }
    for (const int c : FamilyClutches[static_cast<std::size_t>(family)]) {
        const auto& babies = Clutches[static_cast<std::size_t>(c)].Record->Babies;
        for (std::size_t entry = 0; entry < babies.size(); ++entry) {
            // An entry counted as 0 says nothing about the parents, so it makes no record.
            if (babies[entry].Count > 0) {
                records.push_back({TRecordNote::TKind::BabyCount, -1, c, static_cast<int>(entry)});
            }
        }
    }
    return records;
}

std::string TFamilyChances::TImpl::Phrase(const TRecord& record, int gene) const
{
    const std::string trait(TraitName[static_cast<std::size_t>(gene)]);
    switch (record.Kind) {
    case TRecordNote::TKind::Look: {
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        return std::string(member.Name) + BirthClutchPhrase(record.Member) +
               (member.Looks.Contains(static_cast<unsigned>(gene)) ? " shows " : " does not show ") + trait;
    }
    case TRecordNote::TKind::ProvenHet:
        return std::string(Members[static_cast<std::size_t>(record.Member)].Name) + BirthClutchPhrase(record.Member) +
               " is recorded as het " + trait;
    case TRecordNote::TKind::FounderClaim: {
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        const std::string name = std::string(member.Name) + ", bought in,";
        // Tested in the same order as in FounderPrior, so the words match the prior that was
        // really used.
        if (member.Looks.Contains(static_cast<unsigned>(gene))) {
            return name + " shows " + trait;
        }
        if (const auto claim = member.Claims[static_cast<std::size_t>(gene)]) {
            return name + " is recorded as " + HetPrefix(*claim) + trait;
        }
        return name + " is recorded as not carrying " + trait;
    }
    case TRecordNote::TKind::BabyCount:
        break;
    }
    const auto& clutch = Clutches[static_cast<std::size_t>(record.Clutch)];
    const auto& babies = clutch.Record->Babies[static_cast<std::size_t>(record.Entry)];
    // Picks singular or plural, so a count of 1 reads "baby" and a count of 4 "babies".
    const bool one = babies.Count == 1;
    std::string text = std::to_string(babies.Count) + " ";
    if (babies.Looks.Contains(static_cast<unsigned>(gene))) {
        text += trait + (one ? " baby" : " babies");
    } else {
        text += (one ? "baby not showing " : "babies not showing ") + trait;
    }
    text += " from " + std::string(Members[static_cast<std::size_t>(clutch.Dam)].Name) + " × " +
            std::string(Members[static_cast<std::size_t>(clutch.Sire)].Name);
    if (clutch.Record->Laid) {
        text += ", " + *clutch.Record->Laid;
    }
    return text;
}

std::string TFamilyChances::TImpl::BirthClutchPhrase(int member) const
{
    const auto& baby = Members[static_cast<std::size_t>(member)];
    // A hypothetical member has no animal in the collection to take a hatch year from, so the
    // index is checked before it is used there.
    if (baby.Founder() || static_cast<std::size_t>(member) >= Collection->Animals.size()) {
        return {};
    }
    const std::optional<int> hatched = Collection->Animals[static_cast<std::size_t>(member)].Hatched;
    if (!hatched) {
        return {};
    }
    // The dash closes the year: "2025-" matches "2025-05-02", while a year recorded as 202 gives
    // "202-" and matches nothing.
    const std::string year = std::to_string(*hatched) + "-";
    const TClutch* found = nullptr;
    for (const int c : FamilyClutches[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(member)])]) {
        const auto& clutch = Clutches[static_cast<std::size_t>(c)];
        // Dam and sire are compared in their roles, and a clutch without a laying date cannot
        // match.
        if (clutch.Dam != baby.Dam || clutch.Sire != baby.Sire || !clutch.Record->Laid ||
            !clutch.Record->Laid->starts_with(year)) {
            continue;
        }
        // A second clutch of the pair in the same year makes the origin ambiguous, so the phrase
        // is left out rather than guessed.
        if (found != nullptr) {
            return {};
        }
        found = clutch.Record;
    }
    if (found == nullptr) {
        return {};
    }
    return " from " + std::string(Members[static_cast<std::size_t>(baby.Dam)].Name) + " × " +
           std::string(Members[static_cast<std::size_t>(baby.Sire)].Name) + ", " + *found->Laid + ",";
}

std::string TFamilyChances::TImpl::MustCarryPhrase(int member, int gene, int family) const
{
    const std::string trait(TraitName[static_cast<std::size_t>(gene)]);
    const auto& founder = Members[static_cast<std::size_t>(member)];
    // A hypothetical founder could not be looked up, so the neutral word stays unless the
    // collection records a sex.
    std::string_view its = "its";
    if (static_cast<std::size_t>(member) < Collection->Animals.size()) {
        const TSex sex = Collection->Animals[static_cast<std::size_t>(member)].Sex;
        its = sex == TSex::Male ? "his" : sex == TSex::Female ? "her" : "its";
    }
    std::string text = std::string(founder.Name) + " must carry " + trait + ": ";
    // A clutch of its own with babies that show the gene, named.
    for (const int c : FamilyClutches[static_cast<std::size_t>(family)]) {
        const auto& clutch = Clutches[static_cast<std::size_t>(c)];
        if (clutch.Dam != member && clutch.Sire != member) {
            continue;
        }
        // Summed over all entries, as several looks in one clutch can include the gene: 2 babies
        // with it alone and 1 with another gene besides make 3.
        int showing = 0;
        for (const TBabyCount& babies : clutch.Record->Babies) {
            if (babies.Looks.Contains(static_cast<unsigned>(gene))) {
                showing += babies.Count;
            }
        }
        if (showing == 0) {
            continue;
        }
        const int mate = clutch.Dam == member ? clutch.Sire : clutch.Dam;
        text += std::string(its) + " clutch with " + std::string(Members[static_cast<std::size_t>(mate)].Name);
        if (clutch.Record->Laid) {
            text += ", " + *clutch.Record->Laid + ",";
        }
        // Chooses the article by the first letter, which works for names that begin with a
        // capital; a name must not be empty here.
        const bool vowel = std::string_view("AEIOU").find(trait.front()) != std::string_view::npos;
        text += showing == 1 ? (vowel ? " gave an " : " gave a ") : " gave ";
        text += trait;
        text += showing == 1 ? " baby" : " babies";
        return text;
    }
    // Else a baby of its own that shows it.
    for (const int child : Children[static_cast<std::size_t>(member)]) {
        const auto& baby = Members[static_cast<std::size_t>(child)];
        if (baby.Looks.Contains(static_cast<unsigned>(gene))) {
            text += std::string(its) + " baby ";
            text += baby.Name;
            text += BirthClutchPhrase(child) + " shows " + trait;
            return text;
        }
    }
    // Reached when neither its clutches nor its named babies show the gene, for instance when the
    // need comes from a grandchild.
    return text + "the " + trait + " babies of " + std::string(its) + " line need it";
}

TRecordNote TFamilyChances::TImpl::Note(const TRecord& record, int gene) const
{
    TRecordNote note;
    note.Kind = record.Kind;
    // Member and clutch indexes are private to this object, so the note carries the stored ids.
    // Fields of the side the record does not use keep their defaults.
    if (record.Member >= 0) {
        note.Animal = Members[static_cast<std::size_t>(record.Member)].Id;
    }
    if (record.Clutch >= 0) {
        note.Clutch = Clutches[static_cast<std::size_t>(record.Clutch)].Record->Id;
        note.Entry = record.Entry;
    }
    note.Phrase = Phrase(record, gene);
    return note;
}

// Turns records into a network in four steps: collect the evidence in force, narrow what each
// animal can be from parents to offspring, sort the animals into hung, fixed and open ones, then
// make the tables. The product of the tables, times dropped constants, is the weight of one
// assignment of genotypes. The options decide which records count and whether evidence narrows the
// states or stands as tables.
TNetwork TFamilyChances::TImpl::Build(int gene, int family, const std::vector<TRecord>& records,
                                      const TBuildOptions& options) const
{
    const TGeneModel& model = ModelOfGene(gene);
    const int genotypes = model.GenotypeCount();
    const std::size_t n = Members.size();
    // Before any breeding only the member's ancestors bear on it: everyone
    // else, without evidence, adds tables that sum to a constant.
    std::vector<int> ancestry;
    if (options.EvidenceOnlyOf >= 0) {
        // Walks up from the asked member and marks each ancestor once, even when inbreeding
        // reaches it by several paths.
        std::vector<bool> kept(n, false);
        std::vector<int> stack{options.EvidenceOnlyOf};
        kept[static_cast<std::size_t>(options.EvidenceOnlyOf)] = true;
        while (!stack.empty()) {
            const auto& member = Members[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            for (const int parent : {member.Dam, member.Sire}) {
                if (parent >= 0 && !kept[static_cast<std::size_t>(parent)]) {
                    kept[static_cast<std::size_t>(parent)] = true;
                    stack.push_back(parent);
                }
            }
        }
        // The walk found the ancestors in no useful order; filtering the family's list gives them
        // parents first again. Relatives outside it get no variable, fixed genotype or group in
        // this network.
        for (const int m : FamilyMembers[static_cast<std::size_t>(family)]) {
            if (kept[static_cast<std::size_t>(m)]) {
                ancestry.push_back(m);
            }
        }
    }
    const auto& familyMembers =
        options.EvidenceOnlyOf >= 0 ? ancestry : FamilyMembers[static_cast<std::size_t>(family)];
    TNetwork net;
    net.VarOf.assign(n, -1);
    net.FixedOf.assign(n, -1);
    net.GroupOf.assign(n, -1);
    net.Support.assign(n, 0);
    net.ParentSupport.assign(n, 0);

    // The records in force: evidence per member, priors per founder, counted babies.
    if (genotypes >= std::numeric_limits<TGenotypeSet>::digits) {
        throw std::logic_error("A gene with more genotypes than a genotype set holds");
    }
    // One bit per genotype: three genotypes give (1 << 3) - 1 = 0b111. The check above keeps the
    // shift below the width of the set, where it would be undefined.
    const TGenotypeSet everything = (TGenotypeSet{1} << static_cast<unsigned>(genotypes)) - 1;
    // A removed founder record is replaced by equal weights, not by nothing, since a founder still
    // needs a prior that says what it can be.
    const std::vector<int> unweighed(static_cast<std::size_t>(genotypes), 1);
    std::vector<TGenotypeSet> evidence(n, everything);
    std::vector<const std::vector<int>*> prior(n, nullptr);
    std::vector<const TRecord*> counts;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto& record = records[r];
        const bool removed = static_cast<int>(r) == options.Removed;
        // Handled before the filter on EvidenceOnlyOf, so the claims of founders still count in
        // the reckoning before any breeding.
        if (record.Kind == TRecordNote::TKind::FounderClaim) {
            const auto& member = Members[static_cast<std::size_t>(record.Member)];
            prior[static_cast<std::size_t>(record.Member)] = removed ? &unweighed : &FounderPrior(model, member, gene);
            continue;
        }
        // A baby count has -1 as its member, so this test also drops all counted babies when only
        // one animal's own evidence is wanted.
        if (removed || (options.EvidenceOnlyOf >= 0 && record.Member != options.EvidenceOnlyOf)) {
            continue;
        }
        if (record.Kind == TRecordNote::TKind::BabyCount) {
            counts.push_back(&record);
            continue;
        }
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        // Several records of one animal intersect. Not showing, 0b011, and proven het, 0b010,
        // leave 0b010; showing, 0b100, and proven het leave nothing, which surfaces below as an
        // impossible network.
        evidence[static_cast<std::size_t>(record.Member)] &=
            EvidenceSet(model, record.Kind, member.Looks.Contains(static_cast<unsigned>(gene)));
    }

    // What each animal can be, parents first: its prior's genotypes or what
    // its parents' possible genotypes can make, then what its evidence allows.
    const auto kinds = static_cast<std::size_t>(genotypes);
    // For each pair of parent genotypes, the set of genotypes a baby can get. It spares the loop
    // below from asking the model again for each animal; the pair (d, s) stands at d * kinds + s.
    std::vector<TGenotypeSet> babies(kinds * kinds, 0);
    for (int d = 0; d < genotypes; ++d) {
        for (int s = 0; s < genotypes; ++s) {
            for (int g = 0; g < genotypes; ++g) {
                if (model.Transmission(d, s, g) > 0) {
                    babies[(static_cast<std::size_t>(d) * kinds) + static_cast<std::size_t>(s)] |=
                        TGenotypeSet{1} << static_cast<unsigned>(g);
                }
            }
        }
    }
    // Reads the supports of both parents, so it depends on the parents-first order. What an
    // ancestor's evidence rules out is thereby ruled out for its offspring too.
    for (const int m : familyMembers) {
        const auto& member = Members[static_cast<std::size_t>(m)];
        TGenotypeSet possible = 0;
        if (member.Founder()) {
            const auto& weights = *prior[static_cast<std::size_t>(m)];
            for (int g = 0; g < genotypes; ++g) {
                if (weights[static_cast<std::size_t>(g)] > 0) {
                    possible |= TGenotypeSet{1} << static_cast<unsigned>(g);
                }
            }
        } else {
            ForEachGenotype(net.Support[static_cast<std::size_t>(member.Dam)], [&](int d) {
                ForEachGenotype(net.Support[static_cast<std::size_t>(member.Sire)], [&](int s) {
                    possible |= babies[(static_cast<std::size_t>(d) * kinds) + static_cast<std::size_t>(s)];
                });
            });
        }
        // Kept apart from the narrowed set so that Why can tell whether an animal's record ruled
        // out anything its parents left open.
        net.ParentSupport[static_cast<std::size_t>(m)] = possible;
        // With evidence as tables the states must stay wide: a genotype cut here could not come
        // back when that record's table is taken out.
        net.Support[static_cast<std::size_t>(m)] =
            options.EvidenceAsTables ? possible : possible & evidence[static_cast<std::size_t>(m)];
        if (net.Support[static_cast<std::size_t>(m)] == 0) {
            net.Impossible = true;
            return net;
        }
    }

    // Hang the animals that are nobody's parent off their parents.
    std::vector<bool> forced(n, false);
    for (const int m : options.Forced) {
        forced[static_cast<std::size_t>(m)] = true;
    }
    std::unordered_map<TGroupKey, int, TGroupKeyHash> groupIndex;
    groupIndex.reserve(familyMembers.size());
    for (const int m : familyMembers) {
        const auto& member = Members[static_cast<std::size_t>(m)];
        // An animal hangs only if no child, clutch or forced status needs its genotype as a
        // variable. Summing it out in advance turns it into a factor over its parents and keeps
        // the network small.
        const bool leaf = !member.Founder() && Children[static_cast<std::size_t>(m)].empty() &&
                          ClutchesAsParent[static_cast<std::size_t>(m)] == 0 && !forced[static_cast<std::size_t>(m)];
        const TGenotypeSet support = net.Support[static_cast<std::size_t>(m)];
        if (leaf) {
            // Grouped by evidence, not by support: the parents are the same, so equal evidence
            // means equal weights. If a record of one sibling is removed, its evidence differs and
            // it falls into a group of its own.
            const TGroupKey key{member.Dam, member.Sire, evidence[static_cast<std::size_t>(m)]};
            auto [at, added] = groupIndex.emplace(key, static_cast<int>(net.Groups.size()));
            if (added) {
                net.Groups.push_back(
                    {member.Dam, member.Sire, Indicator(model, evidence[static_cast<std::size_t>(m)]), {}, {}, -1});
            }
            net.Groups[static_cast<std::size_t>(at->second)].Members.push_back(m);
            net.GroupOf[static_cast<std::size_t>(m)] = at->second;
        } else if (std::has_single_bit(support)) {
            // One possible genotype needs no variable. FactorTable and AddFactor read it from here
            // as a constant.
            net.FixedOf[static_cast<std::size_t>(m)] = std::countr_zero(support);
        } else {
            net.VarOf[static_cast<std::size_t>(m)] = static_cast<int>(net.Domains.size());
            net.Domains.push_back(std::popcount(support));
            std::vector<int> values;
            ForEachGenotype(support, [&](int g) { values.push_back(g); });
            net.Values.push_back(std::move(values));
        }
    }

    // The tables. Evidence on an open animal needs none: its states are
    // already the genotypes the evidence allows, each with weight 1.
    net.TableOfRecord.assign(records.size(), -1);
    net.GroupOfRecord.assign(records.size(), -1);
    // Compares the number of tables before and after AddFactor. If none was added, all members of
    // the scope were fixed and the record is a constant, marked by -1.
    const auto tableOf = [&net](std::size_t before) {
        return net.Tables.size() > before ? static_cast<int>(net.Tables.size()) - 1 : -1;
    };
    if (options.EvidenceAsTables) {
        for (std::size_t r = 0; r < records.size(); ++r) {
            const auto& record = records[r];
            const bool evidence =
                record.Kind == TRecordNote::TKind::Look || record.Kind == TRecordNote::TKind::ProvenHet;
            if (!evidence || static_cast<int>(r) == options.Removed) {
                continue;
            }
            // A hung animal's evidence is already inside its group's table, so the record
            // remembers the group. Why then replaces that table by one with this record left out.
            if (net.GroupOf[static_cast<std::size_t>(record.Member)] >= 0) {
                net.GroupOfRecord[r] = net.GroupOf[static_cast<std::size_t>(record.Member)];
                continue;
            }
            const TGenotypeSet own = EvidenceSet(
                model, record.Kind,
                Members[static_cast<std::size_t>(record.Member)].Looks.Contains(static_cast<unsigned>(gene)));
            const std::size_t before = net.Tables.size();
            // Weight 1 for the genotypes the record allows and 0 for the others, so leaving the
            // table out has the same effect as never having had the record.
            AddFactor(net, {record.Member},
                      [&](const int* g) { return static_cast<int>((own >> static_cast<unsigned>(g[0])) & 1U); });
            net.TableOfRecord[r] = tableOf(before);
        }
    }
    for (const int m : familyMembers) {
        const auto& member = Members[static_cast<std::size_t>(m)];
        if (net.GroupOf[static_cast<std::size_t>(m)] >= 0) {
            continue;
        }
        if (member.Founder()) {
            const auto& weights = *prior[static_cast<std::size_t>(m)];
            AddFactor(net, {m}, [&](const int* g) { return weights[static_cast<std::size_t>(g[0])]; });
        } else {
            // The scope puts the baby first, so g[0] is the baby, g[1] the dam and g[2] the sire,
            // while Transmission takes dam, sire, baby.
            AddFactor(net, {m, member.Dam, member.Sire},
                      [&](const int* g) { return model.Transmission(g[1], g[2], g[0]); });
        }
    }
    for (const TRecord* record : counts) {
        const std::size_t before = net.Tables.size();
        const auto& clutch = Clutches[static_cast<std::size_t>(record->Clutch)];
        const auto& babies = clutch.Record->Babies[static_cast<std::size_t>(record->Entry)];
        const bool shows = babies.Looks.Contains(static_cast<unsigned>(gene));
        const auto times = static_cast<unsigned long>(babies.Count);
        AddFactor(net, {clutch.Dam, clutch.Sire}, [&](const int* g) {
            mpz_class weight;
            // Babies are independent once their parents' genotypes are set, so the weight of one
            // is raised to the count: 3 per baby and four babies give 81. In how many orders they
            // could have hatched is left out, as that is the same for all parents.
            mpz_ui_pow_ui(weight.get_mpz_t(), static_cast<unsigned long>(LookWeight(model, g[0], g[1], shows)), times);
            return weight;
        });
        // The entries of counts point into the records, so the difference is the record's index.
        net.TableOfRecord[static_cast<std::size_t>(record - records.data())] = tableOf(before);
    }
    for (auto& group : net.Groups) {
        for (const int parent : {group.Dam, group.Sire}) {
            if (net.VarOf[static_cast<std::size_t>(parent)] >= 0) {
                group.ParentVars.push_back(net.VarOf[static_cast<std::size_t>(parent)]);
            }
        }
        std::sort(group.ParentVars.begin(), group.ParentVars.end());
        const auto times = static_cast<unsigned long>(group.Members.size());
        const std::size_t before = net.Tables.size();
        // The same power as for counted babies, with the weight from the group's evidence.
        // JointCells and Why depend on this exact form when they divide a sibling out or rebuild
        // the table.
        AddFactor(net, {group.Dam, group.Sire}, [&](const int* g) {
            mpz_class weight;
            mpz_ui_pow_ui(weight.get_mpz_t(),
                          static_cast<unsigned long>(LeafMessage(model, group.Evidence, g[0], g[1])), times);
            return weight;
        });
        group.Table = tableOf(before);
    }
    return net;
}

// Reckons a gene in a family once and then answers from the cache, failures included. A family is
// a clash when Build finds no possible genotype or a zero constant, or when the calibrated tree
// has no weight at all. One past the bound is reported as too tangled and never as a clash.
TFamilyChances::TImpl::TGeneFamily& TFamilyChances::TImpl::Family(int gene, int family) const
{
    auto& slot = Cache[{gene, family}];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<TGeneFamily>();
    auto& result = *slot;
    result.Records = RecordsOf(gene, family);
    result.Network = Build(gene, family, result.Records, {});
    const std::string trait(TraitName[static_cast<std::size_t>(gene)]);
    bool impossible = result.Network.Impossible;
    if (!impossible) {
        std::size_t largest = 0;
        // The tables are moved into the tree; the clash search below therefore builds its networks
        // anew from the records.
        result.Tree = peeling::TCliqueTree::Build(result.Network.Domains, std::move(result.Network.Tables),
                                                  kMaxTableCells, largest);
        if (!result.Tree) {
            result.Kind = TAnswerKind::TooTangled;
            result.Message = BoundMessage(gene, family);
            return result;
        }
        impossible = result.Tree->AnyTreeImpossible();
    }
    if (!impossible) {
        return result;
    }
    // The clash: each record whose removal alone makes the rest possible.
    result.Kind = TAnswerKind::Clash;
    std::size_t work = 0;
    bool weighed = true;
    for (std::size_t r = 0; r < result.Records.size(); ++r) {
        // The work is added up over all eliminations. Once it passes the budget the partial list
        // is dropped, because naming a few of the culprits would look like the full answer.
        if (work > kMaxRecordsWork) {
            weighed = false;
            result.ClashRecords.clear();
            break;
        }
        TBuildOptions options;
        options.Removed = static_cast<int>(r);
        TNetwork without = Build(gene, family, result.Records, options);
        // Still impossible without this record, so it alone does not explain the clash.
        if (without.Impossible) {
            continue;
        }
        // With nothing kept the result is one cell, the total weight of the remaining records. A
        // total above zero means they can all be true together; a removal that cannot be reckoned
        // names no record.
        const auto total = peeling::Eliminate(std::move(without.Tables), {}, without.Domains, kMaxTableCells, &work);
        if (total && sgn(total->Cells.front()) != 0) {
            result.ClashRecords.push_back(Note(result.Records[r], gene));
        }
    }
    // A silent founder that alone ends the clash: say what the records
    // prove of it rather than that its silence clashes.
    std::string proofs;
    for (std::size_t r = 0; r < result.Records.size(); ++r) {
        const TRecord& record = result.Records[r];
        if (record.Kind != TRecordNote::TKind::FounderClaim) {
            continue;
        }
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        // A founder that shows the gene or has a claim made a statement that may be wrong, and
        // keeps its ordinary phrase.
        if (member.Looks.Contains(static_cast<unsigned>(gene)) || member.Claims[static_cast<std::size_t>(gene)]) {
            continue;
        }
        for (TRecordNote& note : result.ClashRecords) {
            if (note.Kind == record.Kind && note.Animal == member.Id) {
                note.MustCarry = true;
                note.Phrase = MustCarryPhrase(record.Member, gene, family);
                proofs += (proofs.empty() ? "" : "; ") + note.Phrase;
            }
        }
    }
    // The order matters: an unfinished search comes first, as its empty list would otherwise read
    // as if no single record explained the clash. Proofs about silent founders come before the
    // plain list, though ClashRecords still holds all the records found.
    if (!weighed) {
        result.Message = trait + ": the records of this family cannot all be true; it is too intertwined to say which";
    } else if (!proofs.empty()) {
        result.Message = trait + ": " + proofs;
    } else if (result.ClashRecords.empty()) {
        result.Message = trait + ": the records of this family cannot all be true, and no single record explains it";
    } else {
        result.Message = trait + ": these records cannot all be true: ";
        for (std::size_t i = 0; i < result.ClashRecords.size(); ++i) {
            result.Message += (i == 0 ? "" : "; ") + result.ClashRecords[i].Phrase;
        }
    }
    return result;
}

// Copies the stored failure into an answer, so each animal of the family reports the same kind,
// records and message.
TGeneAnswer TFamilyChances::TImpl::NotExact(const TGeneFamily& family, int gene) const
{
    TGeneAnswer answer;
    answer.Kind = family.Kind;
    answer.Gene = gene;
    answer.ClashRecords = family.ClashRecords;
    answer.Message = family.Message;
    return answer;
}

// Reads the weights over the open variables the members depend on and spreads them over the
// members' own genotypes. The result has one cell per combination, so four members with three
// genotypes make 81. It takes a family whose Kind is Exact, since it uses its tree.
std::optional<std::vector<mpz_class>> TFamilyChances::TImpl::JointCells(const TGeneFamily& family, int gene,
                                                                        const std::vector<int>& members) const
{
    const TGeneModel& model = ModelOfGene(gene);
    const auto genotypes = static_cast<std::size_t>(model.GenotypeCount());
    const TNetwork& net = family.Network;
    // The open variables the answer depends on: the members' own, or their
    // parents' for a member hung off its parents.
    std::vector<int> vars;
    std::vector<int> leafCount(net.Groups.size(), 0);
    // Duplicates are removed so that an animal asked twice is divided out of its group once.
    std::vector<int> distinct = members;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const int m : distinct) {
        const int group = net.GroupOf[static_cast<std::size_t>(m)];
        if (net.VarOf[static_cast<std::size_t>(m)] >= 0) {
            vars.push_back(net.VarOf[static_cast<std::size_t>(m)]);
        } else if (group >= 0) {
            const auto& parents = net.Groups[static_cast<std::size_t>(group)].ParentVars;
            // A hung member has no variable, but its parents' genotypes set its weights, so theirs
            // are asked for instead. Fixed parents are not in the list and add nothing.
            vars.insert(vars.end(), parents.begin(), parents.end());
            ++leafCount[static_cast<std::size_t>(group)];
        }
    }
    std::sort(vars.begin(), vars.end());
    vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
    auto joint = family.Tree->Joint(vars, kMaxTableCells);
    if (!joint) {
        return std::nullopt;
    }
    // Each hung member's group table is Message^Count over its parents;
    // taking out one Message per asked member leaves a whole number, and the
    // member's own Transmission x Evidence goes in instead.
    std::size_t cellCount = 1;
    for (std::size_t i = 0; i < members.size(); ++i) {
        cellCount *= genotypes;
    }
    std::vector<mpz_class> cells(cellCount, 0);
    std::vector<int> digit(vars.size(), 0);
    std::vector<int> genotypeOfVar(net.Domains.size(), -1);
    for (const auto& weight : joint->Cells) {
        for (std::size_t i = 0; i < vars.size(); ++i) {
            genotypeOfVar[static_cast<std::size_t>(vars[i])] =
                net.Values[static_cast<std::size_t>(vars[i])][static_cast<std::size_t>(digit[i])];
        }
        const auto genotypeOf = [&](int m) {
            const int var = net.VarOf[static_cast<std::size_t>(m)];
            return var >= 0 ? genotypeOfVar[static_cast<std::size_t>(var)] : net.FixedOf[static_cast<std::size_t>(m)];
        };
        mpz_class rest = weight;
        bool zero = sgn(rest) == 0;
        for (std::size_t g = 0; g < net.Groups.size() && !zero; ++g) {
            const auto& group = net.Groups[g];
            // If both parents are fixed, the group's table was a constant that never entered the
            // tree, so there is nothing to divide out.
            if (leafCount[g] == 0 || group.ParentVars.empty()) {
                continue;
            }
            const int message = LeafMessage(model, group.Evidence, genotypeOf(group.Dam), genotypeOf(group.Sire));
            if (message == 0) {
                zero = true;
                break;
            }
            mpz_class divisor;
            mpz_ui_pow_ui(divisor.get_mpz_t(), static_cast<unsigned long>(message),
                          static_cast<unsigned long>(leafCount[g]));
            // Exact because both parents are set in this cell, so the whole weight carries the
            // factor Message^Count. Three siblings of message 3 weigh 27, and with one of them
            // asked 9 remains. Its own weights {1, 2, 0} then give 9, 18 and 0, a carrier chance
            // of 18/27 = 2/3.
            mpz_divexact(rest.get_mpz_t(), rest.get_mpz_t(), divisor.get_mpz_t());
        }
        if (!zero) {
            // Every combination of the members' genotypes; a member listed
            // twice takes one genotype.
            std::vector<std::size_t> choice(members.size(), 0);
            while (true) {
                mpz_class term = rest;
                std::size_t index = 0;
                // Stops as soon as the term is zero. The index is then incomplete, but a zero term
                // is never written.
                for (std::size_t i = 0; i < members.size() && sgn(term) != 0; ++i) {
                    const int m = members[i];
                    const auto g = static_cast<int>(choice[i]);
                    // Reads the choices as digits with the first member the most significant:
                    // genotypes 1 and 2 out of three stand at 1 * 3 + 2 = 5. The callers unpack
                    // cells by the same rule.
                    index = index * genotypes + choice[i];
                    for (std::size_t j = 0; j < i; ++j) {
                        if (members[j] == m && choice[j] != choice[i]) {
                            term = 0;
                        }
                    }
                    const int group = net.GroupOf[static_cast<std::size_t>(m)];
                    if (group >= 0) {
                        // Only the first listing of a hung member brings in its weight; repeating
                        // it would count the same animal twice.
                        bool first = true;
                        for (std::size_t j = 0; j < i; ++j) {
                            first = first && members[j] != m;
                        }
                        if (first) {
                            const auto& leaf = net.Groups[static_cast<std::size_t>(group)];
                            term *= model.Transmission(genotypeOf(leaf.Dam), genotypeOf(leaf.Sire), g) *
                                    leaf.Evidence[static_cast<std::size_t>(g)];
                        }
                    } else if (genotypeOf(m) != g) {
                        term = 0;
                    }
                }
                if (sgn(term) != 0) {
                    // Adds instead of assigning, because different genotypes of the parents can
                    // lead to the same genotypes of the members.
                    cells[index] += term;
                }
                // Counts the choice up from the last member; when the carry runs past the first
                // one, all combinations are done.
                std::size_t i = members.size();
                while (i > 0 && ++choice[i - 1] == genotypes) {
                    choice[--i] = 0;
                }
                if (i == 0) {
                    break;
                }
            }
        }
        for (std::size_t i = vars.size(); i-- > 0;) {
            if (++digit[i] < net.Domains[static_cast<std::size_t>(vars[i])]) {
                break;
            }
            digit[i] = 0;
        }
    }
    return cells;
}

TGeneAnswer TFamilyChances::TImpl::Answer(int member, int gene) const
{
    TGeneAnswer answer = Reckoned(member, gene);
    MarkClaimed(member, gene, answer);
    return answer;
}

void TFamilyChances::TImpl::MarkClaimed(int member, int gene, TGeneAnswer& answer) const
{
    const auto& animal = Members[static_cast<std::size_t>(member)];
    // Holds for a founder claimed as certain whose chance comes out as exactly one. A chance below
    // one, or one that was not reckoned, leaves the mark off.
    answer.Claimed = answer.Kind == TAnswerKind::Exact && answer.Chance.IsOne() && animal.Founder() &&
                     animal.Claims[static_cast<std::size_t>(gene)] == THetCertainty::Certain;
}

TGeneAnswer TFamilyChances::TImpl::Reckoned(int member, int gene) const
{
    auto& family = Family(gene, FamilyOf[static_cast<std::size_t>(member)]);
    if (family.Kind != TAnswerKind::Exact) {
        return NotExact(family, gene);
    }
    TGeneAnswer answer;
    answer.Gene = gene;
    // Looks by member first and then by group, so a sibling alike is answered without reading the
    // tree again.
    if (const auto known = family.Chances.find(member); known != family.Chances.end()) {
        answer.Chance = known->second;
        return answer;
    }
    const TGeneModel& model = ModelOfGene(gene);
    const TNetwork& net = family.Network;
    const int group = net.GroupOf[static_cast<std::size_t>(member)];
    if (group >= 0) {
        if (const auto known = family.GroupChances.find(group); known != family.GroupChances.end()) {
            answer.Chance = known->second;
            return answer;
        }
    }
    const auto cells = JointCells(family, gene, {member});
    if (!cells) {
        answer.Kind = TAnswerKind::TooTangled;
        answer.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) +
                         ": the family is too intertwined to reckon exactly";
        return answer;
    }
    mpz_class total = 0;
    for (const auto& cell : *cells) {
        total += cell;
    }
    // With one member the cells are indexed by genotype, so the carrier's cell over the sum is the
    // chance. Constants that Build dropped would scale both alike.
    answer.Chance = Ratio((*cells)[static_cast<std::size_t>(model.Carrier)], total);
    family.Chances.emplace(member, answer.Chance);
    if (group >= 0) {
        family.GroupChances.emplace(group, answer.Chance);
    }
    return answer;
}

// Builds a fresh network and eliminates all but the asked member, without touching the cache. The
// options must list the member in Forced; otherwise it could be hung off its parents and have
// neither a variable nor a fixed genotype to read.
TGeneAnswer TFamilyChances::TImpl::Query(int member, int gene, const TBuildOptions& options,
                                         const std::vector<TRecord>& records, std::size_t* work) const
{
    const TGeneModel& model = ModelOfGene(gene);
    const int familyIndex = FamilyOf[static_cast<std::size_t>(member)];
    TGeneAnswer answer;
    answer.Gene = gene;
    TNetwork net = Build(gene, familyIndex, records, options);
    if (net.Impossible) {
        answer.Kind = TAnswerKind::Clash;
        return answer;
    }
    const int var = net.VarOf[static_cast<std::size_t>(member)];
    std::vector<int> keep;
    // A fixed member has no variable to keep. The elimination still runs, as its total shows
    // whether the records can be true at all.
    if (var >= 0) {
        keep.push_back(var);
    }
    const auto table = peeling::Eliminate(std::move(net.Tables), keep, net.Domains, kMaxTableCells, work);
    if (!table) {
        answer.Kind = TAnswerKind::TooTangled;
        answer.Message = BoundMessage(gene, familyIndex);
        return answer;
    }
    const mpz_class total = peeling::Total(*table);
    if (sgn(total) == 0) {
        answer.Kind = TAnswerKind::Clash;
        return answer;
    }
    if (var < 0) {
        // With one genotype possible the chance is 1 if that is the carrier and 0 if not.
        answer.Chance = TFraction(net.FixedOf[static_cast<std::size_t>(member)] == model.Carrier ? 1 : 0);
        return answer;
    }
    const auto& values = net.Values[static_cast<std::size_t>(var)];
    // Cells follow the states, not the genotypes, so the carrier's place among the values has to
    // be found. If it is missing, the animal cannot be a carrier and the chance is 0.
    const auto at = std::find(values.begin(), values.end(), model.Carrier);
    answer.Chance =
        at == values.end() ? TFraction(0) : Ratio(table->Cells[static_cast<std::size_t>(at - values.begin())], total);
    return answer;
}

std::string TFamilyChances::TImpl::BoundMessage(int gene, int family) const
{
    // The front of the list is a founder, since the order starts with the animals that have no
    // parents, and a family is created together with its first member.
    const auto first = FamilyMembers[static_cast<std::size_t>(family)].front();
    return std::string(TraitName[static_cast<std::size_t>(gene)]) + ": the family of " +
           std::string(Members[static_cast<std::size_t>(first)].Name) +
           " is too intertwined to reckon exactly (past the work budget of one answer)";
}

TFamilyChances::TFamilyChances(const TCollection& collection, std::vector<THypotheticalAnimal> extra)
    : impl_(std::make_unique<TImpl>())
{
    impl_->Collection = &collection;
    // Moved into place before Index runs, because the members then keep views of the names stored
    // in Extra.
    impl_->Extra = std::move(extra);
    impl_->Index(collection);
}

// Defined here and not in the header because destroying or moving the unique_ptr needs the
// complete TImpl. A move hands over the pointer alone, so the views and addresses inside stay
// valid.
TFamilyChances::~TFamilyChances() = default;
TFamilyChances::TFamilyChances(TFamilyChances&&) noexcept = default;
TFamilyChances& TFamilyChances::operator=(TFamilyChances&&) noexcept = default;

namespace {

// The gene indexes fixed arrays such as the trait names and claims, so an id out of range must be
// refused before any lookup.
void CheckGene(int gene)
{
    if (gene < 0 || gene >= kGeneCount) {
        throw std::invalid_argument("No gene " + std::to_string(gene));
    }
}

}  // namespace

TGeneAnswer TFamilyChances::HetChance(TAnimalId animal, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    return impl_->Answer(impl_->MemberOf(animal), gene);
}

std::vector<THetChance> TFamilyChances::AllHetChances() const
{
    std::vector<std::pair<int, THetChance>> byMember;
    ForEachHetChance([&](const THetChance& het) { byMember.emplace_back(impl_->MemberOf(het.Animal), het); });
    // The visits come family by family, so they are put back into collection order. The sort is
    // stable and keeps one animal's genes ascending: families {0, 2} and {1} are visited as 0, 2,
    // 1 and returned as 0, 1, 2.
    std::stable_sort(byMember.begin(), byMember.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<THetChance> all;
    all.reserve(byMember.size());
    for (auto& [member, het] : byMember) {
        all.push_back(std::move(het));
    }
    return all;
}

// Visits each animal with each gene it does not show. The visitor runs while the lock is held; it
// may ask this object from the same thread, since the lock is recursive, but other threads wait
// for it.
void TFamilyChances::ForEachHetChance(const std::function<void(const THetChance&)>& visit) const
{
    for (std::size_t f = 0; f < impl_->FamilyMembers.size(); ++f) {
        // Held family by family: another thread's question waits one family at most.
        const std::scoped_lock lock(impl_->Lock);
        // A sorted copy, because the stored list is parents first and that order must stay as it
        // is for Build.
        std::vector<int> members = impl_->FamilyMembers[f];
        std::sort(members.begin(), members.end());
        for (const int m : members) {
            const auto& member = impl_->Members[static_cast<std::size_t>(m)];
            for (int gene = 0; gene < kGeneCount; ++gene) {
                if (!member.Looks.Contains(static_cast<unsigned>(gene))) {
                    visit({member.Id, impl_->Answer(m, gene)});
                }
            }
        }
        // Reckoned again when asked again; kept, every family's trees would
        // outgrow a large collection.
        for (int gene = 0; gene < kGeneCount; ++gene) {
            impl_->Cache.erase({gene, static_cast<int>(f)});
        }
    }
}

std::size_t TFamilyChances::FamilyOf(TAnimalId animal) const
{
    // The number is the family's position in FamilyMembers; it depends on the order of the
    // records, so it is good for comparing animals within this object.
    return static_cast<std::size_t>(impl_->FamilyOf[static_cast<std::size_t>(impl_->MemberOf(animal))]);
}

TPairJoint TFamilyChances::PairJoint(TAnimalId first, TAnimalId second, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    const int a = impl_->MemberOf(first);
    const int b = impl_->MemberOf(second);
    TPairJoint joint;
    joint.Gene = gene;
    joint.Genotypes = ModelOfGene(gene).GenotypeCount();
    const auto& family = impl_->Family(gene, impl_->FamilyOf[static_cast<std::size_t>(a)]);
    if (family.Kind != TAnswerKind::Exact) {
        joint.Kind = family.Kind;
        joint.ClashRecords = family.ClashRecords;
        joint.Message = family.Message;
        return joint;
    }
    // Decided after the first family is known to be exact, so a clash there is reported even when
    // the second animal belongs elsewhere.
    if (impl_->FamilyOf[static_cast<std::size_t>(a)] != impl_->FamilyOf[static_cast<std::size_t>(b)]) {
        // Two families share no record: the joint is the product of each
        // animal's own chances.
        const auto& other = impl_->Family(gene, impl_->FamilyOf[static_cast<std::size_t>(b)]);
        if (other.Kind != TAnswerKind::Exact) {
            joint.Kind = other.Kind;
            joint.ClashRecords = other.ClashRecords;
            joint.Message = other.Message;
            return joint;
        }
        const auto one = impl_->JointCells(family, gene, {a});
        const auto two = impl_->JointCells(other, gene, {b});
        if (!one || !two) {
            joint.Kind = TAnswerKind::TooTangled;
            joint.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) +
                            ": the family is too intertwined to reckon exactly";
            return joint;
        }
        mpz_class total = 0;
        std::vector<mpz_class> cells;
        // The first animal runs in the outer loop, so the layout is the one JointCells gives for
        // two members: cell g1 * genotypes + g2.
        for (const auto& x : *one) {
            for (const auto& y : *two) {
                cells.emplace_back(x * y);
                total += cells.back();
            }
        }
        for (const auto& cell : cells) {
            joint.Chances.push_back(Ratio(cell, total));
        }
        return joint;
    }
    // Also covers the same animal given twice; then only cells with equal genotypes have weight.
    const auto cells = impl_->JointCells(family, gene, {a, b});
    if (!cells) {
        joint.Kind = TAnswerKind::TooTangled;
        joint.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) +
                        ": the family is too intertwined to reckon exactly";
        return joint;
    }
    const mpz_class total = std::accumulate(cells->begin(), cells->end(), mpz_class(0));
    for (const auto& cell : *cells) {
        joint.Chances.push_back(Ratio(cell, total));
    }
    return joint;
}

// Takes one joint over all the animals and sums it down to each pair, instead of one reading of
// the tree per pair. The joint grows by a factor of the genotypes with each animal, so this suits
// short lists.
std::vector<TPairJoint> TFamilyChances::PairJointsWith(TAnimalId one, const std::vector<TAnimalId>& others,
                                                       int gene) const
{
    CheckGene(gene);
    std::vector<int> members = {impl_->MemberOf(one)};
    const int familyIndex = impl_->FamilyOf[static_cast<std::size_t>(members.front())];
    bool together = true;
    for (const TAnimalId id : others) {
        members.push_back(impl_->MemberOf(id));
        // One stranger to the family, or the animal itself among the others, turns the shared
        // joint off for the whole call.
        together = together && impl_->FamilyOf[static_cast<std::size_t>(members.back())] == familyIndex && id != one;
    }
    const auto& family = impl_->Family(gene, familyIndex);
    const auto cells = together && family.Kind == TAnswerKind::Exact ? impl_->JointCells(family, gene, members)
                                                                     : std::optional<std::vector<mpz_class>>();
    std::vector<TPairJoint> joints;
    // Falls back to single pairs when there is no shared joint. A pair needs fewer variables at
    // once, so it may still be reckoned where all together passed the limit, and a clash is
    // reported by each pair.
    if (!cells) {
        for (const TAnimalId id : others) {
            joints.push_back(PairJoint(one, id, gene));
        }
        return joints;
    }
    // Summed on the whole numbers, divided once per cell.
    const auto genotypes = static_cast<std::size_t>(ModelOfGene(gene).GenotypeCount());
    std::vector<std::vector<mpz_class>> sums(others.size(), std::vector<mpz_class>(genotypes * genotypes));
    std::vector<std::size_t> digits(members.size());
    mpz_class total = 0;
    for (std::size_t cell = 0; cell < cells->size(); ++cell) {
        const mpz_class& weight = (*cells)[cell];
        if (sgn(weight) == 0) {
            continue;
        }
        total += weight;
        std::size_t rest = cell;
        // Unpacks the cell's index from the last member back to the first. With three members and
        // three genotypes, cell 14 = 1 * 9 + 1 * 3 + 2 gives the digits 1, 1, 2, so its weight
        // goes to cell 4 of the first pair and cell 5 of the second.
        for (std::size_t k = members.size(); k-- > 0;) {
            digits[k] = rest % genotypes;
            rest /= genotypes;
        }
        for (std::size_t b = 0; b < others.size(); ++b) {
            sums[b][digits[0] * genotypes + digits[b + 1]] += weight;
        }
    }
    for (const auto& sum : sums) {
        TPairJoint joint;
        joint.Gene = gene;
        joint.Genotypes = static_cast<int>(genotypes);
        for (const auto& cell : sum) {
            // Each pair sums the same cells in its own way, so one total serves all of them.
            joint.Chances.push_back(Ratio(cell, total));
        }
        joints.push_back(std::move(joint));
    }
    return joints;
}

// Animals of different families are independent, so their joints are multiplied. A family that is
// not exact ends the whole answer with its own failure. The result has one cell per combination,
// in the order the animals were asked.
TAnimalsJoint TFamilyChances::Joint(const std::vector<TAnimalId>& animals, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    const auto genotypes = static_cast<std::size_t>(ModelOfGene(gene).GenotypeCount());
    TAnimalsJoint joint;
    joint.Gene = gene;
    joint.Genotypes = static_cast<int>(genotypes);
    std::vector<int> members;
    members.reserve(animals.size());
    for (const TAnimalId id : animals) {
        members.push_back(impl_->MemberOf(id));
    }
    // Per family its members' joint; the whole is their product.
    std::vector<mpz_class> cells(1, 1);
    std::vector<std::size_t> order;  // the asked positions in the order cells runs
    std::vector<bool> done(members.size(), false);
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (done[i]) {
            continue;
        }
        const int familyIndex = impl_->FamilyOf[static_cast<std::size_t>(members[i])];
        std::vector<int> part;
        // Collects the later animals of the same family as well, since their genotypes depend on
        // each other and must be read in one joint.
        for (std::size_t j = i; j < members.size(); ++j) {
            if (!done[j] && impl_->FamilyOf[static_cast<std::size_t>(members[j])] == familyIndex) {
                done[j] = true;
                part.push_back(members[j]);
                order.push_back(j);
            }
        }
        const auto& family = impl_->Family(gene, familyIndex);
        if (family.Kind != TAnswerKind::Exact) {
            joint.Kind = family.Kind;
            joint.ClashRecords = family.ClashRecords;
            joint.Message = family.Message;
            return joint;
        }
        const auto partCells = impl_->JointCells(family, gene, part);
        if (!partCells) {
            joint.Kind = TAnswerKind::TooTangled;
            joint.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) +
                            ": the family is too intertwined to reckon exactly";
            return joint;
        }
        std::vector<mpz_class> product;
        product.reserve(cells.size() * partCells->size());
        // The new family's digits run fastest, which matches their being appended to order after
        // the earlier ones.
        for (const auto& x : cells) {
            for (const auto& y : *partCells) {
                product.emplace_back(x * y);
            }
        }
        cells = std::move(product);
    }
    const mpz_class total = std::accumulate(cells.begin(), cells.end(), mpz_class(0));
    // Back to the asked order: digit k of a cell of cells is the animal at
    // position order[k].
    joint.Chances.assign(cells.size(), TFraction(0));
    const std::size_t n = members.size();
    std::vector<std::size_t> digit(n, 0);
    for (const auto& cell : cells) {
        std::size_t index = 0;
        std::vector<std::size_t> asked(n, 0);
        for (std::size_t k = 0; k < n; ++k) {
            // If the animals at 0 and 2 share a family and the one at 1 does not, order is {0, 2,
            // 1}. A cell with the digits 1, 2, 0 then has the asked genotypes 1, 0, 2 and goes to
            // index 1 * 9 + 0 * 3 + 2 = 11.
            asked[order[k]] = digit[k];
        }
        for (std::size_t k = 0; k < n; ++k) {
            index = index * genotypes + asked[k];
        }
        if (sgn(cell) != 0) {
            joint.Chances[index] = Ratio(cell, total);
        }
        // Counts the digits up with the last one fastest, in step with the cells.
        for (std::size_t k = n; k-- > 0;) {
            if (++digit[k] < genotypes) {
                break;
            }
            digit[k] = 0;
        }
    }
    return joint;
}

// Gives the joint of a baby that is not in the network and a partner, as cell baby * genotypes +
// partner. The joint of dam, sire and partner carries any kinship between them; the baby's
// transmission is put on top and the parents are summed out. Without a value in showsGene the
// baby's look is left open.
TPairJoint TFamilyChances::ChildPartnerJoint(TAnimalId dam, TAnimalId sire, TAnimalId partner, int gene,
                                             std::optional<bool> showsGene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    const int d = impl_->MemberOf(dam);
    const int s = impl_->MemberOf(sire);
    const int p = impl_->MemberOf(partner);
    const TGeneModel& model = ModelOfGene(gene);
    const int genotypes = model.GenotypeCount();
    TPairJoint joint;
    joint.Gene = gene;
    joint.Genotypes = genotypes;
    const int family = impl_->FamilyOf[static_cast<std::size_t>(d)];
    if (impl_->FamilyOf[static_cast<std::size_t>(s)] != family ||
        impl_->FamilyOf[static_cast<std::size_t>(p)] != family) {
        // The pairing joins families, which are independent until the baby:
        // their joint from each calibrated family, Mendel and the baby's
        // look on top, as below; nothing is reckoned again per pairing.
        const TAnimalsJoint parents = Joint({dam, sire, partner}, gene);
        if (parents.Kind != TAnswerKind::Exact) {
            joint.Kind = parents.Kind;
            joint.ClashRecords = parents.ClashRecords;
            joint.Message = parents.Message;
            return joint;
        }
        const auto n = static_cast<std::size_t>(genotypes);
        std::vector<TFraction> baby(n * n, TFraction(0));
        TFraction total(0);
        for (std::size_t gd = 0; gd < n; ++gd) {
            for (std::size_t gs = 0; gs < n; ++gs) {
                for (std::size_t gp = 0; gp < n; ++gp) {
                    // The parents and the partner are packed in the order they were asked:
                    // genotypes 1, 2 and 0 out of three stand at (1 * 3 + 2) * 3 + 0 = 15.
                    const TFraction& weight = parents.Chances[(gd * n + gs) * n + gp];
                    for (std::size_t gb = 0; gb < n && !weight.IsZero(); ++gb) {
                        // A baby whose look contradicts the asked one gets no weight, and the
                        // division by the smaller total below makes the rest add up to 1 again.
                        if (showsGene && model.Shows[gb] != *showsGene) {
                            continue;
                        }
                        const TFraction term =
                            weight * TFraction(model.Transmission(static_cast<int>(gd), static_cast<int>(gs),
                                                                  static_cast<int>(gb)));
                        baby[gb * n + gp] = baby[gb * n + gp] + term;
                        total = total + term;
                    }
                }
            }
        }
        // No genotype the parents can pass on has the asked look, so there is nothing to divide
        // by. The message names the pair, as no stored record is at fault.
        if (total.IsZero()) {
            joint.Kind = TAnswerKind::Clash;
            joint.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) +
                            ": such a baby cannot hatch from " +
                            std::string(impl_->Members[static_cast<std::size_t>(d)].Name) + " × " +
                            std::string(impl_->Members[static_cast<std::size_t>(s)].Name);
            return joint;
        }
        for (const auto& cell : baby) {
            joint.Chances.push_back(cell / total);
        }
        return joint;
    }
    const auto& calibrated = impl_->Family(gene, family);
    if (calibrated.Kind != TAnswerKind::Exact) {
        joint.Kind = calibrated.Kind;
        joint.ClashRecords = calibrated.ClashRecords;
        joint.Message = calibrated.Message;
        return joint;
    }
    const auto cells = impl_->JointCells(calibrated, gene, {d, s, p});
    if (!cells) {
        joint.Kind = TAnswerKind::TooTangled;
        joint.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) +
                        ": the family is too intertwined to reckon exactly";
        return joint;
    }
    // The baby of dam x sire: Mendel from their joint, its look as evidence.
    const auto n = static_cast<std::size_t>(genotypes);
    std::vector<mpz_class> baby(n * n, 0);
    for (std::size_t gd = 0; gd < n; ++gd) {
        for (std::size_t gs = 0; gs < n; ++gs) {
            for (std::size_t gp = 0; gp < n; ++gp) {
                // These are whole numbers straight from the tree, unlike the fractions above, so
                // the sums need a single division per cell at the end.
                const auto& weight = (*cells)[(gd * n + gs) * n + gp];
                for (std::size_t gb = 0; gb < n && sgn(weight) != 0; ++gb) {
                    if (showsGene && model.Shows[gb] != *showsGene) {
                        continue;
                    }
                    baby[gb * n + gp] +=
                        weight * model.Transmission(static_cast<int>(gd), static_cast<int>(gs), static_cast<int>(gb));
                }
            }
        }
    }
    const mpz_class total = std::accumulate(baby.begin(), baby.end(), mpz_class(0));
    // The family itself is possible, so a zero here comes from the look asked of the baby.
    if (sgn(total) == 0) {
        joint.Kind = TAnswerKind::Clash;
        joint.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) + ": such a baby cannot hatch from " +
                        std::string(impl_->Members[static_cast<std::size_t>(d)].Name) + " × " +
                        std::string(impl_->Members[static_cast<std::size_t>(s)].Name);
        return joint;
    }
    for (const auto& cell : baby) {
        joint.Chances.push_back(Ratio(cell, total));
    }
    return joint;
}

// Compares the chance now with the one from ancestry and own records alone, then takes out the
// other records one by one to see which of them move it. If the chance now is not exact, the
// comparison stops after the first two. The list is ordered by size of change and cut to
// kMaxWhyRecords.
TWhy TFamilyChances::Why(TAnimalId animal, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    const int member = impl_->MemberOf(animal);
    TWhy why;
    why.Now = impl_->Answer(member, gene);
    const int familyIndex = impl_->FamilyOf[static_cast<std::size_t>(member)];
    const auto& family = impl_->Family(gene, familyIndex);
    TBuildOptions before;
    // Forced keeps the animal from being hung off its parents, so that Query can read its genotype
    // directly.
    before.Forced = {member};
    before.EvidenceOnlyOf = member;
    why.Before = impl_->Query(member, gene, before, family.Records);
    impl_->MarkClaimed(member, gene, why.Before);
    // Query leaves a clash without words. In this network the only evidence besides the founders'
    // priors is the animal's own, so the message can name it.
    if (why.Before.Kind == TAnswerKind::Clash) {
        why.Before.Message = std::string(TraitName[static_cast<std::size_t>(gene)]) + ": " +
                             std::string(impl_->Members[static_cast<std::size_t>(member)].Name) +
                             "'s own records cannot be true with its parents'";
    }
    if (why.Now.Kind != TAnswerKind::Exact) {
        return why;
    }
    const TGeneModel& model = ModelOfGene(gene);
    const TNetwork& net = family.Network;
    // A record that allows everything its animal (or pair) could be changes
    // nothing; one of several hung siblings alike moves the chance as any
    // other of them does.
    const auto vacuous = [&](const TRecord& record) {
        if (record.Kind == TRecordNote::TKind::BabyCount) {
            const auto& clutch = impl_->Clutches[static_cast<std::size_t>(record.Clutch)];
            const bool shows = clutch.Record->Babies[static_cast<std::size_t>(record.Entry)].Looks.Contains(
                static_cast<unsigned>(gene));
            std::optional<int> seen;
            bool same = true;
            ForEachGenotype(net.Support[static_cast<std::size_t>(clutch.Dam)], [&](int d) {
                ForEachGenotype(net.Support[static_cast<std::size_t>(clutch.Sire)], [&](int s) {
                    const int weight = LookWeight(model, d, s, shows);
                    // A count that weighs the same for all genotypes the two parents can have is a
                    // constant factor and cannot move any chance.
                    same = same && (!seen || *seen == weight);
                    seen = weight;
                });
            });
            return same;
        }
        const auto& subject = impl_->Members[static_cast<std::size_t>(record.Member)];
        const TGenotypeSet allowed =
            EvidenceSet(model, record.Kind, subject.Looks.Contains(static_cast<unsigned>(gene)));
        const TGenotypeSet possible = net.ParentSupport[static_cast<std::size_t>(record.Member)];
        // If the parents leave 0b011 open and the look allows 0b011, nothing is ruled out and the
        // record is vacuous. If the look allowed only 0b010, genotype 0 would be ruled out and it
        // counts.
        return (possible & ~allowed) == 0;
    };
    // One reckoning with every look and proven het as a table of its own:
    // the chance without a record is then peeled from the calibrated tree
    // with that table left out. Should that reckoning pass the bound, each
    // record's absence is reckoned afresh instead.
    TBuildOptions wide;
    // The asked animal needs a variable of its own here, since the totals below hold the tree at
    // one of its states.
    wide.Forced = {member};
    wide.EvidenceAsTables = true;
    TNetwork open = impl_->Build(gene, familyIndex, family.Records, wide);
    std::size_t largest = 0;
    const auto tree = open.Impossible
                          ? std::nullopt
                          : peeling::TCliqueTree::Build(open.Domains, std::move(open.Tables), kMaxTableCells, largest);
    const int var = open.VarOf[static_cast<std::size_t>(member)];
    if (tree && var < 0) {
        return why;  // its ancestors' claims alone settle it
    }
    // The weight of every state together is the tree's own; the carrier's
    // comes from the tree held at that state. Nothing held when the animal
    // cannot be a carrier.
    std::optional<peeling::TCliqueTree> held;
    if (tree) {
        const auto& values = open.Values[static_cast<std::size_t>(var)];
        const auto carrierAt = std::find(values.begin(), values.end(), model.Carrier);
        if (carrierAt != values.end()) {
            // Held at the state, not at the genotype: with the values {0, 1} and the carrier 1
            // that is state 1, while with {1, 2} it is state 0.
            held = tree->HeldAt(var, static_cast<int>(carrierAt - values.begin()));
        }
    }
    const auto chanceWithout = [&](int table, const peeling::TTable* replacement) -> std::optional<TFraction> {
        // A table in a part of the network not connected with the animal scales all its weights
        // alike, so the chance stays as it is.
        if (!tree->SameTree(var, table)) {
            return why.Now.Chance;
        }
        const auto [total, carrier] = tree->TotalsReplacing(table, replacement, held ? &*held : nullptr);
        // No weight is left without the record, so there is no chance to compare with and the
        // record is not listed.
        if (sgn(total) == 0) {
            return std::nullopt;
        }
        return held ? Ratio(carrier, total) : TFraction(0);
    };
    // Keyed by group and kind of record, because siblings alike move the chance equally, but a
    // look and a proven het of the same group may differ.
    std::map<std::pair<int, int>, std::optional<TFraction>> byGroup;
    std::size_t work = 0;
    for (std::size_t r = 0; r < family.Records.size(); ++r) {
        // Only the fresh eliminations of the fallback add to this tally; peeling from the
        // calibrated tree leaves it at 0.
        if (work > kMaxRecordsWork) {
            // Weighing each record afresh would take too long: none is
            // listed rather than some.
            why.Moves.clear();
            return why;
        }
        const auto& record = family.Records[r];
        // The animal's own records are already part of the chance before, and the founders' claims
        // are the ground both chances stand on, so neither is listed as a move.
        if (record.Kind == TRecordNote::TKind::FounderClaim || record.Member == member || vacuous(record)) {
            continue;
        }
        std::optional<TFraction> without;
        const int group = record.Member >= 0 ? net.GroupOf[static_cast<std::size_t>(record.Member)] : -1;
        const auto key = std::make_pair(group, static_cast<int>(record.Kind));
        if (group >= 0 && byGroup.contains(key)) {
            without = byGroup[key];
        } else if (tree && open.GroupOfRecord[r] >= 0) {
            // One animal fewer in its group: Message^(Count-1) instead.
            const auto& hung = open.Groups[static_cast<std::size_t>(open.GroupOfRecord[r])];
            // Both parents are fixed, so the group is a constant and leaving one sibling's record
            // out changes nothing.
            if (hung.Table < 0) {
                continue;
            }
            // The animal keeps its other evidence.
            std::vector<int> rest(static_cast<std::size_t>(model.GenotypeCount()), 1);
            const auto& subject = impl_->Members[static_cast<std::size_t>(record.Member)];
            for (const auto other : {TRecordNote::TKind::Look, TRecordNote::TKind::ProvenHet}) {
                const bool has = other == TRecordNote::TKind::Look
                                     ? subject.Known.Contains(static_cast<unsigned>(gene))
                                     : subject.Claims[static_cast<std::size_t>(gene)].has_value();
                // Takes the animal's other kind of record if it has one. When its look is left
                // out, a proven het still holds; with neither left, all genotypes weigh 1.
                if (other != record.Kind && has) {
                    rest = EvidenceOf(model, other, subject.Looks.Contains(static_cast<unsigned>(gene)));
                }
            }
            const auto count = static_cast<unsigned long>(hung.Members.size());
            const peeling::TTable fewer = FactorTable(open, {hung.Dam, hung.Sire}, [&](const int* g) -> mpz_class {
                mpz_class weight;
                // The siblings keep their weight and this animal gets its looser one. Four
                // siblings of message 3 weigh 81; if one may now be anything and weighs 4, the
                // cell becomes 3^3 * 4 = 108.
                mpz_ui_pow_ui(weight.get_mpz_t(),
                              static_cast<unsigned long>(LeafMessage(model, hung.Evidence, g[0], g[1])), count - 1);
                return weight * LeafMessage(model, rest, g[0], g[1]);
            });
            without = chanceWithout(hung.Table, &fewer);
        } else if (tree) {
            // The record fell on a fixed animal or pair and made no table, so it has no effect to
            // measure.
            if (open.TableOfRecord[r] < 0) {
                continue;
            }
            // With no replacement given, the record's table is simply left out of the product.
            without = chanceWithout(open.TableOfRecord[r], nullptr);
        } else {
            TBuildOptions options;
            options.Removed = static_cast<int>(r);
            options.Forced = {member};
            // Unknown when it cannot be reckoned or cannot be true without it.
            if (const auto answer = impl_->Query(member, gene, options, family.Records, &work);
                answer.Kind == TAnswerKind::Exact) {
                without = answer.Chance;
            }
        }
        if (group >= 0) {
            // An unknown result is stored as well, so that the same failing reckoning is not
            // repeated for each sibling.
            byGroup[key] = without;
        }
        // Fractions are exact, so inequality means a real change and not rounding noise.
        if (without && *without != why.Now.Chance) {
            why.Moves.push_back({impl_->Note(record, gene), *without});
        }
    }
    // Biggest change first; each change reckoned once, as the fractions
    // can run to hundreds of digits.
    std::vector<std::pair<TFraction, std::size_t>> effects;
    for (std::size_t k = 0; k < why.Moves.size(); ++k) {
        const TFraction change = why.Moves[k].Without - why.Now.Chance;
        // The size of the change without its sign: a chance of 2/3 that would be 1/2 or 5/6
        // without the record changes by 1/6 either way.
        effects.emplace_back(change < TFraction(0) ? TFraction(0) - change : change, k);
    }
    // Stable, so records with equal effect stay in the order of the records.
    std::stable_sort(effects.begin(), effects.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<TWhyRecord> sorted;
    sorted.reserve(effects.size());
    for (const auto& [change, k] : effects) {
        sorted.push_back(std::move(why.Moves[k]));
    }
    why.Moves = std::move(sorted);
    // Cut after the sorting, so the records dropped are the ones that matter least.
    if (why.Moves.size() > kMaxWhyRecords) {
        why.Moves.resize(kMaxWhyRecords);
    }
    return why;
}

}  // namespace clutchcast
