// The loci the family chances reckon, each with its genes and alleles in
// play, and what a record allows at the locus: a look, a claim of a gene
// carried unseen or held twice, a planned baby's genes shown or not.
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/family/family_chances_internals.h"

namespace clutchcast {

using namespace family_detail;

namespace {

// The genotype must be below the width of the set; Build refuses genes with too many genotypes
// before it shifts.
TGenotypeSet Bit(int genotype)
{
    return TGenotypeSet{1} << static_cast<unsigned>(genotype);
}

// Works out everything the records of one locus may ask, so that later questions are lookups by
// look row, by allele position or by pair of parents.
TLocusSlot MakeSlot(const TGeneticsCatalogue& catalogue, int locus, const std::vector<int>& inPlay)
{
    const TCatalogueLocus& entry = catalogue.Loci[static_cast<std::size_t>(locus)];
    TLocusSlot slot;
    // The model covers just the alleles in play, while Genes and Alleles below list all the locus
    // has. Alleles count from 1, so allele a sits at position a - 1, and that position is also its
    // bit in the shown masks.
    slot.Locus = RestrictedLocusModel(BuildLocusModel(catalogue, locus), inPlay);
    for (int a = 1; a <= static_cast<int>(entry.Alleles.size()); ++a) {
        slot.Genes.push_back(catalogue.GeneOf(locus, a));
        slot.Alleles.push_back(a);
    }
    // Named as the keeper names what is in play: "Amel", or "Albino" once
    // Ultra is there too.
    slot.Name = inPlay.size() == 1 ? entry.Alleles[static_cast<std::size_t>(inPlay.front() - 1)].Name : entry.Name;
    for (std::size_t look = 0; look < catalogue.Looks.size(); ++look) {
        if (catalogue.Looks[look].Locus == locus) {
            slot.Looks.push_back(static_cast<int>(look));
        }
    }
    const int genotypes = slot.Locus.GenotypeCount();
    // Per allele, the genotypes that carry it unseen and the one that holds it twice. A set left
    // empty means that a claim of that kind allows nothing.
    slot.Hides.assign(slot.Genes.size(), 0);
    slot.Twice.assign(slot.Genes.size(), 0);
    for (std::size_t i = 0; i < slot.Alleles.size(); ++i) {
        // A negative answer means the restricted model has no such genotype, as for an allele not
        // in play; shifting by it would be undefined.
        if (const int twice = slot.Locus.GenotypeOf(slot.Alleles[i], slot.Alleles[i]); twice >= 0) {
            slot.Twice[i] = Bit(twice);
        }
    }
    // With two looks there are four rows: 0 for no look, 1 and 2 for the looks, and 3, which stays
    // empty so that a clash of looks allows no genotype and gives counted babies a weight of zero.
    const std::size_t lookRows = slot.Looks.size() + 2;  // none, each look, impossible
    slot.Showing.assign(lookRows, 0);
    slot.LookShows.assign(lookRows, 0);
    std::vector<int> lookOf(static_cast<std::size_t>(genotypes), 0);
    for (int g = 0; g < genotypes; ++g) {
        const int look = slot.Locus.GenotypeLook[static_cast<std::size_t>(g)];
        unsigned shown = 0;
        if (look != kNoLook) {
            for (const int allele : catalogue.AllelesShownBy(look)) {
                shown |= 1U << static_cast<unsigned>(allele - 1);
            }
            // The 1 added keeps row 0 for genotypes without a look. LookIndex counts the same way,
            // and the two must stay in step.
            lookOf[static_cast<std::size_t>(g)] =
                static_cast<int>(std::find(slot.Looks.begin(), slot.Looks.end(), look) - slot.Looks.begin()) + 1;
        }
        slot.Shown.push_back(shown);
        const auto row = static_cast<std::size_t>(lookOf[static_cast<std::size_t>(g)]);
        slot.Showing[row] |= Bit(g);
        // Genotypes that share a look add the same bits, so the row ends up with the alleles that
        // look shows.
        slot.LookShows[row] |= shown;
        for (std::size_t i = 0; i < slot.Alleles.size(); ++i) {
            if (slot.Locus.GenotypeHidden[static_cast<std::size_t>(g)] == slot.Alleles[i]) {
                slot.Hides[i] |= Bit(g);
            }
        }
    }
    const auto kinds = static_cast<std::size_t>(genotypes);
    // For each look and pair of parents, the summed weight of the children that show it. If a pair
    // transmits with weights 1, 2, 1 and just the last genotype has a look, row 0 gets 3 and the
    // look's row gets 1. Build raises these sums to the number of babies counted.
    slot.BabyShowing.assign(lookRows, std::vector<int>(kinds * kinds, 0));
    for (int d = 0; d < genotypes; ++d) {
        for (int s = 0; s < genotypes; ++s) {
            for (int child = 0; child < genotypes; ++child) {
                slot.BabyShowing[static_cast<std::size_t>(lookOf[static_cast<std::size_t>(child)])]
                                [(static_cast<std::size_t>(d) * kinds) + static_cast<std::size_t>(s)] +=
                    slot.Locus.Model.Transmission(d, s, child);
            }
        }
    }
    return slot;
}

// Every allele (1..k) per locus that a record names: a look that shows it, a
// claim, a planned baby's gene.
std::vector<std::vector<int>> AllelesInPlay(const TGeneticsCatalogue& catalogue, const std::vector<TMember>& members,
                                            const TCollection& collection)
{
    // One entry more than there are alleles, because they count from 1; entry 0 stays false.
    std::vector<std::vector<bool>> named(catalogue.Loci.size());
    for (std::size_t l = 0; l < catalogue.Loci.size(); ++l) {
        named[l].assign(catalogue.Loci[l].Alleles.size() + 1, false);
    }
    const auto gene = [&](int g) {
        const TGeneRef ref = catalogue.AlleleOfGene(g);
        named[static_cast<std::size_t>(ref.Locus)][static_cast<std::size_t>(ref.Allele)] = true;
    };
    // A look can show several alleles of its locus, and each one counts as named.
    const auto looks = [&](const TLooks& set) {
        for (const int look : set) {
            const int locus = catalogue.Looks[static_cast<std::size_t>(look)].Locus;
            for (const int allele : catalogue.AllelesShownBy(look)) {
                named[static_cast<std::size_t>(locus)][static_cast<std::size_t>(allele)] = true;
            }
        }
    };
    for (const TMember& member : members) {
        looks(member.Looks);
        for (const THetClaim& claim : member.Claims) {
            gene(claim.Gene);
        }
        for (const int g : member.Homozygous) {
            gene(g);
        }
        // A gene known not to show in a planned baby is named as well: its absence is evidence
        // too, and the model needs the allele to weigh it.
        for (const int g : member.Known) {
            gene(g);
        }
    }
    for (const TClutch& clutch : collection.Clutches) {
        for (const TBabyCount& babies : clutch.Babies) {
            looks(babies.Looks);
        }
    }
    // Read off in ascending order without duplicates, however often a record names an allele. A
    // locus nobody names gets an empty list.
    std::vector<std::vector<int>> inPlay(catalogue.Loci.size());
    for (std::size_t l = 0; l < named.size(); ++l) {
        for (std::size_t a = 1; a < named[l].size(); ++a) {
            if (named[l][a]) {
                inPlay[l].push_back(static_cast<int>(a));
            }
        }
    }
    return inPlay;
}

// Makes one slot per locus in catalogue order, so a slot's index equals its locus number.
TLoci MakeLoci(const TGeneticsCatalogue& catalogue, const std::vector<std::vector<int>>& inPlay)
{
    TLoci loci;
    // A plain pointer, so the catalogue must outlive the loci made from it.
    loci.Catalogue = &catalogue;
    loci.SlotOfGene.assign(static_cast<std::size_t>(catalogue.GeneCount()), -1);
    for (int locus = 0; locus < catalogue.LocusCount(); ++locus) {
        const auto& alleles = inPlay[static_cast<std::size_t>(locus)];
        TLocusSlot slot = MakeSlot(catalogue, locus, alleles);
        for (std::size_t i = 0; i < slot.Genes.size(); ++i) {
            // Recorded for genes out of play as well, so any gene of the catalogue's loci finds
            // its slot; GenesInPlay alone is filtered.
            loci.SlotOfGene[static_cast<std::size_t>(slot.Genes[i])] = locus;
            if (std::find(alleles.begin(), alleles.end(), slot.Alleles[i]) != alleles.end()) {
                loci.GenesInPlay.push_back(slot.Genes[i]);
            }
        }
        loci.Slots.push_back(std::move(slot));
    }
    return loci;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference and pointers to
// it stay valid. Each gene gets a locus with a single allele, and the locus, its look and the gene
// share one number.
const TGeneticsCatalogue& NineGeneCatalogue()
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
        for (int combo = kFirstCombo; combo < kTraitCount; ++combo) {
            // Dereferenced without a check: each trait from kFirstCombo up to kTraitCount must
            // have its parts.
            const TComboParts parts = *ComboParts(combo);
            made.Combinations.push_back(
                TCombination{std::string(TraitName[static_cast<std::size_t>(combo)]), {parts.First, parts.Second}});
        }
        return made;
    }();
    return catalogue;
}

// The gene's position within the locus, which is its bit in the shown masks, or -1 if the gene
// belongs to another locus.
int TLocusSlot::BitOf(int gene) const
{
    const auto at = std::find(Genes.begin(), Genes.end(), gene);
    return at == Genes.end() ? -1 : static_cast<int>(at - Genes.begin());
}

// Picks the row for a set of looks and ignores those of other loci. No look here gives 0, the look
// at Looks[k] gives k + 1, and a second look at the same locus gives the impossible row, since an
// animal has one genotype there.
int TLocusSlot::LookIndex(const TGeneticsCatalogue& catalogue, const TLooks& looks) const
{
    int index = 0;
    for (const int look : looks) {
        if (catalogue.Looks[static_cast<std::size_t>(look)].Locus == Locus.Locus) {
            if (index != 0) {
                return Impossible();
            }
            index = static_cast<int>(std::find(Looks.begin(), Looks.end(), look) - Looks.begin()) + 1;
        }
    }
    return index;
}

void TFamilyChances::TImpl::MakeSlots()
{
    // Without a given catalogue the single allele of each locus is in play whatever the records
    // say, so one set of loci is made once and shared.
    if (!CatalogueGiven) {
        static const auto nine = [] {
            const TGeneticsCatalogue& catalogue = NineGeneCatalogue();
            return std::make_shared<const TLoci>(
                MakeLoci(catalogue, std::vector<std::vector<int>>(catalogue.Loci.size(), std::vector<int>{1})));
        }();
        Loci = nine;
    } else {
        // Here the slots depend on the records, so the members must be filled in before this runs.
        auto loci = std::make_shared<TLoci>(MakeLoci(*Genetics, AllelesInPlay(*Genetics, Members, *Collection)));
        loci->Given = true;
        Loci = std::move(loci);
    }
    // Points into what Loci owns and has to be set again whenever Loci is replaced.
    Slots = &Loci->Slots;
}

int TFamilyChances::TImpl::LookIndex(int slot, const TLooks& looks) const
{
    return SlotAt(slot).LookIndex(*Genetics, looks);
}

// A mask of the genes that show, bit i standing for Genes[i]. Planned babies list their shown
// genes directly; for other animals the mask comes from the look's row.
unsigned TFamilyChances::TImpl::ShownBits(int slot, const TMember& member) const
{
    const TLocusSlot& locus = SlotAt(slot);
    if (member.Planned) {
        unsigned bits = 0;
        for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
            bits |= member.Shown.Contains(locus.Genes[i]) ? 1U << i : 0U;
        }
        return bits;
    }
    const int index = LookIndex(slot, member.Looks);
    if (index != locus.Impossible()) {
        return locus.LookShows[static_cast<std::size_t>(index)];
    }
    // Two looks at one locus: what each shows.
    unsigned bits = 0;
    // Looked up one at a time, since the set as a whole gives the impossible row. Looks of other
    // loci come back as 0 and add nothing.
    for (const int look : member.Looks) {
        const TLooks one{look};
        if (const int single = LookIndex(slot, one); single != 0) {
            bits |= locus.LookShows[static_cast<std::size_t>(single)];
        }
    }
    return bits;
}

