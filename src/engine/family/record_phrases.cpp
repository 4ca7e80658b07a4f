// The records of one gene in a family, and each of them in the keeper's
// words: what a clash or a why names.
#include "engine/family/family_chances_internals.h"
#include "engine/words/het_certainty.h"

namespace clutchcast {

using namespace family_detail;

std::vector<TRecord> TFamilyChances::TImpl::RecordsOf(int gene, int family) const
{
    std::vector<TRecord> records;
    records.reserve(FamilyMembers[static_cast<std::size_t>(family)].size() +
                    FamilyClutches[static_cast<std::size_t>(family)].size());
    for (const int m : FamilyMembers[static_cast<std::size_t>(family)]) {
        const auto& member = Members[static_cast<std::size_t>(m)];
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
    if (baby.Founder() || static_cast<std::size_t>(member) >= Collection->Animals.size()) {
        return {};
    }
    const std::optional<int> hatched = Collection->Animals[static_cast<std::size_t>(member)].Hatched;
    if (!hatched) {
        return {};
    }
    const std::string year = std::to_string(*hatched) + "-";
    const TClutch* found = nullptr;
    for (const int c : FamilyClutches[static_cast<std::size_t>(FamilyOf[static_cast<std::size_t>(member)])]) {
        const auto& clutch = Clutches[static_cast<std::size_t>(c)];
        if (clutch.Dam != baby.Dam || clutch.Sire != baby.Sire || !clutch.Record->Laid ||
            !clutch.Record->Laid->starts_with(year)) {
            continue;
        }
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
        text.append(its).append(" clutch with ").append(Members[static_cast<std::size_t>(mate)].Name);
        if (clutch.Record->Laid) {
            text += ", " + *clutch.Record->Laid + ",";
        }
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
    return text + "the " + trait + " babies of " + std::string(its) + " line need it";
}

TRecordNote TFamilyChances::TImpl::Note(const TRecord& record, int gene) const
{
    TRecordNote note;
    note.Kind = record.Kind;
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

}  // namespace clutchcast
