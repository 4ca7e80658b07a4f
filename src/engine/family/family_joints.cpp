// Joints of several animals' genotypes from the calibrated families, and a
// planned baby's with a partner: one product of whole numbers per question,
// divided once.
#include <numeric>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

using namespace family_detail;

namespace {

// A joint over the genotypes of the gene's locus.
TJoint EmptyJoint(int gene, const TLocusSlot& locus)
{
    TJoint joint;
    joint.Gene = gene;
    joint.Genotypes = locus.Model().GenotypeCount();
    return joint;
}

}  // namespace

// Undivided weights of every combination of the members' genotypes, the first member running
// slowest: with 3 genotypes, members at (1, 0, 2) sit in cell 1*9 + 0*3 + 2 = 11. When it returns
// nothing, joint already holds the Kind and Message, so callers hand joint back as it stands.
// Callers hold Lock, since Family() fills the cache.
std::optional<std::vector<mpz_class>> TFamilyChances::TImpl::JointWeights(const std::vector<int>& members, int slot,
                                                                          TJoint& joint) const
{
    const auto genotypes = static_cast<std::size_t>(SlotAt(slot).Model().GenotypeCount());
    // The asked positions family by family, in the order each family is
    // first met; every family is checked before any joint is reckoned.
    std::vector<std::pair<int, std::vector<std::size_t>>> parts;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const int familyIndex = FamilyOf[static_cast<std::size_t>(members[i])];
        // A member asked twice lands twice in the same part, so JointCells sees both places and
        // gives them one genotype. Members of families 7, 4, 7 give parts (7, {0, 2}) and (4,
        // {1}).
        const auto part = std::find_if(parts.begin(), parts.end(),
                                       [familyIndex](const auto& each) { return each.first == familyIndex; });
        if (part == parts.end()) {
            parts.push_back({familyIndex, {i}});
        } else {
            part->second.push_back(i);
        }
    }
    for (const auto& [familyIndex, positions] : parts) {
        const auto& family = Family(slot, familyIndex);
        if (family.Kind != TAnswerKind::Exact) {
            joint.Kind = family.Kind;
            joint.ClashRecords = family.ClashRecords;
            joint.Message = family.Message;
            return std::nullopt;
        }
    }
    // Per family its members' joint; the whole is their product.
    std::vector<mpz_class> cells(1, 1);
    std::vector<std::size_t> order;  // the asked positions in the order cells runs
    for (const auto& [familyIndex, positions] : parts) {
        std::vector<int> part;
        for (const std::size_t i : positions) {
            part.push_back(members[i]);
            order.push_back(i);
        }
        const auto partCells = JointCells(Family(slot, familyIndex), slot, part);
        if (!partCells) {
            joint.Kind = TAnswerKind::TooTangled;
            joint.Message = TooIntertwinedMessage(SlotAt(slot).Name);
            return std::nullopt;
        }
        std::vector<mpz_class> product;
        product.reserve(cells.size() * partCells->size());
        // The cells so far run slower than the new part's, the same order in which positions were
        // appended to order; the reordering below relies on it.
        for (const auto& x : cells) {
            for (const auto& y : *partCells) {
                product.emplace_back(x * y);
            }
        }
        cells = std::move(product);
    }
    if (parts.size() == 1) {
        return cells;  // one family: already in the asked order
    }
    // Back to the asked order: digit k of a cell of cells is the animal at
    // position order[k].
    const std::size_t n = members.size();
    std::vector<mpz_class> asked(cells.size(), 0);
    std::vector<std::size_t> digit(n, 0);
    std::vector<std::size_t> place(n, 0);
    // For families 7, 4, 7, order is {0, 2, 1}. With 3 genotypes the cell with digits (1, 2, 0),
    // number 15, belongs to places (1, 0, 2) and moves to index 11.
    for (auto& cell : cells) {
        for (std::size_t k = 0; k < n; ++k) {
            place[order[k]] = digit[k];
        }
        std::size_t index = 0;
        for (std::size_t k = 0; k < n; ++k) {
            index = index * genotypes + place[k];
        }
        asked[index] = std::move(cell);
        for (std::size_t k = n; k-- > 0;) {
            if (++digit[k] < genotypes) {
                break;
            }
            digit[k] = 0;
        }
    }
    return asked;
}

TJoint TFamilyChances::PairJoint(TAnimalId first, TAnimalId second, int gene) const
{
    return Joint({first, second}, gene);
}

