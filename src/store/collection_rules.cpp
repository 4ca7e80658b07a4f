/*
 * Checks names, animals and clutches against the rules a record must keep, and answers with the
 * first broken rule as a phrase, or with nothing when all hold. AnimalProblem and ClutchProblem
 * judge one record at a time and build on the checks of names, looks and dates; how animals relate
 * is left to ParentsFirstOrder, which reports by exception instead. Within a check the order
 * matters, since later steps index or decode with values that earlier steps have admitted.
 * Messages show animal names through QuotedName, and dates are judged by the local calendar day.
 */
#include "store/collection_rules.h"

#include <uninorm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/family/ancestry.h"
#include "engine/family/id_index.h"
#include "engine/genetics/catalogue_words.h"
#include "engine/genetics/locus_model.h"
#include "engine/words/trait_words.h"
#include "engine/words/utf8.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast {

namespace {

// A fixed ASCII set, so the answer does not depend on the locale and a byte of a longer UTF-8
// character is not taken for a space.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The code point of the well-formed UTF-8 character of `length` bytes at text[at].
char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length)
{
    // Indexed by the length in bytes: the mask keeps the lead byte's payload, and each further
    // byte adds six bits. For E2 80 AE the lead gives 2, the next byte makes 0x80 and the last
    // 0x202E, one of the controls refused below.
    static constexpr std::array<unsigned, 5> kLeadBits = {0, 0x7FU, 0x1FU, 0x0FU, 0x07U};
    char32_t point = static_cast<unsigned char>(text[at]) & kLeadBits.at(length);
    for (std::size_t i = 1; i < length; ++i) {
        point = (point << 6U) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
    }
    return point;
}

// What a name may not hold, a name being shown in tables and on a terminal:
// control characters (C0, DEL, C1) drive a terminal; bidirectional controls
// turn the text around them ("Rlo\u202egnp.exe"), and zero-width characters
// make two names that look alike differ.
std::optional<std::string_view> ForbiddenInName(std::string_view name)
{
    for (std::size_t at = 0; at < name.size();) {
        // At least one byte is taken each time, so the loop moves on whatever length is reported.
        const std::size_t length = std::max<std::size_t>(Utf8CharLength(name, at), 1);
        const char32_t point = CodePointAt(name, at, length);
        at += length;
        if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) {
            return "a control character";
        }
        if ((point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069) || point == 0x200E ||
            point == 0x200F) {
            return "a bidirectional control character";
        }
        if ((point >= 0x200B && point <= 0x200D) || point == 0x2060 || point == 0xFEFF) {
            return "a zero-width character";
        }
    }
    return std::nullopt;
}

// Counts code points, not bytes: an "é" stored as one code point takes two bytes and counts once,
// but as "e" with a combining accent it counts twice. Needs valid UTF-8, which NameProblem checks
// first.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Utf8CharLength(text, at)) {
        ++count;
    }
    return count;
}

// A problem of the looks: a number no look has, two looks of one locus.
std::optional<std::string> LooksProblem(const TLooks& looks, std::string_view whose)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    // One slot for each locus, holding the look already seen there. A look listed twice is refused
    // in the same way as two different looks of one locus, since the slot is taken either way.
    std::vector<int> lookAt(catalogue.Loci.size(), kNoLook);
    for (const int look : looks) {
        // Must come before the look is used as an index into the catalogue.
        if (look < 0 || look >= static_cast<int>(catalogue.Looks.size())) {
            return std::string(whose) + " hold a look of no locus (" + std::to_string(look) + ")";
        }
        const auto locus = static_cast<std::size_t>(catalogue.Looks[static_cast<std::size_t>(look)].Locus);
        if (lookAt[locus] != kNoLook) {
            return std::string(whose) + " hold two looks of " + catalogue.Loci[locus].Name + ": " +
                   std::string(LookWord(lookAt[locus])) + " and " + std::string(LookWord(look));
        }
        lookAt[locus] = look;
    }
    return std::nullopt;
}

