// The records of one locus in a family, and each of them in the keeper's
// words: what a clash or a why names.
#include "engine/family/family_chances_internals.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

using namespace family_detail;

namespace {

// "Amel or Ultra": the slot's genes in play.
std::string GenesInPlay(const TGeneticsCatalogue& catalogue, const TLocusSlot& locus)
{
    std::string names;
    for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
        // Genes and Twice run in parallel; a gene whose Twice is 0 is left out of the names.
        if (locus.Twice[i] != 0) {
            names += (names.empty() ? "" : " or ") + catalogue.GeneName(locus.Genes[i]);
        }
    }
    return names;
}

// "Ultramel", "Stripe and Motley": the record's looks at the locus.
std::string LookNames(const TGeneticsCatalogue& catalogue, const TLocusSlot& locus, const TLooks& looks)
{
    std::string names;
    for (const int look : looks) {
        // Looks of other loci are skipped, so an empty result means that nothing shows at this
        // locus; Phrase relies on that to choose its wording.
        if (catalogue.Looks[static_cast<std::size_t>(look)].Locus == locus.Locus.Locus) {
            names += (names.empty() ? "" : " and ") + catalogue.Looks[static_cast<std::size_t>(look)].Name;
        }
    }
    return names;
}

}  // namespace

// Lists the members' records first, then the clutches'. A member's record has Clutch -1 and a baby
// count has Member -1, and Note goes by these signs to tell which index it may use.
std::vector<TRecord> TFamilyChances::TImpl::RecordsOf(int slot, int family) const
{
    std::vector<TRecord> records;
    records.reserve(FamilyMembers[static_cast<std::size_t>(family)].size() +
                    FamilyClutches[static_cast<std::size_t>(family)].size());
    for (const int m : FamilyMembers[static_cast<std::size_t>(family)]) {
        const auto& member = Members[static_cast<std::size_t>(m)];
        // A founder gives exactly one record, even when it shows and claims nothing: Phrase then
        // words it as not carrying the genes.
        if (member.Founder()) {
            records.push_back({TRecordNote::TKind::FounderClaim, m, -1, 0});
            continue;
        }
        // A member that is not a founder may give both records, one or none, so the size reserved
        // above is only a starting guess.
        if (KnowsLook(slot, member)) {
            records.push_back({TRecordNote::TKind::Look, m, -1, 0});
        }
        if (ClaimsAny(slot, member)) {
            records.push_back({TRecordNote::TKind::ProvenHet, m, -1, 0});
        }
    }
    for (const int c : FamilyClutches[static_cast<std::size_t>(family)]) {
        const auto& babies = Clutches[static_cast<std::size_t>(c)].Record->Babies;
        for (std::size_t entry = 0; entry < babies.size(); ++entry) {
            // Entries without babies are left out, but the record keeps the entry's place in
            // Babies, so Phrase can look it up directly.
            if (babies[entry].Count > 0) {
                records.push_back({TRecordNote::TKind::BabyCount, -1, c, static_cast<int>(entry)});
            }
        }
    }
    return records;
}