// Reckons one table over one and all the others and reads every pair's joint off it, rather than
// asking the tree once per pair. Joints come back in the order of others, with one's genotype as
// the row. The table has genotypes^(others + 1) cells: 3 genotypes and 4 others make 243.
std::vector<TJoint> TFamilyChances::PairJointsWith(TAnimalId one, const std::vector<TAnimalId>& others, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    impl_->CheckGene(gene);
    std::vector<int> members = {impl_->MemberOf(one)};
    const int familyIndex = impl_->FamilyOf[static_cast<std::size_t>(members.front())];
    bool together = true;
    for (const TAnimalId id : others) {
        members.push_back(impl_->MemberOf(id));
        // The shared table is used only when everyone is of one family and one is not among the
        // others; otherwise the pairs are asked singly below.
        together = together && impl_->FamilyOf[static_cast<std::size_t>(members.back())] == familyIndex && id != one;
    }
    const int slot = impl_->SlotOf(gene);
    const auto& family = impl_->Family(slot, familyIndex);
    const auto cells = together && family.Kind == TAnswerKind::Exact ? impl_->JointCells(family, slot, members)
                                                                     : std::optional<std::vector<mpz_class>>();
    std::vector<TJoint> joints;
    if (!cells) {
        for (const TAnimalId id : others) {
            // A single pair may still have an answer where the table over all of them passed the
            // bound. PairJoint takes Lock again while it is held here, so Lock must be one its own
            // thread can take twice.
            joints.push_back(PairJoint(one, id, gene));
        }
        return joints;
    }
    // Summed on the whole numbers, divided once per cell.
    const auto genotypes = static_cast<std::size_t>(impl_->SlotAt(slot).Model().GenotypeCount());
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
        // Unpacks the cell number, last member first: with 3 genotypes and 3 members, cell 11
        // gives digits (1, 0, 2), so its weight goes to cell 3 of the first pair and cell 5 of the
        // second.
        for (std::size_t k = members.size(); k-- > 0;) {
            digits[k] = rest % genotypes;
            rest /= genotypes;
        }
        for (std::size_t b = 0; b < others.size(); ++b) {
            sums[b][digits[0] * genotypes + digits[b + 1]] += weight;
        }
    }
    for (const auto& sum : sums) {
        TJoint joint = EmptyJoint(gene, impl_->SlotAt(slot));
        for (const auto& cell : sum) {
            joint.Chances.push_back(Ratio(cell, total));
        }
        joints.push_back(std::move(joint));
    }
    return joints;
}

TJoint TFamilyChances::Joint(const std::vector<TAnimalId>& animals, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    impl_->CheckGene(gene);
    std::vector<int> members;
    members.reserve(animals.size());
    for (const TAnimalId id : animals) {
        members.push_back(impl_->MemberOf(id));
    }
    const int slot = impl_->SlotOf(gene);
    TJoint joint = EmptyJoint(gene, impl_->SlotAt(slot));
    const auto cells = impl_->JointWeights(members, slot, joint);
    if (!cells) {
        return joint;
    }
    // A family whose records leave nothing possible is a Clash and has returned above, so the
    // total divided by is not zero.
    const mpz_class total = std::accumulate(cells->begin(), cells->end(), mpz_class(0));
    joint.Chances.reserve(cells->size());
    for (const auto& cell : *cells) {
        joint.Chances.push_back(Ratio(cell, total));
    }
    return joint;
}

// Gives the joint of a baby not yet hatched and the partner, the baby's genotype as the row.
// showsGene left empty takes every baby; true or false keeps only babies that do or do not show
// the gene.
TJoint TFamilyChances::ChildPartnerJoint(TAnimalId dam, TAnimalId sire, TAnimalId partner, int gene,
                                         std::optional<bool> showsGene) const
{
    const std::scoped_lock lock(impl_->Lock);
    impl_->CheckGene(gene);
    const int d = impl_->MemberOf(dam);
    const int s = impl_->MemberOf(sire);
    const int p = impl_->MemberOf(partner);
    const int slot = impl_->SlotOf(gene);
    const TLocusSlot& locus = impl_->SlotAt(slot);
    const TGeneModel& model = locus.Model();
    const auto bit = static_cast<unsigned>(locus.BitOf(gene));
    TJoint joint = EmptyJoint(gene, locus);
    // The three as they are now (families joined by the pairing are
    // independent until the baby); nothing is reckoned again per pairing.
    const auto cells = impl_->JointWeights({d, s, p}, slot, joint);
    if (!cells) {
        return joint;
    }
    // The baby of dam x sire: Mendel from their joint, its look as evidence.
    const auto n = static_cast<std::size_t>(joint.Genotypes);
    std::vector<mpz_class> baby(n * n, 0);
    for (std::size_t gd = 0; gd < n; ++gd) {
        for (std::size_t gs = 0; gs < n; ++gs) {
            for (std::size_t gp = 0; gp < n; ++gp) {
                // The order {d, s, p} asked for above fixes this index: dam 1, sire 1, partner 0
                // with 3 genotypes is cell 12. Adding over gd and gs leaves baby and partner, and
                // a partner related to the parents stays tied to the baby through this weight.
                const auto& weight = (*cells)[(gd * n + gs) * n + gp];
                for (std::size_t gb = 0; gb < n && sgn(weight) != 0; ++gb) {
                    if (showsGene && (((locus.Shown[gb] >> bit) & 1U) != 0) != *showsGene) {
                        continue;
                    }
                    baby[gb * n + gp] +=
                        weight * model.Transmission(static_cast<int>(gd), static_cast<int>(gs), static_cast<int>(gb));
                }
            }
        }
    }
    // Dividing by the weight left after the look has ruled babies out makes the chances add up to
    // 1 given that look.
    const mpz_class total = std::accumulate(baby.begin(), baby.end(), mpz_class(0));
    // Zero means that no genotypes the parents can have give a baby with this look; Chances stays
    // empty.
    if (sgn(total) == 0) {
        joint.Kind = TAnswerKind::Clash;
        joint.Message = impl_->Genetics->GeneName(gene) + ": such a baby cannot hatch from " +
                        std::string(impl_->Members[static_cast<std::size_t>(d)].Name) + " × " +
                        std::string(impl_->Members[static_cast<std::size_t>(s)].Name);
        return joint;
    }
    for (const auto& cell : baby) {
        joint.Chances.push_back(Ratio(cell, total));
    }
    return joint;
}

}  // namespace clutchcast