// Whether the look at the gene's locus shows the gene's allele.
bool LooksShowGene(const TLooks& looks, int gene)
{
    // An allele is matched together with its locus, as its number alone does not say which locus
    // it belongs to. The looks must be valid catalogue numbers, so AnimalProblem runs LooksProblem
    // first.
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    const TGeneRef ref = catalogue.AlleleOfGene(gene);
    return std::any_of(looks.begin(), looks.end(), [&](int look) {
        const std::vector<int> shown = catalogue.AllelesShownBy(look);
        return catalogue.Looks.at(static_cast<std::size_t>(look)).Locus == ref.Locus &&
               std::find(shown.begin(), shown.end(), ref.Allele) != shown.end();
    });
}

std::string Quoted(std::string_view text)
{
    return QuotedName(text);
}

}  // namespace

// Brings a name to the composed form NFC, so that "e" followed by U+0301 and the single U+00E9 end
// up as the same bytes and compare equal.
std::string NormalName(std::string_view name)
{
    if (!IsUtf8(name)) {
        return std::string(name);  // refused by its rule, and shown as it came
    }
    std::size_t length = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libunistring reads UTF-8 as unsigned bytes
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    // With no buffer passed in, the library allocates the result with malloc, hence std::free as
    // the deleter. The result has no terminating zero, so the string is built from the length it
    // reports.
    const std::unique_ptr<std::uint8_t, decltype(&std::free)> normal(
        u8_normalize(UNINORM_NFC, bytes, name.size(), nullptr, &length), &std::free);
    if (!normal) {
        throw std::bad_alloc();  // its only failure
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return {reinterpret_cast<const char*>(normal.get()), length};
}

// UTF-8 is checked before anything decodes the name. Control characters are refused before the
// test for spaces, so a tab at an end is reported as a control character and only a plain space
// reaches the later message.
std::optional<std::string> NameProblem(std::string_view name)
{
    if (name.empty()) {
        return "the name is empty";
    }
    if (!IsUtf8(name)) {
        return "the name is not valid UTF-8";
    }
    if (const std::optional<std::string_view> forbidden = ForbiddenInName(name)) {
        return "the name holds " + std::string(*forbidden);
    }
    if (IsSpace(name.front()) || IsSpace(name.back())) {
        return "the name " + Quoted(name) + " has spaces at its ends";
    }
    // The limit itself is allowed: a name of exactly kMaxNameLength characters passes.
    if (CharacterCount(name) > static_cast<std::size_t>(kMaxNameLength)) {
        return "the name " + Quoted(name) + " is longer than " + std::to_string(kMaxNameLength) + " characters";
    }
    return std::nullopt;
}

// Of the parents it uses only whether they are set, not who they are, so ReadCollectionFile can
// call it with placeholder ids. It does not look at other animals, and a repeated name is for the
// caller to find.
std::optional<std::string> AnimalProblem(const TAnimal& animal)
{
    if (auto problem = NameProblem(animal.Name)) {
        return problem;
    }
    // An empty word marks an enum value that has no name, such as a stray number cast to the type.
    if (SexWord(animal.Sex).empty()) {
        return "the sex is none of female, male or unknown";
    }
    if (StatusWord(animal.Status).empty()) {
        return "the status is none of active, holdback, sold or deceased";
    }
    if (auto problem = LooksProblem(animal.Looks, "the looks")) {
        return problem;
    }
    const int genes = RecordCatalogue().GeneCount();
    std::vector<bool> claimed(static_cast<std::size_t>(genes), false);
    for (const THetClaim& het : animal.Hets) {
        // The range test must come first, as the gene number indexes claimed and is looked up in
        // the catalogue below.
        if (het.Gene < 0 || het.Gene >= genes) {
            return "a het claim names no gene (" + std::to_string(het.Gene) + ")";
        }
        if (CertaintyWord(het.Certainty).empty()) {
            return "a het claim has no known certainty";
        }
        const std::string claim = HetsText({het});
        if (claimed[static_cast<std::size_t>(het.Gene)]) {
            return "het " + std::string(GeneWord(het.Gene)) + " is claimed twice";
        }
        claimed[static_cast<std::size_t>(het.Gene)] = true;
        if (LooksShowGene(animal.Looks, het.Gene)) {
            return "it shows " + std::string(GeneWord(het.Gene)) + ", so it cannot be " + Quoted(claim);
        }
        if (het.Certainty != THetCertainty::Certain && (animal.Dam || animal.Sire)) {
            return Quoted(claim) + " is kept only on a founder: on an animal with parents the chances come from "
                                   "its parents (only a proven \"het\" can be kept)";
        }
    }
    for (const int gene : animal.Homozygous) {
        if (gene < 0 || gene >= genes) {
            return "a homozygous claim names no gene (" + std::to_string(gene) + ")";
        }
    }
    // What the looks and claims say together must be a genotype of each locus.
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    // The prior itself is thrown away; the call is made for the TLocusClaimError it throws when
    // the claims at a locus contradict each other, and that error's text becomes the answer.
    for (const TLocusWords& locus : ClaimsOfRecord(animal.Looks, animal.Hets, animal.Homozygous)) {
        try {
            static_cast<void>(FounderPrior(catalogue, BuildLocusModel(catalogue, locus.Locus), locus.Claim));
        } catch (const TLocusClaimError& error) {
            return error.what();
        }
    }
    // Both ends are allowed, and an unset year passes as unknown.
    if (animal.Hatched && (*animal.Hatched < kEarliestHatchYear || *animal.Hatched > ThisYear())) {
        return "the hatch year " + std::to_string(*animal.Hatched) + " is not plausible (" +
               std::to_string(kEarliestHatchYear) + " to " + std::to_string(ThisYear()) + ")";
    }
    if (!IsUtf8(animal.Notes)) {
        return "the notes are not valid UTF-8";
    }
    if (animal.Dam.has_value() != animal.Sire.has_value()) {
        return animal.Dam ? "it has a dam but no sire: give both parents or none"
                          : "it has a sire but no dam: give both parents or none";
    }
    return std::nullopt;
}

std::optional<std::string> ClutchProblem(const TClutch& clutch)
{
    if (clutch.Laid && !IsDate(*clutch.Laid)) {
        return "the laid date " + Quoted(*clutch.Laid) + " is no date of the form YYYY-MM-DD";
    }
    // Comparing as text is right only because IsDate has just fixed the width and the leading
    // zeros: "2025-05-02" sorts before "2025-10-01" as the dates do. Today itself is allowed.
    if (clutch.Laid && *clutch.Laid > Today()) {
        return "the laid date " + *clutch.Laid + " is after today";
    }
    if (clutch.Eggs && *clutch.Eggs < 0) {
        return "the number of eggs cannot be negative (" + std::to_string(*clutch.Eggs) + ")";
    }
    for (std::size_t i = 0; i < clutch.Babies.size(); ++i) {
        const TBabyCount& babies = clutch.Babies[i];
        if (auto problem = LooksProblem(babies.Looks, "the babies' looks")) {
            return problem;
        }
        const std::string looks = LooksText(babies.Looks);
        if (babies.Count <= 0) {
            return "the count of " + Quoted(looks) + " babies must be above 0 (" + std::to_string(babies.Count) + ")";
        }
        // Each entry is compared with those before it, so the second of two equal looks is the one
        // refused; its count should have gone into the first.
        for (std::size_t j = 0; j < i; ++j) {
            if (clutch.Babies[j].Looks == babies.Looks) {
                return "the babies' look " + Quoted(looks) + " is listed twice";
            }
        }
    }
    // A record by itself knows of no kept animals, so only the counted babies are weighed here.
    return BabiesBeyondEggs(clutch, 0);
}

// An unknown number of eggs sets no limit. With 14 eggs, counts of 8 and 5 and 2 kept, the sum is
// 15 and the answer reads "15 babies (13 counted, 2 kept) came from 14 eggs"; with 1 kept the sum
// is 14 and passes. Negative numbers count as zero, so they cannot offset real babies.
std::optional<std::string> BabiesBeyondEggs(const TClutch& clutch, int kept)
{
    if (!clutch.Eggs) {
        return std::nullopt;
    }
    long counted = 0;
    for (const TBabyCount& babies : clutch.Babies) {
        counted += std::max(babies.Count, 0);
    }
    const long all = counted + std::max(kept, 0);
    if (all <= *clutch.Eggs) {
        return std::nullopt;
    }
    const std::string eggs = std::to_string(*clutch.Eggs) + (*clutch.Eggs == 1 ? " egg" : " eggs");
    if (kept == 0) {
        return std::to_string(counted) + " babies are counted from " + eggs;
    }
    return std::to_string(all) + " babies (" + std::to_string(counted) + " counted, " + std::to_string(kept) +
           " kept) came from " + eggs;
}

// Returns positions in the given list, not ids. Ids must be distinct, as parents are found through
// them; a repeated one throws before any order is sought.
std::vector<std::size_t> ParentsFirstOrder(const std::vector<TAnimal>& animals)
{
    TIdIndex indexOf;
    for (std::size_t i = 0; i < animals.size(); ++i) {
        if (!indexOf.Add(animals[i].Id)) {
            throw std::invalid_argument(AnimalAt(i, animals[i].Name) + ": its id " + std::to_string(animals[i].Id) +
                                        " is used twice");
        }
    }
    std::vector<TParentPositions> parents(animals.size());
    for (std::size_t i = 0; i < animals.size(); ++i) {
        // A parent not among them gets a position past the last.
        const auto position = [&](const std::optional<TAnimalId>& parent) {
            if (!parent) {
                return kNoParent;
            }
            return indexOf.Find(*parent).value_or(animals.size());
        };
        parents[i] = {position(animals[i].Dam), position(animals[i].Sire)};
    }
    TAncestry ancestry = ParentsFirst(parents);
    if (ancestry.MissingParent) {
        // The pair was filled with the dam first, so 0 stands for the dam.
        const auto [child, which] = *ancestry.MissingParent;
        throw std::invalid_argument(AnimalAt(child, animals[child].Name) + ": its " + (which == 0 ? "dam" : "sire") +
                                    " is not in the collection");
    }
    if (ancestry.OwnAncestor) {
        const std::size_t index = *ancestry.OwnAncestor;
        throw std::invalid_argument(AnimalAt(index, animals[index].Name) + " would be its own ancestor");
    }
    // The order is a member of a local, not a local itself, so without the move it would be
    // copied.
    return std::move(ancestry.Order);
}

std::string AnimalAt(std::size_t index, std::string_view name)
{
    return "animal " + std::to_string(index + 1) + " (" + QuotedName(name) + ")";
}

// Cuts between characters after kMaxNameLength of them and marks the cut with dots, so a huge name
// cannot flood a message. It also has to cope with names NameProblem refuses, so each step takes
// at least one byte. The cut comes before TerminalSafe, so the limit counts the name's own
// characters.
std::string QuotedName(std::string_view name)
{
    std::size_t end = 0;
    for (int characters = 0; end < name.size() && characters < kMaxNameLength; ++characters) {
        end += std::max<std::size_t>(Utf8CharLength(name, end), 1);
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal
    // plus a temporary string at -O3.
    std::string quoted = "\"";
    quoted += TerminalSafe(name.substr(0, end));
    quoted += end < name.size() ? "...\"" : "\"";
    return quoted;
}

// The length is tested first, so the fixed positions of dashes and digits exist. The digits then
// build three numbers, and the calendar has the last word: "2024-02-29" passes, while "2025-02-29"
// has the right shape but is no day.
bool IsDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            continue;
        }
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        const auto digit = static_cast<unsigned>(text[i] - '0');
        if (i < 4) {
            year = year * 10 + static_cast<int>(digit);
        } else if (i < 7) {
            month = month * 10 + digit;
        } else {
            day = day * 10 + digit;
        }
    }
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)).ok();
}

namespace {

std::chrono::year_month_day LocalToday()
{
    // The keeper's calendar day, not UTC's: a clutch laid this evening is
    // not "after today".
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        // Falls back to the UTC day when the local time cannot be had.
        return {std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    }
    // The C fields count years from 1900 and months from 0: 125 and 4 give May 2025.
    return {std::chrono::year(local.tm_year + 1900), std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
            std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

}  // namespace

int ThisYear()
{
    return static_cast<int>(LocalToday().year());
}

// Pads with zeros to the form IsDate accepts, which the text comparison in ClutchProblem relies
// on: the second of May 2025 is "2025-05-02".
std::string Today()
{
    const std::chrono::year_month_day today = LocalToday();
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return text.data();
}

}  // namespace clutchcast
