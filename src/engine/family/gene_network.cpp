// One locus's network of one family: what each animal can be, the animals
// hung off their parents, and the tables of priors, Mendel and evidence.
#include <limits>
#include <stdexcept>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

namespace family_detail {

// Turns a genotype set into weights that can be multiplied: 1 at the index of each genotype in the
// set, 0 elsewhere. With three genotypes the set 0b101 becomes {1, 0, 1}. The set must hold no
// genotype the model lacks, since the index is not checked.
std::vector<int> Indicator(const TGeneModel& model, TGenotypeSet set)
{
    std::vector<int> weights(static_cast<std::size_t>(model.GenotypeCount()), 0);
    ForEachGenotype(set, [&](int g) { weights[static_cast<std::size_t>(g)] = 1; });
    return weights;
}

namespace {

// Hung animals of one pair of parents and the same evidence share a group.
struct TGroupKey {
    int Dam = -1;
    int Sire = -1;
    TGenotypeSet Evidence = 0;
    bool operator==(const TGroupKey&) const = default;
};

struct TGroupKeyHash {
    std::size_t operator()(const TGroupKey& key) const noexcept
    {
        // Each index passes through 32 unsigned bits first. A negative index widened directly
        // would fill the upper half with ones and drown the dam.
        const std::uint64_t parents = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Dam)) << 32U) |
                                      static_cast<std::uint32_t>(key.Sire);
        // The multiplication spreads a small evidence set over the whole word; without it the set
        // would flip just a few low bits of the sire. Keys that still collide stay apart, because
        // operator== compares all three fields.
        return std::hash<std::uint64_t>{}(parents ^ (static_cast<std::uint64_t>(key.Evidence) * 0x9E3779B97F4A7C15ULL));
    }
};

bool IsZeroWeight(int weight)
{
    return weight == 0;
}

// Lets AddFactor test the big powers of counted babies and groups the same way as plain int
// weights.
bool IsZeroWeight(const mpz_class& weight)
{
    return sgn(weight) == 0;
}

// Adds the table over the open members of scope. A scope without open
// members is a constant, which matters only when it is zero: most animals of
// a family are fixed, and their factors cost no table.
template <class TValue>
void AddFactor(TNetwork& net, std::initializer_list<int> scope, TValue&& value)
{
    // Filled in scope order, which is the order in which value reads its genotypes. A scope of
    // more than four fixed members would make at() throw.
    std::array<int, 4> genotypes{};
    std::size_t i = 0;
    for (const int member : scope) {
        // One open member is enough to need a table over the whole scope, so the fixed genotypes
        // gathered so far are dropped.
        if (net.VarOf[static_cast<std::size_t>(member)] >= 0) {
            net.Tables.push_back(FactorTable(net, scope, value));
            return;
        }
        // A hung animal has neither a variable nor a fixed genotype, so it must not appear in a
        // scope: its -1 would be passed on as a genotype.
        genotypes.at(i++) = net.FixedOf[static_cast<std::size_t>(member)];
    }
    if (IsZeroWeight(value(genotypes.data()))) {
        net.Impossible = true;
    }
}

}  // namespace

// Sums a childless animal out of the network: the weight with which this pair of parent genotypes
// makes a child the evidence allows. If the pair transmits with weights 1, 2, 1 and the evidence
// is {0, 1, 1}, the result is 3. Zero means the pair cannot have such a child.
int LeafMessage(const TGeneModel& model, const std::vector<int>& evidence, int dam, int sire)
{
    int weight = 0;
    for (int child = 0; child < model.GenotypeCount(); ++child) {
        weight += model.Transmission(dam, sire, child) * evidence[static_cast<std::size_t>(child)];
    }
    return weight;
}

// The whole must not be zero, so a caller has to deal with an impossible network before asking for
// a ratio.
TFraction Ratio(const mpz_class& part, const mpz_class& whole)
{
    return TFraction(mpq_class(part, whole));
}

}  // namespace family_detail

using namespace family_detail;

