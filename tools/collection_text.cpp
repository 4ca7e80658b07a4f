/*
 * Turns command-line text into checked values and turns records into text and JSON for the
 * collection commands. Bad input leaves as a thrown TCommandError, so callers get either a usable
 * value or no return at all. The suggested fixes are complete command lines, quoted so that a name
 * with spaces stays one argument. Nothing here prints: results go back to the caller as strings or
 * ordered JSON.
 */
#include "collection_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/family/id_index.h"
#include "engine/words/trait_words.h"
#include "store/collection_store.h"
#include "store/trait_text.h"

namespace clutchcast::cli {

namespace {

// A word as a shell reads it back: as it is when plain, else in single quotes.
std::string ShellWord(std::string_view word)
{
    // An empty word counts as not plain, since all_of is true on an empty range and the argument
    // would vanish from the command line; it becomes ''.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("_./:=@%+-").find(c) != std::string_view::npos;
    });
    if (plain) {
        return std::string(word);
    }
    std::string text = "'";
    for (const char c : word) {
        // A single quote cannot stand inside single quotes, so it closes them, adds an escaped
        // quote and reopens them: it's becomes 'it'\''s'.
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

}  // namespace

int ParseWhole(std::string_view text, std::string_view option, int least, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. Both
    // bounds are inclusive.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
        throw TCommandError{"bad " + std::string(option) + " " + Quoted(text) + ": a whole number from " +
                            std::to_string(least) + " to " + std::to_string(most)};
    }
    return value;
}

TAnimal FindAnimal(TCollectionStore& store, std::string_view name)
{
    std::optional<TAnimal> animal = store.FindAnimal(Trimmed(name));
    if (!animal) {
        throw TCommandError{"no animal named " + Quoted(name) + " in the collection"};
    }
    return *animal;
}

const TAnimal* ById(const TCollection& collection, std::optional<TAnimalId> id)
{
    if (!id) {
        return nullptr;
    }
    return FindAnimal(collection.Animals, *id);
}

std::vector<std::string> MustCarryFixes(const std::optional<std::filesystem::path>& file, const TCollection& collection,
                                        const TGeneAnswer& answer)
{
    std::vector<std::string> commands;
    for (const TRecordNote& note : answer.ClashRecords) {
        // A null founder covers both a note that is not a must-carry and one with no animal to
        // edit.
        const TAnimal* founder = note.MustCarry ? ById(collection, note.Animal) : nullptr;
        if (founder == nullptr) {
            continue;
        }
        // Works on a copy, so the fix is only proposed and the collection stays as it was. The
        // option's text lists the founder's existing claims together with the new one.
        std::vector<THetClaim> claims = founder->Hets;
        claims.push_back({answer.Gene, THetCertainty::Certain});
        std::sort(claims.begin(), claims.end(), [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
        std::string command = "clutchcast-cli ";
        if (file) {
            command += "--collection " + ShellWord(file->string()) + " ";
        }
        commands.push_back(command + "edit " + ShellWord(founder->Name) + " --hets " +
                           ShellWord(HetsText(claims, founder->Homozygous)));
    }
    return commands;
}

ordered_json ClutchJson(const TClutch& clutch, const std::string& dam, const std::string& sire)
{
    ordered_json babies = ordered_json::array();
    for (const TBabyCount& baby : clutch.Babies) {
        babies.push_back({{"looks", LooksText(baby.Looks)}, {"count", baby.Count}});
    }
    return {
        {"dam", dam}, {"sire", sire}, {"laid", NullOr(clutch.Laid)}, {"eggs", NullOr(clutch.Eggs)}, {"babies", babies}};
}

ordered_json AnswerJson(const TGeneAnswer& answer)
{
    // Beside the trait, one of probability, clash or unknown tells the kind of answer; claimed
    // appears only when true.
    ordered_json het = {{"trait", answer.Name}};
    switch (answer.Kind) {
    case TAnswerKind::Exact:
        het["probability"] = answer.Chance.Text();
        if (answer.Claimed) {
            het["claimed"] = true;
        }
        break;
    case TAnswerKind::Clash:
        het["clash"] = answer.Message;
        break;
    case TAnswerKind::TooTangled:
        het["unknown"] = answer.Message;
        break;
    }
    return het;
}

}  // namespace clutchcast::cli