// The three member kinds return from inside the switch. A baby count breaks out of it to the code
// at the end, the only part that reads Clutch and Entry.
std::string TFamilyChances::TImpl::Phrase(const TRecord& record, int slot) const
{
    const TLocusSlot& locus = SlotAt(slot);
    const TGeneticsCatalogue& catalogue = *Genetics;
    const std::string none = GenesInPlay(catalogue, locus);
    // "het Motley, 66% het Stripe, homozygous Tessera": a member's claims at the locus.
    const auto claims = [&](const TMember& member) {
        std::string text;
        // Two passes over the genes put the hets before the homozygous ones, each in the locus's
        // gene order.
        for (const int gene : locus.Genes) {
            if (const auto claim = member.ClaimOf(gene)) {
                text += (text.empty() ? "" : ", ") + HetPrefix(*claim) + catalogue.GeneName(gene);
            }
        }
        for (const int gene : locus.Genes) {
            if (member.HomozygousFor(gene)) {
                // The std::string is needed: both operands would otherwise be plain character
                // pointers, which cannot be added.
                text += (text.empty() ? "" : ", ") + std::string("homozygous ") + catalogue.GeneName(gene);
            }
        }
        return text;
    };
    // " shows Amel", " does not show Amel or Ultra"; a planned baby as far as
    // its genes are known.
    const auto look = [&](const TMember& member) {
        std::string shown;
        // For a planned baby bit i stands for the locus's gene i: bits 0b101 name the first and
        // the third gene. Other members go by their recorded looks.
        if (member.Planned) {
            const unsigned bits = ShownBits(slot, member);
            for (std::size_t i = 0; i < locus.Genes.size(); ++i) {
                if (((bits >> i) & 1U) != 0) {
                    shown += (shown.empty() ? "" : " and ") + catalogue.GeneName(locus.Genes[i]);
                }
            }
        } else {
            shown = LookNames(catalogue, locus, member.Looks);
        }
        return shown.empty() ? " does not show " + none : " shows " + shown;
    };
    switch (record.Kind) {
    case TRecordNote::TKind::Look: {
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        // The birth clutch phrase is empty or starts with a space and ends in a comma, and look
        // starts with a space, so the parts join without any separator here.
        return std::string(member.Name) + BirthClutchPhrase(record.Member) + look(member);
    }
    case TRecordNote::TKind::ProvenHet: {
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        return std::string(member.Name) + BirthClutchPhrase(record.Member) + " is recorded as " + claims(member);
    }
    case TRecordNote::TKind::FounderClaim: {
        const auto& member = Members[static_cast<std::size_t>(record.Member)];
        const std::string name = std::string(member.Name) + ", bought in,";
        const std::string shown = LookNames(catalogue, locus, member.Looks);
        const std::string claimed = claims(member);
        // What shows comes first and the claims follow it; claims alone come next, and a founder
        // with neither is put down as not carrying the genes in play.
        if (!shown.empty()) {
            return name + " shows " + shown + (claimed.empty() ? "" : " and is recorded as " + claimed);
        }
        if (!claimed.empty()) {
            return name + " is recorded as " + claimed;
        }
        return name + " is recorded as not carrying " + none;
    }
    case TRecordNote::TKind::BabyCount:
        break;
    }
    const auto& clutch = Clutches[static_cast<std::size_t>(record.Clutch)];
    const auto& babies = clutch.Record->Babies[static_cast<std::size_t>(record.Entry)];
    const bool one = babies.Count == 1;
    std::string text = std::to_string(babies.Count) + " ";
    // Babies without a look at this locus are described by what they do not show, with the same
    // list of genes that a member's phrase uses.
    if (const std::string shown = LookNames(catalogue, locus, babies.Looks); !shown.empty()) {
        text += shown + (one ? " baby" : " babies");
    } else {
        text += (one ? "baby not showing " : "babies not showing ") + none;
    }
    text += " from " + std::string(Members[static_cast<std::size_t>(clutch.Dam)].Name) + " × " +
            std::string(Members[static_cast<std::size_t>(clutch.Sire)].Name);
    if (clutch.Record->Laid) {
        text += ", " + *clutch.Record->Laid;
    }
    return text;
}

