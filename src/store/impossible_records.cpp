/*
 * Finds the records of a collection that contradict themselves or one another, and tells whether a
 * change adds such a contradiction. ImpossibleRecords walks the animals, then the clutches, and
 * stores under each id the reasons as finished sentences. NewImpossibility compares two of these
 * results, taken before and after a change, by the text of the reasons, so their wording is part
 * of the logic and not only for show. Lookups by id and counts per pair and year are built once
 * per pass, so that a record does not need its own search through the collection.
 */
#include "store/impossible_records.h"

#include <clocale>
#include <cwctype>

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "engine/family/id_index.h"
#include "engine/words/utf8.h"
#include "store/collection_rules.h"

namespace clutchcast {

namespace {

// Every caller here checks IsDate first: std::stoi throws when the text does not start with a
// number.
int YearOf(const std::string& date)
{
    return std::stoi(date.substr(0, 4));
}

std::string Joined(const std::map<std::int64_t, std::vector<std::string>>& marks, std::int64_t id)
{
    const auto found = marks.find(id);
    std::string text;
    if (found != marks.end()) {
        for (const std::string& reason : found->second) {
            text += (text.empty() ? "" : "; ") + reason;
        }
    }
    return text;
}

// Keeps a reference to the collection's animals and their positions by id, so the collection must
// outlive it and its animals must not be added, removed or moved meanwhile. Find gives nullptr
// both for no id and for an id no animal has.
struct TIndex {
    explicit TIndex(const TCollection& collection) : animals(collection.Animals), positions(collection.Animals) { }
    [[nodiscard]] const TAnimal* Find(std::optional<TAnimalId> id) const
    {
        const std::optional<std::size_t> at = id ? positions.Find(*id) : std::nullopt;
        return at ? &animals[*at] : nullptr;
    }
    const std::vector<TAnimal>& animals;
    TIdIndex positions;
};

// (dam, sire, year) of a pair's clutch or its kept baby.
using TPairYear = std::tuple<TAnimalId, TAnimalId, int>;

struct TPairYearHash {
    std::size_t operator()(const TPairYear& key) const
    {
        // The two factors weigh dam and sire differently, so that swapping them normally changes
        // the hash. A collision costs only time, as the map still compares the whole key.
        const auto [dam, sire, year] = key;
        return std::hash<std::int64_t>{}((dam * 1000003) ^ (sire * 7919) ^ year);
    }
};

// Clutches and kept babies per pair and year, counted once for every clutch.
struct TPairYears {
    explicit TPairYears(const TCollection& collection)
    {
        for (const TClutch& clutch : collection.Clutches) {
            if (clutch.Laid && IsDate(*clutch.Laid)) {
                ++clutches[{clutch.Dam, clutch.Sire, YearOf(*clutch.Laid)}];
            }
        }
        for (const TAnimal& animal : collection.Animals) {
            if (animal.Dam && animal.Sire && animal.Hatched) {
                ++babies[{*animal.Dam, *animal.Sire, *animal.Hatched}];
            }
        }
    }
    // A kept baby is matched to its clutch only by dam, sire and year, so it can be credited only
    // when the pair has exactly one clutch that year. With one clutch of 2023 and three offspring
    // hatched in 2023 the answer is 3; a second clutch of 2023 makes it 0 for both. The clutch
    // must already be in the collection counted, or its key may be missing and the answer 0.
    [[nodiscard]] int Kept(const TClutch& clutch) const
    {
        if (!clutch.Laid || !IsDate(*clutch.Laid)) {
            return 0;
        }
        const TPairYear key{clutch.Dam, clutch.Sire, YearOf(*clutch.Laid)};
        const auto sameYear = clutches.find(key);
        if (sameYear == clutches.end() || sameYear->second != 1) {
            return 0;
        }
        const auto kept = babies.find(key);
        return kept == babies.end() ? 0 : kept->second;
    }
    std::unordered_map<TPairYear, int, TPairYearHash> clutches;
    std::unordered_map<TPairYear, int, TPairYearHash> babies;
};

std::string ParentWord(bool dam)
{
    return dam ? "dam" : "sire";
}

}  // namespace

std::string TImpossibleRecords::OfAnimal(TAnimalId id) const
{
    return Joined(Animals, id);
}

std::string TImpossibleRecords::OfClutch(TClutchId id) const
{
    return Joined(Clutches, id);
}

// Gives a key for comparing names without regard to case: each character is decoded from UTF-8,
// folded and encoded again, since the folded one may take a different number of bytes.
std::string NameKey(std::string_view name)
{
    // The C library's own Unicode tables (the built-in C.UTF-8 locale, not
    // the user's): no large library for one rule, and the same answer in
    // every locale. A locale that cannot be made leaves ASCII's fold.
    static const locale_t kUnicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    std::string key;
    key.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8CharLength(name, at);
        // A byte that does not begin a character is copied as it is, and the step forward keeps
        // the loop from standing still.
        if (length == 0) {
            key += name[at++];
            continue;
        }
        // The first byte keeps 7, 5, 4 or 3 payload bits for lengths 1 to 4, and each later byte
        // adds six. C3 89 gives 3, then 3 * 64 + 9 = 0xC9, which folds to 0xE9 and is written back
        // as C3 A9.
        auto code =
            static_cast<char32_t>(static_cast<unsigned char>(name[at]) & (length == 1 ? 0x7FU : 0x3FU >> (length - 1)));
        for (std::size_t i = 1; i < length; ++i) {
            code = (code << 6U) | (static_cast<unsigned char>(name[at + i]) & 0x3FU);
        }
        at += length;
        if (kUnicode != locale_t{}) {
            // Upper case first, then lower, brings together letters that share a capital: both
            // Greek small sigmas become the same one, which lower case alone would leave apart.
            code = static_cast<char32_t>(::towlower_l(::towupper_l(static_cast<wint_t>(code), kUnicode), kUnicode));
        } else if (code >= U'A' && code <= U'Z') {
            code += U'a' - U'A';
        }
        // Back to UTF-8.
        if (code < 0x80) {
            key += static_cast<char>(code);
        } else if (code < 0x800) {
            key += static_cast<char>(0xC0U | (code >> 6U));
            key += static_cast<char>(0x80U | (code & 0x3FU));
        } else if (code < 0x10000) {
            key += static_cast<char>(0xE0U | (code >> 12U));
            key += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
            key += static_cast<char>(0x80U | (code & 0x3FU));
        } else {
            key += static_cast<char>(0xF0U | (code >> 18U));
            key += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
            key += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
            key += static_cast<char>(0x80U | (code & 0x3FU));
        }
    }
    return key;
}