// An existing animal's record is complete, so even the absence of a look says something. A planned
// baby needs at least one gene of the locus known.
bool TFamilyChances::TImpl::KnowsLook(int slot, const TMember& member) const
{
    if (!member.Planned) {
        return true;
    }
    const auto& genes = SlotAt(slot).Genes;
    return std::any_of(genes.begin(), genes.end(), [&](int gene) { return member.Known.Contains(gene); });
}

bool TFamilyChances::TImpl::ClaimsAny(int slot, const TMember& member) const
{
    const TLocusSlot& locus = SlotAt(slot);
    return std::any_of(member.Claims.begin(), member.Claims.end(),
                       [&](const THetClaim& claim) { return locus.BitOf(claim.Gene) >= 0; }) ||
           std::any_of(member.Homozygous.begin(), member.Homozygous.end(),
                       [&](int gene) { return locus.BitOf(gene) >= 0; });
}

// The genotypes one kind of record leaves open, which Build intersects. An empty result means no
// genotype fits.
TGenotypeSet TFamilyChances::TImpl::EvidenceSet(int slot, TRecordNote::TKind kind, const TMember& member) const
{
    const TLocusSlot& locus = SlotAt(slot);
    const TGenotypeSet everything = (TGenotypeSet{1} << static_cast<unsigned>(locus.Locus.GenotypeCount())) - 1;
    if (kind != TRecordNote::TKind::Look) {
        TGenotypeSet allowed = everything;
        for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
            // Any claim narrows the set, whatever its certainty; how certain it is counts in
            // MakePriors. Claims on several genes must all hold at once.
            if (member.ClaimOf(locus.Genes[i])) {
                allowed &= locus.Hides[i];
            }
            if (member.HomozygousFor(locus.Genes[i])) {
                allowed &= locus.Twice[i];
            }
        }
        return allowed;
    }
    if (!member.Planned) {
        return locus.Showing[static_cast<std::size_t>(LookIndex(slot, member.Looks))];
    }
    // A planned baby's look may leave genes unknown, which allows either.
    unsigned known = 0;
    for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
        known |= member.Known.Contains(locus.Genes[i]) ? 1U << i : 0U;
    }
    const unsigned shown = ShownBits(slot, member);
    TGenotypeSet allowed = 0;
    for (int g = 0; g < locus.Locus.GenotypeCount(); ++g) {
        // Compares known genes alone. With known 0b01 and shown 0b01, genotypes showing 0b01 or
        // 0b11 pass and one showing nothing fails. If nothing is known, both sides are 0 and every
        // genotype passes.
        if ((locus.Shown[static_cast<std::size_t>(g)] & known) == (shown & known)) {
            allowed |= Bit(g);
        }
    }
    return allowed;
}

