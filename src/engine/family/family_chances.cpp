// The family chances' own questions about one animal or every animal; each
// holds the lock while it reckons or reads the cache.
#include "engine/family/family_chances.h"

#include <algorithm>
#include <stdexcept>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

using namespace family_detail;

TFamilyChances::TFamilyChances(const TCollection& collection, std::vector<THypotheticalAnimal> extra,
                               const TGeneticsCatalogue* catalogue)
    : impl_(std::make_unique<TImpl>())
{
    impl_->Collection = &collection;
    impl_->Extra = std::move(extra);
    impl_->MakeSlots(catalogue);
    impl_->Index(collection);
}

TFamilyChances::~TFamilyChances() = default;
TFamilyChances::TFamilyChances(TFamilyChances&&) noexcept = default;
TFamilyChances& TFamilyChances::operator=(TFamilyChances&&) noexcept = default;

namespace family_detail {

void CheckGene(int gene)
{
    if (gene < 0 || gene >= kGeneCount) {
        throw std::invalid_argument("No gene " + std::to_string(gene));
    }
}

}  // namespace family_detail

TGeneAnswer TFamilyChances::HetChance(TAnimalId animal, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    return impl_->Answer(impl_->MemberOf(animal), gene);
}

TGeneAnswer TFamilyChances::HomozygousChance(TAnimalId animal, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    CheckGene(gene);
    const int member = impl_->MemberOf(animal);
    const int slot = impl_->SlotOf(gene);
    const auto& family = impl_->Family(slot, impl_->FamilyOf[static_cast<std::size_t>(member)]);
    if (family.Kind != TAnswerKind::Exact) {
        return impl_->NotExact(family, gene);
    }
    TGeneAnswer answer;
    answer.Gene = gene;
    const auto cells = impl_->JointCells(family, slot, {member});
    if (!cells) {
        answer.Kind = TAnswerKind::TooTangled;
        answer.Message = TooIntertwinedMessage(impl_->SlotAt(slot).Name);
        return answer;
    }
    const TLocusSlot& locus = impl_->SlotAt(slot);
    const int allele = locus.Alleles[static_cast<std::size_t>(locus.BitOf(gene))];
    const int twice = locus.Locus.GenotypeOf(allele, allele);
    mpz_class total = 0;
    for (const auto& cell : *cells) {
        total += cell;
    }
    answer.Chance = Ratio((*cells)[static_cast<std::size_t>(twice)], total);
    return answer;
}

std::vector<THetChance> TFamilyChances::AllHetChances() const
{
    std::vector<std::pair<int, THetChance>> byMember;
    ForEachHetChance([&](const THetChance& het) { byMember.emplace_back(impl_->MemberOf(het.Animal), het); });
    std::stable_sort(byMember.begin(), byMember.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<THetChance> all;
    all.reserve(byMember.size());
    for (auto& [member, het] : byMember) {
        all.push_back(std::move(het));
    }
    return all;
}

void TFamilyChances::ForEachHetChance(const std::function<void(const THetChance&)>& visit) const
{
    for (std::size_t f = 0; f < impl_->FamilyMembers.size(); ++f) {
        // Held family by family: another thread's question waits one family at most.
        const std::scoped_lock lock(impl_->Lock);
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
        for (std::size_t slot = 0; slot < impl_->Slots->size(); ++slot) {
            impl_->Cache.erase({static_cast<int>(slot), static_cast<int>(f)});
        }
    }
}

const TGeneModel& TFamilyChances::ModelOf(int gene) const
{
    CheckGene(gene);
    return impl_->SlotAt(impl_->SlotOf(gene)).Model();
}

const TGeneticsCatalogue* TFamilyChances::Catalogue() const
{
    return impl_->Loci->Given ? impl_->Loci->Catalogue : nullptr;
}

const TLocusModel& TFamilyChances::LocusOf(int gene) const
{
    CheckGene(gene);
    return impl_->SlotAt(impl_->SlotOf(gene)).Locus;
}

std::vector<bool> TFamilyChances::GenotypesShowing(int gene) const
{
    CheckGene(gene);
    const TLocusSlot& locus = impl_->SlotAt(impl_->SlotOf(gene));
    const auto bit = static_cast<unsigned>(locus.BitOf(gene));
    std::vector<bool> showing;
    showing.reserve(locus.Shown.size());
    for (const unsigned shown : locus.Shown) {
        showing.push_back(((shown >> bit) & 1U) != 0);
    }
    return showing;
}

std::vector<bool> TFamilyChances::GenotypesHolding(int gene) const
{
    CheckGene(gene);
    const TLocusSlot& locus = impl_->SlotAt(impl_->SlotOf(gene));
    const int allele = locus.Alleles[static_cast<std::size_t>(locus.BitOf(gene))];
    std::vector<bool> holding;
    holding.reserve(locus.Locus.GenotypeAlleles.size());
    for (const auto& pair : locus.Locus.GenotypeAlleles) {
        holding.push_back(pair[0] == allele || pair[1] == allele);
    }
    return holding;
}

std::vector<bool> TFamilyChances::GenotypesHiding(int gene) const
{
    CheckGene(gene);
    const TLocusSlot& locus = impl_->SlotAt(impl_->SlotOf(gene));
    const TGenotypeSet hides = locus.Hides[static_cast<std::size_t>(locus.BitOf(gene))];
    std::vector<bool> hiding;
    hiding.reserve(locus.Shown.size());
    for (std::size_t g = 0; g < locus.Shown.size(); ++g) {
        hiding.push_back(((hides >> g) & 1U) != 0);
    }
    return hiding;
}

std::size_t TFamilyChances::FamilyOf(TAnimalId animal) const
{
    return static_cast<std::size_t>(impl_->FamilyOf[static_cast<std::size_t>(impl_->MemberOf(animal))]);
}

}  // namespace clutchcast
