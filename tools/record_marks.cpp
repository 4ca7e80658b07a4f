/*
 * Turns the marks into a note block: records are visited in collection order, their reasons looked
 * up by id, and the lines gathered before a shared heading is put in front.
 */
#include "record_marks.h"

#include "store/collection_rules.h"

namespace clutchcast::cli {

namespace {

constexpr std::string_view kHeading = "\n! cannot be true (kept as recorded; correct it to clear the mark):\n";

}  // namespace

std::string AnimalNotes(const TCollection& collection, const TImpossibleRecords& marks)
{
    std::string text;
    for (const TAnimal& animal : collection.Animals) {
        // An empty reasons string stands for an unmarked animal, which gets no line.
        if (const std::string reasons = marks.OfAnimal(animal.Id); !reasons.empty()) {
            text += "  " + QuotedName(animal.Name) + ": " + reasons + "\n";
        }
    }
    return text.empty() ? text : std::string(kHeading) + text;
}

std::string ClutchNotes(const TCollection& collection, const TImpossibleRecords& marks)
{
    std::string text;
    for (const TClutch& clutch : collection.Clutches) {
        if (const std::string reasons = marks.OfClutch(clutch.Id); !reasons.empty()) {
            text += "  " + ClutchName(clutch, collection) + ": " + reasons + "\n";
        }
    }
    // Testing the gathered lines first keeps the heading from standing alone.
    return text.empty() ? text : std::string(kHeading) + text;
}

}  // namespace clutchcast::cli