// Counts the whole collection on each call; to ask about many clutches, keep one TPairYears as
// ImpossibleRecords does.
int KeptBabies(const TClutch& clutch, const TCollection& collection)
{
    return TPairYears(collection).Kept(clutch);
}

TImpossibleRecords ImpossibleRecords(const TCollection& collection)
{
    TImpossibleRecords marks;
    const TIndex index(collection);
    std::unordered_map<std::string, const TAnimal*> firstOfKey;
    for (const TAnimal& animal : collection.Animals) {
        std::vector<std::string> reasons;
        if (auto problem = AnimalProblem(animal)) {
            reasons.push_back(*problem);
        }
        for (const bool dam : {true, false}) {
            const TAnimal* parent = index.Find(dam ? animal.Dam : animal.Sire);
            // Only a smaller year contradicts: parent and offspring both of 2022 pass, as does a
            // parent that is unknown or has no year.
            if (parent != nullptr && animal.Hatched && parent->Hatched && *animal.Hatched < *parent->Hatched) {
                reasons.push_back("it hatched in " + std::to_string(*animal.Hatched) + ", before its " +
                                  ParentWord(dam) + " " + QuotedName(parent->Name) + " (" +
                                  std::to_string(*parent->Hatched) + ")");
            }
        }
        // emplace keeps the first animal with a key, and later ones are compared with that one
        // only. Of Ada, ada and ADA, the last two are each marked against Ada, and Ada gets two
        // reasons. Names that are exactly equal are not marked here.
        const auto [first, added] = firstOfKey.emplace(NameKey(animal.Name), &animal);
        if (!added && first->second->Name != animal.Name) {
            reasons.push_back("its name differs from " + QuotedName(first->second->Name) + " only in case");
            marks.Animals[first->second->Id].push_back("its name differs from " + QuotedName(animal.Name) +
                                                       " only in case");
        }
        if (!reasons.empty()) {
            auto& kept = marks.Animals[animal.Id];
            kept.insert(kept.end(), reasons.begin(), reasons.end());
        }
    }
    const TPairYears pairYears(collection);
    for (const TClutch& clutch : collection.Clutches) {
        std::vector<std::string> reasons;
        std::optional<std::string> own = ClutchProblem(clutch);
        // When there are too many babies even with no kept ones counted, this reason is left out,
        // and the check below, which does count them, speaks instead.
        if (own && !BabiesBeyondEggs(clutch, 0)) {
            reasons.push_back(*own);
        }
        for (const bool dam : {true, false}) {
            const TAnimal* parent = index.Find(dam ? clutch.Dam : clutch.Sire);
            // IsDate has to come before YearOf in this condition. Only years are compared, so a
            // clutch laid in the year its parent hatched passes.
            if (parent != nullptr && clutch.Laid && IsDate(*clutch.Laid) && parent->Hatched &&
                YearOf(*clutch.Laid) < *parent->Hatched) {
                reasons.push_back("it was laid in " + std::to_string(YearOf(*clutch.Laid)) + ", before its " +
                                  ParentWord(dam) + " " + QuotedName(parent->Name) + " hatched (" +
                                  std::to_string(*parent->Hatched) + ")");
            }
        }
        if (auto beyond = BabiesBeyondEggs(clutch, pairYears.Kept(clutch))) {
            reasons.push_back(*beyond);
        }
        if (!reasons.empty()) {
            marks.Clutches[clutch.Id] = std::move(reasons);
        }
    }
    return marks;
}

