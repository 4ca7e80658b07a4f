// Per locus and family, reckoned when first asked and kept: the calibrated
// clique tree, or the clash with the records that make it, or the bound's
// answer; and the chances read from it.
#include <algorithm>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

namespace family_detail {

namespace {

// Every answer past the exactness bound says it in these words.
constexpr std::string_view kTooIntertwined = "is too intertwined to ";

}  // namespace

// With locus "A" and first "B" this reads "A: the family of B is too intertwined to reckon exactly
// (past the work budget of one answer)"; with first empty, both the name and the bracket are left
// out.
std::string TooIntertwinedMessage(std::string_view locus, std::string_view first)
{
    std::string message(locus);
    message += ": the family ";
    if (!first.empty()) {
        message += "of ";
        message += first;
        message += " ";
    }
    message += kTooIntertwined;
    message += "reckon exactly";
    if (!first.empty()) {
        message += " (past the work budget of one answer)";
    }
    return message;
}

std::string TooIntertwinedClashMessage(std::string_view locus)
{
    std::string message(locus);
    message += ": the records of this family cannot all be true; it ";
    message += kTooIntertwined;
    message += "say which";
    return message;
}

}  // namespace family_detail

using namespace family_detail;

// Builds a family's network and tree on the first ask and keeps whichever outcome it reaches:
// exact with a tree, TooTangled, or Clash with its records. Failures are kept too, so a hopeless
// family is not tried again. The entry is owned through a pointer, so the returned reference does
// not move when the cache grows. It writes to the cache from a const method, so callers hold Lock.
TFamilyChances::TImpl::TGeneFamily& TFamilyChances::TImpl::Family(int slot, int family) const
{
    auto& cached = Cache[{slot, family}];
    if (cached) {
        return *cached;
    }
    cached = std::make_unique<TGeneFamily>();
    auto& result = *cached;
    MakePriors(slot);
    result.Records = RecordsOf(slot, family);
    result.Network = Build(slot, family, result.Records, {});
    const std::string& trait = SlotAt(slot).Name;
    bool impossible = result.Network.Impossible;
    if (!impossible) {
        std::size_t largest = 0;
        // The tables move into the tree, so Network.Tables is spent from here on. Its variables,
        // values and groups stay, and JointCells needs them to read the tree.
        result.Tree = peeling::TCliqueTree::Build(result.Network.Domains, std::move(result.Network.Tables),
                                                  kMaxTableCells, largest);
        if (!result.Tree) {
            result.Kind = TAnswerKind::TooTangled;
            result.Message = BoundMessage(slot, family);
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
    // Leaves out one record at a time and asks whether the rest can be true together. Two
    // contradictions that have no record in common yield no names, as removing either one's record
    // leaves the other standing.
    for (std::size_t r = 0; r < result.Records.size(); ++r) {
        // work adds up over all the records tried. Once it passes the limit the names found so far
        // are dropped, since a partial list would read as the full one.
        if (work > kMaxRecordsWork) {
            weighed = false;
            result.ClashRecords.clear();
            break;
        }
        TBuildOptions options;
        options.Removed = static_cast<int>(r);
        TNetwork without = Build(slot, family, result.Records, options);
        if (without.Impossible) {
            continue;
        }
        // With nothing kept, elimination ends in one cell, the weight of everything together;
        // above zero means the rest can be true. A record whose elimination passes the table bound
        // is not listed.
        const auto total = peeling::Eliminate(std::move(without.Tables), {}, without.Domains, kMaxTableCells, &work);
        if (total && sgn(total->Cells.front()) != 0) {
            result.ClashRecords.push_back(Note(result.Records[r], slot));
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
        // A founder that shows something or claims a het at this locus is not silent, so its note
        // keeps its own wording.
        if (ShownBits(slot, member) != 0 || ClaimsAny(slot, member)) {
            continue;
        }
        for (TRecordNote& note : result.ClashRecords) {
            if (note.Kind == record.Kind && note.Animal == member.Id) {
                note.MustCarry = true;
                note.Phrase = MustCarryPhrase(record.Member, slot, family);
                proofs += (proofs.empty() ? "" : "; ") + note.Phrase;
            }
        }
    }
    // This has to be asked first: ClashRecords was cleared when the weighing stopped early, and
    // the empty-list branch would then claim that no single record explains the clash.
    if (!weighed) {
        result.Message = TooIntertwinedClashMessage(trait);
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

// With no genotype that holds the gene twice in the locus's set, the gene's chance is 0 for
// everyone, and Reckoned answers without building a family.
bool TFamilyChances::TImpl::InPlay(int gene) const
{
    const TLocusSlot& locus = SlotAt(SlotOf(gene));
    return locus.Twice[static_cast<std::size_t>(locus.BitOf(gene))] != 0;
}

TGeneAnswer TFamilyChances::TImpl::OutOfPlay(int gene, bool twice) const
{
    TGeneAnswer answer;
    answer.Gene = gene;
    answer.Homozygous = twice;
    answer.Name = Genetics->GeneName(gene);
    answer.Chance = TFraction(0);
    return answer;
}

// Homozygous is not set here, as the family's failure does not depend on the question; Reckoned
// fills it in.
TGeneAnswer TFamilyChances::TImpl::NotExact(const TGeneFamily& family, int gene) const
{
    TGeneAnswer answer;
    answer.Kind = family.Kind;
    answer.Gene = gene;
    answer.Name = Genetics->GeneName(gene);
    answer.ClashRecords = family.ClashRecords;
    answer.Message = family.Message;
    return answer;
}

// Weights of every combination of the members' genotypes, not yet divided, the first member
// running slowest. It reads from the calibrated tree the joint of the variables the members hang
// on, then spreads each of its cells over the genotypes the members can have there. The family
// must be Exact, since its tree is used unasked. Returns nothing when the tree cannot give that
// joint within kMaxTableCells.
std::optional<std::vector<mpz_class>> TFamilyChances::TImpl::JointCells(const TGeneFamily& family, int slot,
                                                                        const std::vector<int>& members) const
{
    const TGeneModel& model = SlotAt(slot).Model();
    const auto genotypes = static_cast<std::size_t>(model.GenotypeCount());
    const TNetwork& net = family.Network;
    // The open variables the answer depends on: the members' own, or their
    // parents' for a member hung off its parents.
    std::vector<int> vars;
    std::vector<int> leafCount(net.Groups.size(), 0);
    // Repeats are dropped for the counting: a member listed twice has one Message in its group's
    // table, and dividing by it twice would spoil the weight.
    std::vector<int> distinct = members;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const int m : distinct) {
        const int group = net.GroupOf[static_cast<std::size_t>(m)];
        // A member with neither a variable nor a group has a fixed genotype and adds nothing to
        // vars; genotypeOf finds it in FixedOf.
        if (net.VarOf[static_cast<std::size_t>(m)] >= 0) {
            vars.push_back(net.VarOf[static_cast<std::size_t>(m)]);
        } else if (group >= 0) {
            const auto& parents = net.Groups[static_cast<std::size_t>(group)].ParentVars;
            vars.insert(vars.end(), parents.begin(), parents.end());
            ++leafCount[static_cast<std::size_t>(group)];
        }
    }
    // Siblings bring in the same parents, and a parent may be asked for as well, so a variable can
    // come up more than once.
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
    // Sized by all the genotypes of the locus, not just the possible ones, so that an index means
    // the same for every family; impossible combinations stay 0.
    for (std::size_t i = 0; i < members.size(); ++i) {
        cellCount *= genotypes;
    }
    std::vector<mpz_class> cells(cellCount, 0);
    // Per member: the earlier place it is listed at, or -1; its genotypes
    // that can be in the cell at hand, with their factors.
    std::vector<int> sameAs(members.size(), -1);
    // Members {5, 8, 5} give sameAs {-1, -1, 0}.
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = 0; j < i && sameAs[i] < 0; ++j) {
            if (members[j] == members[i]) {
                sameAs[i] = static_cast<int>(j);
            }
        }
    }
    std::vector<std::vector<std::pair<std::size_t, unsigned long>>> options(members.size());
    std::vector<int> digit(vars.size(), 0);
    std::vector<int> genotypeOfVar(net.Domains.size(), -1);
    for (const auto& weight : joint->Cells) {
        for (std::size_t i = 0; i < vars.size(); ++i) {
            // A digit is a place in the variable's list of possible genotypes, not a genotype:
            // with Values {0, 2}, digit 1 means genotype 2.
            genotypeOfVar[static_cast<std::size_t>(vars[i])] =
                net.Values[static_cast<std::size_t>(vars[i])][static_cast<std::size_t>(digit[i])];
        }
        const auto genotypeOf = [&](int m) {
            const int var = net.VarOf[static_cast<std::size_t>(m)];
            return var >= 0 ? genotypeOfVar[static_cast<std::size_t>(var)] : net.FixedOf[static_cast<std::size_t>(m)];
        };
        mpz_class rest = weight;
        // A flag rather than a continue: the digits at the foot of the loop must move on for a
        // cell of no weight too, or later cells would be read with the wrong genotypes.
        bool zero = sgn(rest) == 0;
        for (std::size_t g = 0; g < net.Groups.size() && !zero; ++g) {
            const auto& group = net.Groups[g];
            // With both parents fixed, the group's Message is the same in every cell, so it
            // cancels once the weights are divided by their total.
            if (leafCount[g] == 0 || group.ParentVars.empty()) {
                continue;
            }
            const int message = LeafMessage(model, group.Evidence, genotypeOf(group.Dam), genotypeOf(group.Sire));
            // No child of these two parents could fit the group's evidence. Leaving here also
            // keeps a zero out of the divisor below.
            if (message == 0) {
                zero = true;
                break;
            }
            mpz_class divisor;
            // For three siblings hung alike with Message 2, the weight holds 2^3 = 8. Asking about
            // two of them divides by 2^2 = 4 and leaves the 2 of the third. The division must come
            // out even, as mpz_divexact gives a meaningless result otherwise.
            mpz_ui_pow_ui(divisor.get_mpz_t(), static_cast<unsigned long>(message),
                          static_cast<unsigned long>(leafCount[g]));
            mpz_divexact(rest.get_mpz_t(), rest.get_mpz_t(), divisor.get_mpz_t());
        }
        if (!zero) {
            // Every combination of the members' genotypes that can be, each
            // member's factor a small whole number (a hung member's
            // Transmission x Evidence, 1 for one whose genotype the cell
            // fixes); a member listed twice takes one genotype.
            for (std::size_t i = 0; i < members.size(); ++i) {
                // Refilled for every cell, because a hung member's possible genotypes change with
                // its parents'.
                auto& own = options[i];
                own.clear();
                if (sameAs[i] >= 0) {
                    continue;
                }
                const int m = members[i];
                const int group = net.GroupOf[static_cast<std::size_t>(m)];
                if (group >= 0) {
                    const auto& leaf = net.Groups[static_cast<std::size_t>(group)];
                    const int d = genotypeOf(leaf.Dam);
                    const int s = genotypeOf(leaf.Sire);
                    for (std::size_t g = 0; g < genotypes; ++g) {
                        // If the transmissions to genotypes 0, 1, 2 are 1, 2, 1 and the evidence
                        // is 1, 1, 0, the options are genotype 0 with factor 1 and genotype 1 with
                        // factor 2.
                        const int factor = model.Transmission(d, s, static_cast<int>(g)) * leaf.Evidence[g];
                        if (factor != 0) {
                            own.emplace_back(g, static_cast<unsigned long>(factor));
                        }
                    }
                } else {
                    own.emplace_back(static_cast<std::size_t>(genotypeOf(m)), 1UL);
                }
                if (own.empty()) {
                    zero = true;
                    break;
                }
            }
        }
        if (!zero) {
            std::vector<std::size_t> choice(members.size(), 0);
            for (bool more = true; more;) {
                std::size_t index = 0;
                unsigned long factor = 1;
                for (std::size_t i = 0; i < members.size(); ++i) {
                    // A repeated place follows the choice made at its first place and brings no
                    // factor of its own. Members {5, 8, 5} with genotypes 1 and 2 and 3 genotypes
                    // in all go to cell 1*9 + 2*3 + 1 = 16.
                    const std::size_t at = sameAs[i] >= 0 ? static_cast<std::size_t>(sameAs[i]) : i;
                    const auto& [g, f] = options[at][choice[at]];
                    index = index * genotypes + g;
                    factor *= sameAs[i] >= 0 ? 1UL : f;
                }
                // Adds up, since different genotypes of the parents can lead to the same genotypes
                // of the members; this is where parents not asked about are summed away.
                mpz_addmul_ui(cells[index].get_mpz_t(), rest.get_mpz_t(), factor);
                more = false;
                for (std::size_t i = members.size(); i-- > 0 && !more;) {
                    if (sameAs[i] >= 0) {
                        continue;
                    }
                    // Steps the last member's choice first. A choice that runs out returns to 0
                    // and carries to the place before it; when every one has run out, more stays
                    // false and the cell is done.
                    more = ++choice[i] < options[i].size();
                    if (!more) {
                        choice[i] = 0;
                    }
                }
            }
        }
        // Follows the order of joint->Cells, in which the last variable runs fastest.
        for (std::size_t i = vars.size(); i-- > 0;) {
            if (++digit[i] < net.Domains[static_cast<std::size_t>(vars[i])]) {
                break;
            }
            digit[i] = 0;
        }
    }
    return cells;
}

// The claim mark is worked out on each ask, because the kept values are bare chances shared by
// hung siblings, whose own records need not be alike.
TGeneAnswer TFamilyChances::TImpl::Answer(int member, int gene, bool twice) const
{
    TGeneAnswer answer = Reckoned(member, gene, twice);
    MarkClaimed(member, gene, answer);
    return answer;
}

void TFamilyChances::TImpl::MarkClaimed(int member, int gene, TGeneAnswer& answer) const
{
    const auto& animal = Members[static_cast<std::size_t>(member)];
    // Certainty alone is not a claim: the animal must be a founder whose own record states what
    // was asked. A chance of 1 that follows from its offspring leaves Claimed false.
    answer.Claimed = answer.Kind == TAnswerKind::Exact && answer.Chance.IsOne() && animal.Founder() &&
                     (answer.Homozygous ? animal.HomozygousFor(gene) : animal.ClaimOf(gene) == THetCertainty::Certain);
}

TGenotypeSet TFamilyChances::TImpl::Asked(int gene, bool twice) const
{
    const TLocusSlot& locus = SlotAt(SlotOf(gene));
    const auto bit = static_cast<std::size_t>(locus.BitOf(gene));
    return twice ? locus.Twice[bit] : locus.Hides[bit];
}

// Weights are indexed by genotype and need a total above zero. With weights {1, 2, 0} and a set
// holding just genotype 1, the chance is 2/3.
TFraction TFamilyChances::TImpl::AskedChance(int gene, bool twice, const std::vector<mpz_class>& weights) const
{
    const TGenotypeSet hides = Asked(gene, twice);
    mpz_class part = 0;
    mpz_class total = 0;
    for (std::size_t g = 0; g < weights.size(); ++g) {
        total += weights[g];
        if (((hides >> g) & 1U) != 0) {
            part += weights[g];
        }
    }
    return Ratio(part, total);
}

// Tries the cheap answers first: a gene out of play, a family without an exact answer, the
// member's kept chance, then its group's. Only after those does it read the tree. A chance
// reckoned here is kept for the member and, if it is hung, for its group.
TGeneAnswer TFamilyChances::TImpl::Reckoned(int member, int gene, bool twice) const
{
    const int slot = SlotOf(gene);
    if (!InPlay(gene)) {
        return OutOfPlay(gene, twice);
    }
    auto& family = Family(slot, FamilyOf[static_cast<std::size_t>(member)]);
    if (family.Kind != TAnswerKind::Exact) {
        TGeneAnswer answer = NotExact(family, gene);
        answer.Homozygous = twice;
        return answer;
    }
    TGeneAnswer answer;
    answer.Gene = gene;
    answer.Name = Genetics->GeneName(gene);
    answer.Homozygous = twice;
    // Kept per member, gene and question: the genes of one locus share its tree.
    const int questions = 2 * Genetics->GeneCount();
    const int asked = (2 * gene) + (twice ? 1 : 0);
    // With 10 genes there are 20 questions, so member 3 asking gene 4 twice over has key 3*20 + 9
    // = 69. As asked stays below questions, no two askings share a key.
    const int key = (member * questions) + asked;
    if (const auto known = family.Chances.find(key); known != family.Chances.end()) {
        answer.Chance = known->second;
        return answer;
    }
    const TNetwork& net = family.Network;
    const int group = net.GroupOf[static_cast<std::size_t>(member)];
    const int groupKey = (group * questions) + asked;
    // Siblings in one group have the same parents and evidence, hence the same chance, so the
    // first one reckoned answers for the rest. groupKey means nothing for a group of -1 and is not
    // used then.
    if (group >= 0) {
        if (const auto known = family.GroupChances.find(groupKey); known != family.GroupChances.end()) {
            answer.Chance = known->second;
            return answer;
        }
    }
    const auto cells = JointCells(family, slot, {member});
    if (!cells) {
        answer.Kind = TAnswerKind::TooTangled;
        answer.Message = TooIntertwinedMessage(SlotAt(slot).Name);
        return answer;
    }
    answer.Chance = AskedChance(gene, twice, *cells);
    family.Chances.emplace(key, answer.Chance);
    if (group >= 0) {
        family.GroupChances.emplace(groupKey, answer.Chance);
    }
    return answer;
}

// A what-if on a network built afresh under the given options, by elimination instead of the kept
// tree; neither the cache nor the kept chances are touched. A Clash comes back without a message,
// for the caller to word. If work is given, it gathers the cost over several calls.
TGeneAnswer TFamilyChances::TImpl::Query(int member, int gene, bool twice, const TBuildOptions& options,
                                         const std::vector<TRecord>& records, std::size_t* work) const
{
    const int slot = SlotOf(gene);
    const TGenotypeSet hides = Asked(gene, twice);
    const int familyIndex = FamilyOf[static_cast<std::size_t>(member)];
    TGeneAnswer answer;
    answer.Gene = gene;
    answer.Name = Genetics->GeneName(gene);
    answer.Homozygous = twice;
    TNetwork net = Build(slot, familyIndex, records, options);
    if (net.Impossible) {
        answer.Kind = TAnswerKind::Clash;
        return answer;
    }
    const int var = net.VarOf[static_cast<std::size_t>(member)];
    std::vector<int> keep;
    // A member without a variable keeps nothing, so the table shrinks to the total weight. That is
    // still needed, to tell whether the other records can be true at all.
    if (var >= 0) {
        keep.push_back(var);
    }
    const auto table = peeling::Eliminate(std::move(net.Tables), keep, net.Domains, kMaxTableCells, work);
    if (!table) {
        answer.Kind = TAnswerKind::TooTangled;
        answer.Message = BoundMessage(slot, familyIndex);
        return answer;
    }
    const mpz_class total = peeling::Total(*table);
    if (sgn(total) == 0) {
        answer.Kind = TAnswerKind::Clash;
        return answer;
    }
    if (var < 0) {
        // The records can be true and the genotype is settled, so the chance is exactly 1 or 0.
        const auto fixed = static_cast<unsigned>(net.FixedOf[static_cast<std::size_t>(member)]);
        answer.Chance = TFraction(((hides >> fixed) & 1U) != 0 ? 1 : 0);
        return answer;
    }
    const auto& values = net.Values[static_cast<std::size_t>(var)];
    mpz_class part = 0;
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Cells follow the variable's own list: with values {1, 2} and a set holding just genotype
        // 1, Cells[0] is the part counted.
        if (((hides >> static_cast<unsigned>(values[k])) & 1U) != 0) {
            part += table->Cells[k];
        }
    }
    answer.Chance = Ratio(part, total);
    return answer;
}

std::string TFamilyChances::TImpl::BoundMessage(int slot, int family) const
{
    // The family is named by the first of its members, so it must have at least one.
    const auto first = FamilyMembers[static_cast<std::size_t>(family)].front();
    return TooIntertwinedMessage(SlotAt(slot).Name, Members[static_cast<std::size_t>(first)].Name);
}

}  // namespace clutchcast