// Fills the slot's priors when first needed. PriorOf maps each member to a table in PriorTable,
// with -1 for animals that have parents; a later call for the same slot returns at once.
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
    const TLocusSlot& locus = (*Slots)[slot];
    const int genotypes = locus.Locus.GenotypeCount();
    // A founder's record at the locus as a small key: its look, then each
    // gene's claim (0 for none) and whether it is claimed twice.
    std::map<std::vector<int>, int> known;
    // Founders with the same record at this locus share one table, so FounderPrior runs once per
    // distinct record and not once per founder.
    for (std::size_t m = 0; m < Members.size(); ++m) {
        const TMember& member = Members[m];
        if (!member.Founder()) {
            continue;
        }
        const int look = LookIndex(slotIndex, member.Looks);
        std::vector<int> key{look};
        for (const int gene : locus.Genes) {
            const auto claim = member.ClaimOf(gene);
            // The 1 added keeps a claim whose certainty has the value 0 apart from no claim at
            // all.
            key.push_back(claim ? static_cast<int>(*claim) + 1 : 0);
            key.push_back(member.HomozygousFor(gene) ? 1 : 0);
        }
        if (const auto found = known.find(key); found != known.end()) {
            PriorOf[slot][m] = found->second;
            continue;
        }
        TLocusClaim claim;
        // Undoes the 1 that LookIndex adds. Row 0 has no look to name, and the impossible row lies
        // past the end of Looks.
        claim.Look =
            look == 0 || look == locus.Impossible() ? kNoLook : locus.Looks[static_cast<std::size_t>(look - 1)];
        for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
            if (const auto certainty = member.ClaimOf(locus.Genes[i])) {
                claim.Hets.push_back(TAlleleClaim{locus.Alleles[i], *certainty});
            }
            if (member.HomozygousFor(locus.Genes[i])) {
                claim.Homozygous.push_back(locus.Alleles[i]);
            }
        }
        // A record no genotype of the locus can stand behind weighs
        // nothing, so the locus answers with the clash it makes.
        std::vector<int> prior(static_cast<std::size_t>(genotypes), 0);
        if (look != locus.Impossible()) {
            // If FounderPrior throws this error, the assignment does not happen and the weights
            // stay zero. Build then finds no possible genotype for the founder and marks the
            // network impossible. Other exceptions pass through.
            try {
                prior = FounderPrior(*Genetics, locus.Locus, claim);
            } catch (const TLocusClaimError&) {
            }
        }
        // Read before the push, so it is the new table's index. The key is moved into the map
        // last, once nothing else needs it.
        const int index = static_cast<int>(PriorTable[slot].size());
        PriorTable[slot].push_back(std::move(prior));
        known.emplace(std::move(key), index);
        PriorOf[slot][m] = index;
    }
}

}  // namespace clutchcast
