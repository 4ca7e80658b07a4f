// The loci the family chances reckon, each with the window's genes that are
// its alleles, and what a record of those genes allows at the locus: the
// records speak gene by gene ("shows Motley", "het Stripe"), the reckoning
// goes locus by locus.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/family/family_chances_internals.h"
#include "engine/genetics/window_genes.h"

namespace clutchcast {

using namespace family_detail;

namespace {

// The report's model as data: each of the nine genes a locus of one
// recessive allele, named as the gene.
const TGeneticsCatalogue& NineIndependentLoci()
{
    static const TGeneticsCatalogue catalogue = [] {
        TGeneticsCatalogue made;
        for (int gene = 0; gene < kGeneCount; ++gene) {
            const std::string name(TraitName[static_cast<std::size_t>(gene)]);
            TCatalogueAllele allele;
            allele.Name = name;
            allele.Look = gene;
            made.Loci.push_back(TCatalogueLocus{name, {allele}, {}});
            made.Looks.push_back(TCatalogueLook{name, {}, gene});
        }
        return made;
    }();
    return catalogue;
}

// The alleles (1..k) a look of the locus shows: an allele's own look or its
// super look, or both alleles of a look they make together.
std::vector<int> AllelesShown(const TCatalogueLocus& locus, int look)
{
    std::vector<int> shown;
    for (std::size_t a = 0; a < locus.Alleles.size(); ++a) {
        if (locus.Alleles[a].Look == look || locus.Alleles[a].SuperLook == look) {
            shown.push_back(static_cast<int>(a) + 1);
        }
    }
    for (const TAllelePair& pair : locus.Together) {
        if (pair.Shown < 0 && pair.Look == look) {
            shown.push_back(pair.First + 1);
            shown.push_back(pair.Second + 1);
        }
    }
    return shown;
}

TLocusSlot MakeSlot(const TGeneticsCatalogue& catalogue, int locus, std::vector<int> genes, std::vector<int> alleles)
{
    TLocusSlot slot;
    // Only the genes' alleles: records name no other, so no other weighs.
    slot.Locus = RestrictedLocusModel(BuildLocusModel(catalogue, locus), alleles);
    slot.Name = genes.size() == 1 ? std::string(TraitName[static_cast<std::size_t>(genes.front())])
                                  : catalogue.Loci[static_cast<std::size_t>(locus)].Name;
    slot.Genes = std::move(genes);
    slot.Alleles = std::move(alleles);
    const int genotypes = slot.Locus.GenotypeCount();
    slot.Hides.assign(slot.Genes.size(), 0);
    for (int g = 0; g < genotypes; ++g) {
        unsigned shown = 0;
        const int look = slot.Locus.GenotypeLook[static_cast<std::size_t>(g)];
        if (look != kNoLook) {
            for (const int allele : AllelesShown(catalogue.Loci[static_cast<std::size_t>(locus)], look)) {
                const auto at = std::find(slot.Alleles.begin(), slot.Alleles.end(), allele);
                shown |=
                    at == slot.Alleles.end() ? kOtherShown : 1U << static_cast<unsigned>(at - slot.Alleles.begin());
            }
        }
        slot.Shown.push_back(shown);
        for (std::size_t i = 0; i < slot.Alleles.size(); ++i) {
            if (slot.Locus.GenotypeHidden[static_cast<std::size_t>(g)] == slot.Alleles[i]) {
                slot.Hides[i] |= TGenotypeSet{1} << static_cast<unsigned>(g);
            }
        }
    }
    // A whole record's look (an animal's, a counted baby's): exactly the
    // genes it shows, and no allele the genes do not name.
    slot.Showing.assign(std::size_t{1} << slot.Genes.size(), 0);
    for (int g = 0; g < genotypes; ++g) {
        if (const unsigned shown = slot.Shown[static_cast<std::size_t>(g)]; (shown & kOtherShown) == 0) {
            slot.Showing[shown] |= TGenotypeSet{1} << static_cast<unsigned>(g);
        }
    }
    const auto kinds = static_cast<std::size_t>(genotypes);
    slot.BabyShowing.assign(std::size_t{1} << slot.Genes.size(), std::vector<int>(kinds * kinds, 0));
    for (int d = 0; d < genotypes; ++d) {
        for (int s = 0; s < genotypes; ++s) {
            for (int child = 0; child < genotypes; ++child) {
                const unsigned shown = slot.Shown[static_cast<std::size_t>(child)];
                if ((shown & kOtherShown) == 0) {
                    slot.BabyShowing[shown][(static_cast<std::size_t>(d) * kinds) + static_cast<std::size_t>(s)] +=
                        slot.Locus.Model.Transmission(d, s, child);
                }
            }
        }
    }
    return slot;
}

}  // namespace

int TLocusSlot::BitOf(int gene) const
{
    const auto at = std::find(Genes.begin(), Genes.end(), gene);
    return at == Genes.end() ? -1 : static_cast<int>(at - Genes.begin());
}

namespace {

TLoci MakeLoci(const TGeneticsCatalogue* catalogue)
{
    TLoci loci;
    if (catalogue == nullptr) {
        loci.Catalogue = &NineIndependentLoci();
        for (int gene = 0; gene < kGeneCount; ++gene) {
            loci.SlotOfGene.at(static_cast<std::size_t>(gene)) = gene;
            loci.Slots.push_back(MakeSlot(*loci.Catalogue, gene, {gene}, {1}));
        }
        return loci;
    }
    loci.Catalogue = catalogue;
    loci.Given = true;
    const TWindowAlleles alleles = FindWindowAlleles(*catalogue);
    for (int gene = 0; gene < kGeneCount; ++gene) {
        const TWindowAllele& allele = alleles.at(static_cast<std::size_t>(gene));
        std::vector<int> genes;
        std::vector<int> of;
        bool first = true;
        for (int other = 0; other < kGeneCount; ++other) {
            if (alleles.at(static_cast<std::size_t>(other)).Locus == allele.Locus) {
                first = first && other >= gene;
                genes.push_back(other);
                of.push_back(alleles.at(static_cast<std::size_t>(other)).Allele);
            }
        }
        if (first) {
            for (const int member : genes) {
                loci.SlotOfGene.at(static_cast<std::size_t>(member)) = static_cast<int>(loci.Slots.size());
            }
            loci.Slots.push_back(MakeSlot(*catalogue, allele.Locus, std::move(genes), std::move(of)));
        }
    }
    return loci;
}

}  // namespace

void TFamilyChances::TImpl::MakeSlots(const TGeneticsCatalogue* catalogue)
{
    if (catalogue == nullptr) {
        static const auto nine = std::make_shared<const TLoci>(MakeLoci(nullptr));
        Loci = nine;
    } else {
        Loci = std::make_shared<const TLoci>(MakeLoci(catalogue));
    }
    Slots = &Loci->Slots;
}

unsigned TFamilyChances::TImpl::ShownBits(int slot, const TLooks& looks) const
{
    const auto& genes = SlotAt(slot).Genes;
    unsigned bits = 0;
    for (std::size_t i = 0; i < genes.size(); ++i) {
        if (looks.Contains(static_cast<unsigned>(genes[i]))) {
            bits |= 1U << static_cast<unsigned>(i);
        }
    }
    return bits;
}

bool TFamilyChances::TImpl::KnowsLook(int slot, const TMember& member) const
{
    const auto& genes = SlotAt(slot).Genes;
    return std::any_of(genes.begin(), genes.end(),
                       [&](int gene) { return member.Known.Contains(static_cast<unsigned>(gene)); });
}

bool TFamilyChances::TImpl::ClaimsAny(int slot, const TMember& member) const
{
    const auto& genes = SlotAt(slot).Genes;
    return std::any_of(genes.begin(), genes.end(),
                       [&](int gene) { return member.Claims[static_cast<std::size_t>(gene)].has_value(); });
}

TGenotypeSet TFamilyChances::TImpl::EvidenceSet(int slot, TRecordNote::TKind kind, const TMember& member) const
{
    const TLocusSlot& locus = SlotAt(slot);
    const TGenotypeSet everything = (TGenotypeSet{1} << static_cast<unsigned>(locus.Locus.GenotypeCount())) - 1;
    if (kind != TRecordNote::TKind::Look) {
        TGenotypeSet allowed = everything;
        for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
            if (member.Claims[static_cast<std::size_t>(locus.Genes[i])]) {
                allowed &= locus.Hides[i];
            }
        }
        return allowed;
    }
    unsigned known = 0;
    unsigned shown = 0;
    for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
        const auto gene = static_cast<unsigned>(locus.Genes[i]);
        known |= member.Known.Contains(gene) ? 1U << i : 0U;
        shown |= member.Looks.Contains(gene) ? 1U << i : 0U;
    }
    if (known == (1U << locus.Genes.size()) - 1) {
        return locus.Showing[shown];
    }
    // A planned baby's look may leave genes unknown, which allows either.
    TGenotypeSet allowed = 0;
    for (int g = 0; g < locus.Locus.GenotypeCount(); ++g) {
        if ((locus.Shown[static_cast<std::size_t>(g)] & known) == (shown & known)) {
            allowed |= TGenotypeSet{1} << static_cast<unsigned>(g);
        }
    }
    return allowed;
}

