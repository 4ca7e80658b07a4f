// The commands on clutches: clutch records one, clutches lists them.

#include "collection_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "collection_text.h"
#include "engine/family/id_index.h"
#include "engine/words/trait_words.h"
#include "record_marks.h"
#include "store/collection_store.h"
#include "store/impossible_records.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast::cli {

namespace {

// "8 normal; 2 Amel, Hypo": a count and a look per item.
std::vector<TBabyCount> ReadBabies(std::string_view text)
{
    std::vector<TBabyCount> babies;
    std::size_t start = 0;
    // The bound is inclusive so that a text ending in ";" gives one last empty item, which is
    // skipped. The min keeps end at the size when no ";" is left, so start becomes size + 1 and
    // the loop ends. For the 22 characters of "8 normal; 2 Amel, Hypo" start goes 0, 9, 23.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string_view item = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (item.empty()) {
            continue;
        }
        const std::size_t space = item.find_first_of(" \t");
        const std::string_view count = item.substr(0, space);
        // A lone "8" has no blank and so no look, and "-3 normal" has a count that is not digits;
        // both are refused as items before the number is parsed.
        if (space == std::string_view::npos || count.find_first_not_of("0123456789") != std::string_view::npos) {
            throw TCommandError{"bad item in --babies: " + Quoted(item) +
                                R"(: write a count and a look, e.g. "8 normal; 2 Amel, Hypo")"};
        }
        TBabyCount baby;
        baby.Count = ParseWhole(count, "baby count", 1, 1000);
        baby.Looks = ReadWords(ReadLooksText, Trimmed(item.substr(space)), "--babies");
        // A look written twice becomes one entry: "3 Amel; 2 Amel" gives a single Amel of 5, in
        // the place of the first.
        const auto same = std::find_if(babies.begin(), babies.end(),
                                       [&baby](const TBabyCount& other) { return other.Looks == baby.Looks; });
        if (same != babies.end()) {
            same->Count += baby.Count;
        } else {
            babies.push_back(baby);
        }
    }
    return babies;
}

}  // namespace

// Gathers the whole clutch before the one store call, so an option that is refused leaves nothing
// recorded. An option left out keeps its field unset: no --eggs differs from --eggs 0, which
// Clutches prints as 0 rather than a blank.
int RecordClutch(const TCollectionContext& context)
{
    TClutch clutch;
    clutch.Dam = FindAnimal(context.store, context.line.words[0]).Id;
    clutch.Sire = FindAnimal(context.store, context.line.words[1]).Id;
    if (const auto laid = context.line.Value("--laid")) {
        clutch.Laid = std::string(Trimmed(*laid));
    }
    if (const auto eggs = context.line.Value("--eggs")) {
        clutch.Eggs = ParseWhole(Trimmed(*eggs), "--eggs", 0, 1000);
    }
    if (const auto babies = context.line.Value("--babies")) {
        clutch.Babies = ReadBabies(*babies);
    }
    static_cast<void>(context.store.RecordClutch(clutch));
    return Write(context.out, "recorded the clutch " + Printable(context.line.words[0]) + " \u00d7 " +
                                  Printable(context.line.words[1]) + "\n");
}

int Clutches(const TCollectionContext& context)
{
    // Names and marks are taken from this one load, so the rows, marks and notes below describe
    // the same records.
    const TCollection collection = context.store.Load();
    const TAnimalIndex names(collection);
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    if (context.line.Has("--json")) {
        ordered_json clutches = ordered_json::array();
        for (const TClutch& clutch : collection.Clutches) {
            clutches.push_back(ClutchJson(clutch, names.NameOf(clutch.Dam), names.NameOf(clutch.Sire)));
            // The key is added just when there are reasons, so a reader of the JSON must expect it
            // to be absent.
            if (const std::string reasons = marks.OfClutch(clutch.Id); !reasons.empty()) {
                clutches.back()["cannot_be_true"] = reasons;
            }
        }
        return Write(context.out, JsonText({{"clutches", clutches}}));
    }
    std::vector<std::vector<std::string>> rows = {{"Dam", "Sire", "Laid", "Eggs", "Counted babies"}};
    for (const TClutch& clutch : collection.Clutches) {
        rows.push_back({names.NameOf(clutch.Dam), names.NameOf(clutch.Sire), clutch.Laid.value_or(""),
                        clutch.Eggs ? std::to_string(*clutch.Eggs) : "", BabiesText(clutch.Babies)});
        if (!marks.OfClutch(clutch.Id).empty()) {
            rows.back().back() += kImpossibleMark;
        }
    }
    return Write(context.out, Table(std::move(rows)) + TerminalSafe(ClutchNotes(collection, marks), true));
}

}  // namespace clutchcast::cli