// Names the parents and the laying date only when exactly one clutch of the family fits the
// animal; in all other cases the result is empty and the caller's sentence reads on without it.
std::string TFamilyChances::TImpl::BirthClutchPhrase(int member) const
{
    const auto& baby = Members[static_cast<std::size_t>(member)];
    // Members can outnumber the collection's animals. The index is checked here because the hatch
    // year is read from Animals with it below.
    if (baby.Founder() || static_cast<std::size_t>(member) >= Collection->Animals.size()) {
        return {};
    }
    const std::optional<int> hatched = Collection->Animals[static_cast<std::size_t>(member)].Hatched;
    if (!hatched) {
        return {};
    }
    // The dash makes the prefix match a whole year: 2021 becomes "2021-", which fits a laying date
    // such as "2021-05-03". Only a clutch laid in the hatch year counts.
    const std::string year = std::to_string(*hatched) + "-";
    const TClutch* found = nullptr;
    for (const int c : FamilyClutches[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(member)])]) {
        const auto& clutch = Clutches[static_cast<std::size_t>(c)];
        // Dam and sire must both match in their own roles, and Laid is tested before it is read.
        if (clutch.Dam != baby.Dam || clutch.Sire != baby.Sire || !clutch.Record->Laid ||
            !clutch.Record->Laid->starts_with(year)) {
            continue;
        }
        // A second clutch that fits leaves the birth clutch open, so none is named.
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

// Looks for evidence gene by gene, in the locus's order: first a clutch of the animal's own, then
// a single baby. The gene's place outranks the kind of evidence, so a baby showing the first gene
// is chosen before a clutch showing the second. Without any evidence the phrase falls back on the
// line as a whole.
std::string TFamilyChances::TImpl::MustCarryPhrase(int member, int slot, int family) const
{
    const auto& founder = Members[static_cast<std::size_t>(member)];
    // Stays "its" for a member beyond the collection's animals, which has no sex to read there.
    std::string_view its = "its";
    if (static_cast<std::size_t>(member) < Collection->Animals.size()) {
        const TSex sex = Collection->Animals[static_cast<std::size_t>(member)].Sex;
        its = sex == TSex::Male ? "his" : sex == TSex::Female ? "her" : "its";
    }
    // The first of the locus's genes that babies of its own show.
    const TLocusSlot& locus = SlotAt(slot);
    const TGeneticsCatalogue& catalogue = *Genetics;
    // Babies whose look shows the gene.
    const auto shows = [&](const TLooks& looks, int gene) {
        // The index must be compared with Impossible() before it is used on LookShows. The gene is
        // then one bit of the entry: 0b10 with BitOf 1 gives 1, so it shows.
        const int index = locus.LookIndex(catalogue, looks);
        return index != locus.Impossible() &&
               ((locus.LookShows[static_cast<std::size_t>(index)] >> static_cast<unsigned>(locus.BitOf(gene))) & 1U) !=
                   0;
    };
    for (const int gene : locus.Genes) {
        const std::string trait = catalogue.GeneName(gene);
        // Begun afresh for each gene; the loops below add to it only once evidence is found, and
        // then return.
        std::string text = std::string(founder.Name) + " must carry " + trait + ": ";
        // A clutch of its own with babies that show the gene, named.
        for (const int c : FamilyClutches[static_cast<std::size_t>(family)]) {
            const auto& clutch = Clutches[static_cast<std::size_t>(c)];
            if (clutch.Dam != member && clutch.Sire != member) {
                continue;
            }
            // Added up over the entries, as babies of different looks may show the same gene. The
            // total only picks the wording: 1 gives "gave a ... baby", 3 gives "gave ... babies".
            int showing = 0;
            for (const TBabyCount& babies : clutch.Record->Babies) {
                if (shows(babies.Looks, gene)) {
                    showing += babies.Count;
                }
            }
            if (showing == 0) {
                continue;
            }
            const int mate = clutch.Dam == member ? clutch.Sire : clutch.Dam;
            text.append(its).append(" clutch with ").append(Members[static_cast<std::size_t>(mate)].Name);
            if (clutch.Record->Laid) {
                text += ", " + *clutch.Record->Laid + ",";
            }
            // The article goes by the first letter, and only capitals count as vowels here; the
            // name must not be empty.
            const bool vowel = std::string_view("AEIOU").find(trait.front()) != std::string_view::npos;
            text += showing == 1 ? (vowel ? " gave an " : " gave a ") : " gave ";
            text += trait;
            text += showing == 1 ? " baby" : " babies";
            return text;
        }
        // Else a baby of its own that shows it.
        for (const int child : Children[static_cast<std::size_t>(member)]) {
            const auto& baby = Members[static_cast<std::size_t>(child)];
            // A planned baby's looks are not given as evidence.
            if (!baby.Planned && shows(baby.Looks, gene)) {
                text += std::string(its) + " baby ";
                text += baby.Name;
                text += BirthClutchPhrase(child) + " shows " + trait;
                return text;
            }
        }
    }
    // No clutch or baby of its own showed any of the genes, so the phrase names the locus, not one
    // gene.
    const std::string trait = locus.Name;
    return std::string(founder.Name) + " must carry " + trait + ": the " + trait + " babies of " + std::string(its) +
           " line need it";
}

TRecordNote TFamilyChances::TImpl::Note(const TRecord& record, int slot) const
{
    TRecordNote note;
    note.Kind = record.Kind;
    // Only the side whose index is not negative is filled in; the other fields of the note keep
    // their defaults.
    if (record.Member >= 0) {
        note.Animal = Members[static_cast<std::size_t>(record.Member)].Id;
    }
    if (record.Clutch >= 0) {
        note.Clutch = Clutches[static_cast<std::size_t>(record.Clutch)].Record->Id;
        note.Entry = record.Entry;
    }
    note.Phrase = Phrase(record, slot);
    return note;
}

}  // namespace clutchcast