void TFamilyChances::TImpl::MakePriors(int slotIndex) const
{
    if (PriorOf.empty()) {
        PriorOf.assign(Slots->size(), {});
        PriorTable.assign(Slots->size(), {});
    }
    const auto slot = static_cast<std::size_t>(slotIndex);
    if (!PriorOf[slot].empty()) {
        return;
    }
    PriorOf[slot].assign(Members.size(), -1);
    {
        const TLocusSlot& locus = (*Slots)[slot];
        const int genotypes = locus.Locus.GenotypeCount();
        // A founder's record at the locus as a small key: the genes shown,
        // then each gene's claim (0 for none).
        std::unordered_map<unsigned, int> known;
        for (std::size_t m = 0; m < Members.size(); ++m) {
            const TMember& member = Members[m];
            if (!member.Founder()) {
                continue;
            }
            const unsigned bits = ShownBits(slotIndex, member.Looks);
            unsigned key = bits;
            for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
                const auto& claim = member.Claims[static_cast<std::size_t>(locus.Genes[i])];
                key |= (claim ? static_cast<unsigned>(*claim) + 1U : 0U) << (8U + (2U * static_cast<unsigned>(i)));
            }
            if (const auto found = known.find(key); found != known.end()) {
                PriorOf[slot][m] = found->second;
                continue;
            }
            // The look the record's genes name: the one whose genotypes show
            // exactly them; none when no genotype does (Motley and Stripe).
            TLocusClaim claim;
            bool named = bits == 0;
            for (int g = 0; g < genotypes && !named; ++g) {
                if (locus.Shown[static_cast<std::size_t>(g)] == bits) {
                    claim.Look = locus.Locus.GenotypeLook[static_cast<std::size_t>(g)];
                    named = true;
                }
            }
            for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
                if (const auto certainty = member.Claims[static_cast<std::size_t>(locus.Genes[i])]) {
                    claim.Hets.push_back(TAlleleClaim{locus.Alleles[i], *certainty});
                }
            }
            // A record no genotype of the locus can stand behind weighs
            // nothing, so the locus answers with the clash it makes.
            std::vector<int> prior(static_cast<std::size_t>(genotypes), 0);
            if (named) {
                try {
                    prior = FounderPrior(*Loci->Catalogue, locus.Locus, claim);
                } catch (const TLocusClaimError&) {
                }
            }
            const int index = static_cast<int>(PriorTable[slot].size());
            PriorTable[slot].push_back(std::move(prior));
            known.emplace(key, index);
            PriorOf[slot][m] = index;
        }
    }
}

}  // namespace clutchcast
