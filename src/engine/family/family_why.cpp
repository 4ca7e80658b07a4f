// Why an animal's chance is what it is: the chance before any breeding was
// seen, and the records whose removal would move it, weighed from one
// calibrated tree with each record's table left out.
#include <algorithm>
#include <map>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

using namespace family_detail;

TWhy TFamilyChances::Why(TAnimalId animal, int gene, bool homozygous) const
{
    const std::scoped_lock lock(impl_->Lock);
    impl_->CheckGene(gene);
    const int member = impl_->MemberOf(animal);
    TWhy why;
    why.Now = impl_->Answer(member, gene, homozygous);
    if (!impl_->InPlay(gene)) {
        why.Before = why.Now;
        return why;
    }
    const int familyIndex = impl_->FamilyOf[static_cast<std::size_t>(member)];
    const int slot = impl_->SlotOf(gene);
    const TLocusSlot& locus = impl_->SlotAt(slot);
    const auto& family = impl_->Family(slot, familyIndex);
    TBuildOptions before;
    before.Forced = {member};
    before.EvidenceOnlyOf = member;
    why.Before = impl_->Query(member, gene, homozygous, before, family.Records);
    impl_->MarkClaimed(member, gene, why.Before);
    if (why.Before.Kind == TAnswerKind::Clash) {
        why.Before.Message = impl_->Genetics->GeneName(gene) + ": " +
                             std::string(impl_->Members[static_cast<std::size_t>(member)].Name) +
                             "'s own records cannot be true with its parents'";
    }
    if (why.Now.Kind != TAnswerKind::Exact) {
        return why;
    }
    const TGeneModel& model = locus.Model();
    const auto kinds = static_cast<std::size_t>(model.GenotypeCount());
    const TGenotypeSet hides = impl_->Asked(gene, homozygous);
    const TNetwork& net = family.Network;
    // A record that allows everything its animal (or pair) could be changes
    // nothing; one of several hung siblings alike moves the chance as any
    // other of them does.
    const auto vacuous = [&](const TRecord& record) {
        if (record.Kind == TRecordNote::TKind::BabyCount) {
            const auto& clutch = impl_->Clutches[static_cast<std::size_t>(record.Clutch)];
            const std::vector<int>& showing = locus.BabyShowing[static_cast<std::size_t>(
                impl_->LookIndex(slot, clutch.Record->Babies[static_cast<std::size_t>(record.Entry)].Looks))];
            std::optional<int> seen;
            bool same = true;
            ForEachGenotype(net.Support[static_cast<std::size_t>(clutch.Dam)], [&](int d) {
                ForEachGenotype(net.Support[static_cast<std::size_t>(clutch.Sire)], [&](int s) {
                    const int weight = showing[(static_cast<std::size_t>(d) * kinds) + static_cast<std::size_t>(s)];
                    same = same && (!seen || *seen == weight);
                    seen = weight;
                });
            });
            return same;
        }
        const auto& subject = impl_->Members[static_cast<std::size_t>(record.Member)];
        const TGenotypeSet allowed = impl_->EvidenceSet(slot, record.Kind, subject);
        const TGenotypeSet possible = net.ParentSupport[static_cast<std::size_t>(record.Member)];
        return (possible & ~allowed) == 0;
    };
    // One reckoning with every look and proven het as a table of its own:
    // the chance without a record is then peeled from the calibrated tree
    // with that table left out. Should that reckoning pass the bound, each
    // record's absence is reckoned afresh instead.
    TBuildOptions wide;
    wide.Forced = {member};
    wide.EvidenceAsTables = true;
    TNetwork open = impl_->Build(slot, familyIndex, family.Records, wide);
    std::size_t largest = 0;
    const auto tree = open.Impossible
                          ? std::nullopt
                          : peeling::TCliqueTree::Build(open.Domains, std::move(open.Tables), kMaxTableCells, largest);
    const int var = open.VarOf[static_cast<std::size_t>(member)];
    if (tree && var < 0) {
        return why;  // its ancestors' claims alone settle it
    }
    // The weight of every state together is the tree's own; the carriers'
    // comes from the tree held at each state that carries the allele unseen
    // (one for a gene of its own locus). Nothing held when the animal
    // cannot carry it.
    std::vector<peeling::TCliqueTree> held;
    if (tree) {
        const auto& values = open.Values[static_cast<std::size_t>(var)];
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (((hides >> static_cast<unsigned>(values[k])) & 1U) != 0) {
                held.push_back(tree->HeldAt(var, static_cast<int>(k)));
            }
        }
    }
    const auto chanceWithout = [&](int table, const peeling::TTable* replacement) -> std::optional<TFraction> {
        if (!tree->SameTree(var, table)) {
            return why.Now.Chance;
        }
        if (held.empty()) {
            const auto totals = tree->TotalsReplacing(table, replacement, nullptr);
            return sgn(totals.first) == 0 ? std::nullopt : std::optional<TFraction>(TFraction(0));
        }
        mpz_class total;
        mpz_class carriers = 0;
        for (const peeling::TCliqueTree& state : held) {
            const auto [all, carrier] = tree->TotalsReplacing(table, replacement, &state);
            total = all;
            carriers += carrier;
        }
        if (sgn(total) == 0) {
            return std::nullopt;
        }
        return Ratio(carriers, total);
    };
    std::map<std::pair<int, int>, std::optional<TFraction>> byGroup;
    std::size_t work = 0;
    for (std::size_t r = 0; r < family.Records.size(); ++r) {
        if (work > kMaxRecordsWork) {
            // Weighing each record afresh would take too long: none is
            // listed rather than some.
            why.Moves.clear();
            return why;
        }
        const auto& record = family.Records[r];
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
            if (hung.Table < 0) {
                continue;
            }
            // The animal keeps its other evidence.
            std::vector<int> rest(static_cast<std::size_t>(model.GenotypeCount()), 1);
            const auto& subject = impl_->Members[static_cast<std::size_t>(record.Member)];
            for (const auto other : {TRecordNote::TKind::Look, TRecordNote::TKind::ProvenHet}) {
                const bool has = other == TRecordNote::TKind::Look ? impl_->KnowsLook(slot, subject)
                                                                   : impl_->ClaimsAny(slot, subject);
                if (other != record.Kind && has) {
                    rest = Indicator(model, impl_->EvidenceSet(slot, other, subject));
                }
            }
            const auto count = static_cast<unsigned long>(hung.Members.size());
            const peeling::TTable fewer = FactorTable(open, {hung.Dam, hung.Sire}, [&](const int* g) -> mpz_class {
                mpz_class weight;
                mpz_ui_pow_ui(weight.get_mpz_t(),
                              static_cast<unsigned long>(LeafMessage(model, hung.Evidence, g[0], g[1])), count - 1);
                return weight * LeafMessage(model, rest, g[0], g[1]);
            });
            without = chanceWithout(hung.Table, &fewer);
        } else if (tree) {
            if (open.TableOfRecord[r] < 0) {
                continue;
            }
            without = chanceWithout(open.TableOfRecord[r], nullptr);
        } else {
            TBuildOptions options;
            options.Removed = static_cast<int>(r);
            options.Forced = {member};
            // Unknown when it cannot be reckoned or cannot be true without it.
            if (const auto answer = impl_->Query(member, gene, homozygous, options, family.Records, &work);
                answer.Kind == TAnswerKind::Exact) {
                without = answer.Chance;
            }
        }
        if (group >= 0) {
            byGroup[key] = without;
        }
        if (without && *without != why.Now.Chance) {
            why.Moves.push_back({impl_->Note(record, slot), *without});
        }
    }
    // Biggest change first; each change reckoned once, as the fractions
    // can run to hundreds of digits.
    std::vector<std::pair<TFraction, std::size_t>> effects;
    for (std::size_t k = 0; k < why.Moves.size(); ++k) {
        const TFraction change = why.Moves[k].Without - why.Now.Chance;
        effects.emplace_back(change < TFraction(0) ? TFraction(0) - change : change, k);
    }
    std::stable_sort(effects.begin(), effects.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    std::vector<TWhyRecord> sorted;
    sorted.reserve(effects.size());
    for (const auto& [change, k] : effects) {
        sorted.push_back(std::move(why.Moves[k]));
    }
    why.Moves = std::move(sorted);
    if (why.Moves.size() > kMaxWhyRecords) {
        why.Moves.resize(kMaxWhyRecords);
    }
    return why;
}

}  // namespace clutchcast