std::string ClutchName(const TClutch& clutch, const TCollection& collection)
{
    const TIndex index(collection);
    const auto name = [&index](TAnimalId id) {
        const TAnimal* animal = index.Find(id);
        // A parent that is not in the collection is shown by number, such as id 7, so a message
        // can still be made.
        return animal != nullptr ? QuotedName(animal->Name) : "id " + std::to_string(id);
    };
    std::string text = "the clutch of " + name(clutch.Dam) + " and " + name(clutch.Sire);
    if (clutch.Laid && IsDate(*clutch.Laid)) {
        text += " laid " + *clutch.Laid;
    }
    return text;
}

// Returns the first reason the record has after the change but did not have before, compared as
// text. An old contradiction left alone therefore does not block other edits, while one whose year
// changes from 2019 to 2018 reads differently and counts as new.
std::optional<std::string> NewReason(const TImpossibleRecords& before, const TImpossibleRecords& after, std::int64_t id,
                                     bool isClutch)
{
    const auto& now = isClutch ? after.Clutches : after.Animals;
    const auto& was = isClutch ? before.Clutches : before.Animals;
    const auto marked = now.find(id);
    if (marked == now.end()) {
        return std::nullopt;
    }
    const auto old = was.find(id);
    for (const std::string& reason : marked->second) {
        if (old == was.end() || std::find(old->second.begin(), old->second.end(), reason) == old->second.end()) {
            return reason;
        }
    }
    return std::nullopt;
}

// The changed record comes first and its reason is returned bare; one on any other record is
// prefixed with that record's name. The collection should be the one after was made from, so that
// the marked ids can be found and named.
std::optional<std::string> NewImpossibility(const TImpossibleRecords& before, const TImpossibleRecords& after,
                                            const TCollection& collection, std::int64_t self, bool selfIsClutch)
{
    if (auto reason = NewReason(before, after, self, selfIsClutch)) {
        return reason;
    }
    const TIndex index(collection);
    for (const auto& marked : after.Animals) {
        // Animals and clutches are numbered separately in these maps, so a change to clutch 5 must
        // still look at animal 5; only the record already checked above is skipped.
        if (selfIsClutch || marked.first != self) {
            if (auto reason = NewReason(before, after, marked.first, false)) {
                const TAnimal* animal = index.Find(marked.first);
                return (animal != nullptr ? QuotedName(animal->Name) : "another animal") +
                       " would then be impossible: " + *reason;
            }
        }
    }
    for (const auto& marked : after.Clutches) {
        if (!selfIsClutch || marked.first != self) {
            if (auto reason = NewReason(before, after, marked.first, true)) {
                const TClutch* clutch = FindClutch(collection.Clutches, marked.first);
                return (clutch != nullptr ? ClutchName(*clutch, collection) : "another clutch") +
                       " would then be impossible: " + *reason;
            }
        }
    }
    return std::nullopt;
}

}  // namespace clutchcast