// Works in an order the steps depend on: choose the members, gather the records, narrow what each
// animal can be, sort the animals into hung, fixed and open, and then make the tables, for which
// AddFactor needs that sorting finished. Impossible may be set on the early return or later, by a
// constant factor of zero.
TNetwork TFamilyChances::TImpl::Build(int slot, int family, const std::vector<TRecord>& records,
                                      const TBuildOptions& options) const
{
    const TLocusSlot& locus = SlotAt(slot);
    const TGeneModel& model = locus.Model();
    const int genotypes = model.GenotypeCount();
    const std::size_t n = Members.size();
    // Before any breeding only the member's ancestors bear on it: everyone
    // else, without evidence, adds tables that sum to a constant.
    std::vector<int> ancestry;
    if (options.EvidenceOnlyOf >= 0) {
        std::vector<bool> kept(n, false);
        std::vector<int> stack{options.EvidenceOnlyOf};
        kept[static_cast<std::size_t>(options.EvidenceOnlyOf)] = true;
        // Climbs from the member to its ancestors. An animal is marked when it is pushed, so an
        // ancestor reached through both parents is expanded once; a parent of -1 ends the climb.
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
        // Filters the family's own list instead of using the order of the climb, because the pass
        // over possible genotypes needs parents before their children.
        for (const int m : FamilyMembers[static_cast<std::size_t>(family)]) {
            if (kept[static_cast<std::size_t>(m)]) {
                ancestry.push_back(m);
            }
        }
    }
    const auto& familyMembers =
        options.EvidenceOnlyOf >= 0 ? ancestry : FamilyMembers[static_cast<std::size_t>(family)];
    TNetwork net;
    // Sized for all members, not just this family, so a member's index works directly. An entry of
    // -1 means the animal is not open, not fixed or not hung, respectively.
    net.VarOf.assign(n, -1);
    net.FixedOf.assign(n, -1);
    net.GroupOf.assign(n, -1);
    net.Support.assign(n, 0);
    net.ParentSupport.assign(n, 0);

    // The records in force: evidence per member, priors per founder, counted babies.
    if (genotypes >= std::numeric_limits<TGenotypeSet>::digits) {
        throw std::logic_error("A gene with more genotypes than a genotype set holds");
    }
    const TGenotypeSet everything = (TGenotypeSet{1} << static_cast<unsigned>(genotypes)) - 1;
    const std::vector<int> unweighed(static_cast<std::size_t>(genotypes), 1);
    std::vector<TGenotypeSet> evidence(n, everything);
    // Stays null until a FounderClaim record fills it. The passes below dereference it for each
    // founder they meet, so the records must hold a FounderClaim for every founder among the
    // chosen members.
    std::vector<const std::vector<int>*> prior(n, nullptr);
    std::vector<const TRecord*> counts;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto& record = records[r];
        const bool removed = static_cast<int>(r) == options.Removed;
        // Handled before the skip below because a founder needs weights in any case: taking its
        // claim away swaps in equal weights, and asking for one member's evidence leaves the other
        // founders' priors in place.
        if (record.Kind == TRecordNote::TKind::FounderClaim) {
            prior[static_cast<std::size_t>(record.Member)] = removed ? &unweighed : &Prior(slot, record.Member);
            continue;
        }
        if (removed || (options.EvidenceOnlyOf >= 0 && record.Member != options.EvidenceOnlyOf)) {
            continue;
        }
        if (record.Kind == TRecordNote::TKind::BabyCount) {
            counts.push_back(&record);
            continue;
        }
        // Several records of one animal intersect: a look that allows 0b110 and a claim that
        // allows 0b010 leave 0b010.
        evidence[static_cast<std::size_t>(record.Member)] &=
            EvidenceSet(slot, record.Kind, Members[static_cast<std::size_t>(record.Member)]);
    }

    // What each animal can be, parents first: its prior's genotypes or what
    // its parents' possible genotypes can make, then what its evidence allows.
    const auto kinds = static_cast<std::size_t>(genotypes);
    // The genotypes each pair of parents can produce, worked out once so that the pass below does
    // one OR per pair. With three genotypes, dam 1 and sire 2 are at entry 1 * 3 + 2 = 5.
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
            // Reads the parents' finished sets. A parent that came later in the list would still
            // have an empty set here and make its child look impossible.
            ForEachGenotype(net.Support[static_cast<std::size_t>(member.Dam)], [&](int d) {
                ForEachGenotype(net.Support[static_cast<std::size_t>(member.Sire)], [&](int s) {
                    possible |= babies[(static_cast<std::size_t>(d) * kinds) + static_cast<std::size_t>(s)];
                });
            });
        }
        // Keeps what the parents or the prior allow, before the animal's own evidence. With
        // EvidenceAsTables both sets are the same, and the evidence enters as tables instead.
        net.ParentSupport[static_cast<std::size_t>(m)] = possible;
        net.Support[static_cast<std::size_t>(m)] =
            options.EvidenceAsTables ? possible : possible & evidence[static_cast<std::size_t>(m)];
        // No genotype is left, so the records contradict each other. The groups, variables and
        // tables are still empty at this return, so Impossible has to be checked before they are
        // used.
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
        // A forced animal keeps a variable or fixed genotype of its own. Parents of clutches are
        // kept as well, even without children among the members, since the baby counts below put
        // them in a scope.
        const bool leaf = !member.Founder() && Children[static_cast<std::size_t>(m)].empty() &&
                          ClutchesAsParent[static_cast<std::size_t>(m)] == 0 && !forced[static_cast<std::size_t>(m)];
        const TGenotypeSet support = net.Support[static_cast<std::size_t>(m)];
        if (leaf) {
            // Siblings with equal evidence send their parents the same message, so one group can
            // stand for them all and raise that message to a power.
            const TGroupKey key{member.Dam, member.Sire, evidence[static_cast<std::size_t>(m)]};
            auto [at, added] = groupIndex.emplace(key, static_cast<int>(net.Groups.size()));
            if (added) {
                net.Groups.push_back(
                    {member.Dam, member.Sire, Indicator(model, evidence[static_cast<std::size_t>(m)]), {}, {}, -1});
            }
            net.Groups[static_cast<std::size_t>(at->second)].Members.push_back(m);
            net.GroupOf[static_cast<std::size_t>(m)] = at->second;
        } else if (std::has_single_bit(support)) {
            // The set's single bit gives the genotype: 0b100 is genotype 2.
            net.FixedOf[static_cast<std::size_t>(m)] = std::countr_zero(support);
        } else {
            // Taken before the push, so the variable's number is its index in both Domains and
            // Values. A support of 0b101 gives a domain of 2 with values {0, 2}: state 1 means
            // genotype 2.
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
    // Tells whether AddFactor made a table since before was read; -1 means that the whole scope
    // was fixed and the factor came out as a constant.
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
            // A hung animal's evidence is already in its group's weights, so the record points to
            // the group. A table would need a variable the animal does not have.
            if (net.GroupOf[static_cast<std::size_t>(record.Member)] >= 0) {
                net.GroupOfRecord[r] = net.GroupOf[static_cast<std::size_t>(record.Member)];
                continue;
            }
            const TGenotypeSet own = EvidenceSet(slot, record.Kind, Members[static_cast<std::size_t>(record.Member)]);
            const std::size_t before = net.Tables.size();
            AddFactor(net, {record.Member},
                      [&](const int* g) { return static_cast<int>((own >> static_cast<unsigned>(g[0])) & 1U); });
            net.TableOfRecord[r] = tableOf(before);
        }
    }
    for (const int m : familyMembers) {
        const auto& member = Members[static_cast<std::size_t>(m)];
        // The group's table already contains this animal's transmission, which would count twice
        // if added here.
        if (net.GroupOf[static_cast<std::size_t>(m)] >= 0) {
            continue;
        }
        if (member.Founder()) {
            const auto& weights = *prior[static_cast<std::size_t>(m)];
            AddFactor(net, {m}, [&](const int* g) { return weights[static_cast<std::size_t>(g[0])]; });
        } else {
            // The child comes first in the scope, whereas Transmission takes dam, sire, child;
            // hence the shuffled indices.
            AddFactor(net, {m, member.Dam, member.Sire},
                      [&](const int* g) { return model.Transmission(g[1], g[2], g[0]); });
        }
    }
    for (const TRecord* record : counts) {
        const std::size_t before = net.Tables.size();
        const auto& clutch = Clutches[static_cast<std::size_t>(record->Clutch)];
        const auto& babies = clutch.Record->Babies[static_cast<std::size_t>(record->Entry)];
        const std::vector<int>& showing = locus.BabyShowing[static_cast<std::size_t>(LookIndex(slot, babies.Looks))];
        const auto times = static_cast<unsigned long>(babies.Count);
        // Each baby multiplies in the pair's weight for showing this look: weight 3 and a count of
        // 4 give 81. Such powers soon outgrow an int, hence the big integer. A count of 0 gives 1
        // even for weight 0, so it rules nothing out.
        AddFactor(net, {clutch.Dam, clutch.Sire}, [&](const int* g) {
            mpz_class weight;
            mpz_ui_pow_ui(weight.get_mpz_t(),
                          static_cast<unsigned long>(
                              showing[(static_cast<std::size_t>(g[0]) * kinds) + static_cast<std::size_t>(g[1])]),
                          times);
            return weight;
        });
        // The pointers in counts point into records, so the difference is the record's index.
        net.TableOfRecord[static_cast<std::size_t>(record - records.data())] = tableOf(before);
    }
    for (auto& group : net.Groups) {
        for (const int parent : {group.Dam, group.Sire}) {
            if (net.VarOf[static_cast<std::size_t>(parent)] >= 0) {
                group.ParentVars.push_back(net.VarOf[static_cast<std::size_t>(parent)]);
            }
        }
        // Sorted by variable number, so the order no longer tells dam from sire. The list is empty
        // when both parents are fixed.
        std::sort(group.ParentVars.begin(), group.ParentVars.end());
        const auto times = static_cast<unsigned long>(group.Members.size());
        const std::size_t before = net.Tables.size();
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

}  // namespace clutchcast
