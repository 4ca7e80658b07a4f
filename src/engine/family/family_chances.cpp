// The family chances' own questions about one animal or every animal; each
// holds the lock while it reckons or reads the cache.
#include "engine/family/family_chances.h"

#include <algorithm>
#include <stdexcept>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

using namespace family_detail;

// Answers questions about one gene of one animal, or asks them across a whole collection. The
// constructor fills the shared TImpl with the inputs and the catalogue, then builds the member
// index and the locus slots. A question checks the gene number, turns the animal id into a member
// index, and reads the gene as a bit within its slot or leaves the reckoning to Answer.
// ForEachHetChance does this family by family, and AllHetChances puts its results back in
// collection order. The Genotypes methods read the slot alone, with no animal involved.
TFamilyChances::TFamilyChances(const TCollection& collection, std::vector<THypotheticalAnimal> extra,
                               const TGeneticsCatalogue* catalogue)
    : impl_(std::make_unique<TImpl>())
{
    impl_->Collection = &collection;
    impl_->Extra = std::move(extra);
    impl_->CatalogueGiven = catalogue != nullptr;
    // From here on Genetics is not null, so CheckGene can read it without a test; CatalogueGiven
    // keeps whether the caller supplied one.
    impl_->Genetics = catalogue != nullptr ? catalogue : &NineGeneCatalogue();
    impl_->Index(collection);
    impl_->MakeSlots();
}

// Defaulted here rather than in the header because unique_ptr needs the complete TImpl to destroy
// it.
TFamilyChances::~TFamilyChances() = default;
TFamilyChances::TFamilyChances(TFamilyChances&&) noexcept = default;
TFamilyChances& TFamilyChances::operator=(TFamilyChances&&) noexcept = default;

void TFamilyChances::TImpl::CheckGene(int gene) const
{
    // Runs before SlotOf, whose at() would otherwise raise std::out_of_range instead of the
    // promised std::invalid_argument.
    if (gene < 0 || gene >= Genetics->GeneCount()) {
        throw std::invalid_argument("No gene " + std::to_string(gene));
    }
}

bool TFamilyChances::ShowsGene(TAnimalId animal, int gene) const
{
    impl_->CheckGene(gene);
    const int slot = impl_->SlotOf(gene);
    const unsigned shown = impl_->ShownBits(slot, impl_->Members[static_cast<std::size_t>(impl_->MemberOf(animal))]);
    // The bit is the gene's place within its slot, not its catalogue number: in a slot with Genes
    // {4, 7}, gene 7 is bit 1, so shown 0b10 gives true and 0b01 false.
    return ((shown >> static_cast<unsigned>(impl_->SlotAt(slot).BitOf(gene))) & 1U) != 0;
}

int TFamilyChances::GeneCount() const
{
    return impl_->Genetics->GeneCount();
}

const std::string& TFamilyChances::GeneName(int gene) const
{
    impl_->CheckGene(gene);
    return impl_->Genetics->GeneName(gene);
}

const TGeneticsCatalogue& TFamilyChances::Genetics() const
{
    return *impl_->Genetics;
}

TGeneAnswer TFamilyChances::HetChance(TAnimalId animal, int gene) const
{
    // Needed although the method is const: the cache is mutable, and a first question fills it.
    const std::scoped_lock lock(impl_->Lock);
    impl_->CheckGene(gene);
    return impl_->Answer(impl_->MemberOf(animal), gene);
}

TGeneAnswer TFamilyChances::HomozygousChance(TAnimalId animal, int gene) const
{
    const std::scoped_lock lock(impl_->Lock);
    impl_->CheckGene(gene);
    return impl_->Answer(impl_->MemberOf(animal), gene, true);
}

std::vector<THetChance> TFamilyChances::AllHetChances() const
{
    std::vector<std::pair<int, THetChance>> byMember;
    ForEachHetChance([&](const THetChance& het) { byMember.emplace_back(impl_->MemberOf(het.Animal), het); });
    // Families may interleave in the collection: with families {0, 2} and {1} the visits come as
    // 0, 2, 1 and are sorted to 0, 1, 2. The sort must be stable, as it compares members only and
    // each animal's genes have to stay in gene order.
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
        // Sorted as a copy, because FamilyMembers itself keeps parents before offspring.
        std::vector<int> members = impl_->FamilyMembers[f];
        std::sort(members.begin(), members.end());
        for (const int m : members) {
            const auto& member = impl_->Members[static_cast<std::size_t>(m)];
            for (const int gene : impl_->Loci->GenesInPlay) {
                const int slot = impl_->SlotOf(gene);
                const TLocusSlot& locus = impl_->SlotAt(slot);
                const auto bit = static_cast<unsigned>(locus.BitOf(gene));
                // An unshown gene gets its het chance. A shown one is visited only if its
                // homozygote looks alike, since otherwise there is nothing left to ask. The
                // visitor runs with the lock held; the mutex is recursive, so it may ask further
                // questions on the same thread.
                if (((impl_->ShownBits(slot, member) >> bit) & 1U) == 0) {
                    visit({member.Id, impl_->Answer(m, gene)});
                } else if (locus.Locus.HomozygoteAlike(locus.Alleles[bit])) {
                    visit({member.Id, impl_->Answer(m, gene, true)});
                }
            }
        }
        // Reckoned again when asked again; kept, every family's trees would
        // outgrow a large collection.
        for (std::size_t slot = 0; slot < impl_->Slots->size(); ++slot) {
            // Also drops entries that earlier single questions cached for this family; erasing a
            // key that was never filled does nothing.
            impl_->Cache.erase({static_cast<int>(slot), static_cast<int>(f)});
        }
    }
}

const TGeneModel& TFamilyChances::ModelOf(int gene) const
{
    impl_->CheckGene(gene);
    return impl_->SlotAt(impl_->SlotOf(gene)).Model();
}

const TGeneticsCatalogue* TFamilyChances::Catalogue() const
{
    // Null when the nine genes stand in, whereas Genetics() returns a catalogue either way.
    return impl_->Loci->Given ? impl_->Loci->Catalogue : nullptr;
}

const TLocusModel& TFamilyChances::LocusOf(int gene) const
{
    impl_->CheckGene(gene);
    return impl_->SlotAt(impl_->SlotOf(gene)).Locus;
}

std::vector<bool> TFamilyChances::GenotypesShowing(int gene) const
{
    impl_->CheckGene(gene);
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
    impl_->CheckGene(gene);
    const TLocusSlot& locus = impl_->SlotAt(impl_->SlotOf(gene));
    // Genotypes are pairs of locus allele numbers, so the gene is translated first. One match is
    // enough: a Motley over Stripe genotype holds Stripe without showing it.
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
    impl_->CheckGene(gene);
    const TLocusSlot& locus = impl_->SlotAt(impl_->SlotOf(gene));
    const TGenotypeSet hides = locus.Hides[static_cast<std::size_t>(locus.BitOf(gene))];
    std::vector<bool> hiding;
    hiding.reserve(locus.Shown.size());
    for (std::size_t g = 0; g < locus.Shown.size(); ++g) {
        // Hides is laid out the other way round from Shown: one set per gene with a bit per
        // genotype, hence the shift by g. With hides 0b010, only genotype 1 is true. The set has
        // 32 bits, so g must stay below 32.
        hiding.push_back(((hides >> g) & 1U) != 0);
    }
    return hiding;
}

std::size_t TFamilyChances::FamilyOf(TAnimalId animal) const
{
    return static_cast<std::size_t>(impl_->FamilyOf[static_cast<std::size_t>(impl_->MemberOf(animal))]);
}

}  // namespace clutchcast
