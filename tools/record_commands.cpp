// The commands on animal records: add, edit, remove, list and show.

#include "collection_commands.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "collection_text.h"
#include "engine/family/family_chances.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/words/family_texts.h"
#include "engine/words/trait_words.h"
#include "record_marks.h"
#include "store/animal_words.h"
#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/impossible_records.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast::cli {

namespace {

// Applies the animal options given to an animal: all of them for add, the
// ones given for edit.
void ApplyAnimalOptions(const TCommandLine& line, TCollectionStore& store, TAnimal& animal)
{
    // Each option that is absent leaves its field alone, which lets add and edit share the
    // function. Just the animal in memory changes: both callers write to the store after this
    // returns, so an error thrown midway leaves the stored record as it was.
    if (const auto sex = line.Value("--sex")) {
        const std::optional<TSex> parsed = SexOfWord(Trimmed(*sex));
        if (!parsed) {
            throw TCommandError{"unknown sex " + Quoted(*sex) + " (female, male or unknown)"};
        }
        animal.Sex = *parsed;
    }
    const auto looks = line.Value("--looks");
    const auto hets = line.Value("--hets");
    if (looks || hets) {
        // Read together, as what one says limits the other ("Motley" may be
        // "het Stripe"); the one not given stays as recorded.
        const std::string keptLooks = looks ? std::string() : LooksText(animal.Looks);
        // The side not given is turned back into text and read again with the new one. With --hets
        // alone, the recorded looks are read beside the new hets, so both are judged as one
        // record.
        const std::string keptHets = hets ? std::string() : HetsText(animal.Hets, animal.Homozygous);
        TRecordClaims claims = ReadWords(
            [&](std::string_view, std::string_view) {
                return ReadRecordText(looks ? *looks : keptLooks, hets ? *hets : keptHets, "--looks", "--hets");
            },
            {}, {});
        // All three fields are replaced together, as the text of --hets covers both Hets and
        // Homozygous. Replacing one alone could leave claims from two different readings side by
        // side.
        animal.Looks = std::move(claims.Looks);
        animal.Hets = std::move(claims.Hets);
        animal.Homozygous = std::move(claims.Homozygous);
    }
    // Compares presence, not content: one option without the other is refused here, and one empty
    // value beside a name is refused below.
    if (line.Has("--dam") != line.Has("--sire")) {
        throw TCommandError{"--dam and --sire go together: an animal has both parents in the collection or none"};
    }
    if (line.Has("--dam")) {
        // Both options are present at this point, so their values can be read without a check.
        const std::string_view dam = Trimmed(*line.Value("--dam"));
        const std::string_view sire = Trimmed(*line.Value("--sire"));
        if (dam.empty() != sire.empty()) {
            throw TCommandError{"--dam and --sire go together: give both names, or both empty for a founder"};
        }
        // Cleared first, so two empty values make the animal a founder. Otherwise the parents are
        // kept by Id and not by name, and a later rename does not break the link.
        animal.Dam.reset();
        animal.Sire.reset();
        if (!dam.empty()) {
            animal.Dam = FindAnimal(store, dam).Id;
            animal.Sire = FindAnimal(store, sire).Id;
        }
    }
    if (const auto hatched = line.Value("--hatched")) {
        // An empty value takes a recorded year away. Any other must be a whole number from
        // kEarliestHatchYear up to the current year.
        if (Trimmed(*hatched).empty()) {
            animal.Hatched.reset();
        } else {
            animal.Hatched = ParseWhole(Trimmed(*hatched), "--hatched", kEarliestHatchYear, ThisYear());
        }
    }
    if (const auto status = line.Value("--status")) {
        const std::optional<TStatus> parsed = StatusOfWord(Trimmed(*status));
        if (!parsed) {
            throw TCommandError{"unknown status " + Quoted(*status) + " (active, holdback, sold or deceased)"};
        }
        animal.Status = *parsed;
    }
    // Kept as given, without the trimming the other values get; an empty value clears the notes.
    if (const auto notes = line.Value("--notes")) {
        animal.Notes = std::string(*notes);
    }
}

// An exact answer becomes a plain string such as "2/3". Any other becomes an object with one
// member, "clash" or "unknown", that holds the message, so a reader can tell the cases apart by
// the JSON type.
ordered_json WhyChanceJson(const TGeneAnswer& answer)
{
    if (answer.Kind == TAnswerKind::Exact) {
        return answer.Chance.Text();
    }
    return {{answer.Kind == TAnswerKind::Clash ? "clash" : "unknown", answer.Message}};
}

}  // namespace

int Add(const TCollectionContext& context)
{
    TAnimal animal;
    animal.Name = std::string(Trimmed(context.line.words[0]));
    // ApplyAnimalOptions treats --sex as optional, so add must ask for it here. An animal whose
    // sex is not known has to be entered as "unknown" in so many words.
    if (!context.line.Has("--sex")) {
        throw TCommandError{"add needs --sex (female, male or unknown)"};
    }
    ApplyAnimalOptions(context.line, context.store, animal);
    // The result of AddAnimal is not needed, as the message names the animal; the cast says that
    // it is dropped on purpose.
    static_cast<void>(context.store.AddAnimal(animal));
    return Write(context.out, "added " + Quoted(animal.Name) + "\n");
}

// Keeps the record as it was found in seen and changes a copy. The store receives both, so seen
// must stay untouched until EditAnimal is called.
int Edit(const TCollectionContext& context)
{
    const TAnimal seen = FindAnimal(context.store, context.line.words[0]);
    TAnimal animal = seen;
    if (const auto name = context.line.Value("--name")) {
        animal.Name = std::string(Trimmed(*name));
    }
    ApplyAnimalOptions(context.line, context.store, animal);
    context.store.EditAnimal(animal, seen);
    // Reports the name after the change, so a rename shows the new one.
    return Write(context.out, "changed " + Quoted(animal.Name) + "\n");
}

int Remove(const TCollectionContext& context)
{
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    context.store.RemoveAnimal(animal);
    return Write(context.out, "removed " + Quoted(animal.Name) + "\n");
}

// Both forms come from the same rows, made from the collection, its impossible records and the
// chances worth showing. The text adds notes under the table, drawn from the same marks.
int List(const TCollectionContext& context)
{
    const TCollection collection = context.store.Load();
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    std::vector<THetChance> hetChances;
    // Only what the list shows is kept: most answers of a large collection are a sure "no".
    chances.ForEachHetChance([&hetChances](const THetChance& het) {
        if (MayCarry(het.Answer)) {
            hetChances.push_back(het);
        }
    });
    const std::vector<TAnimalRowWords> rows = AnimalRows(collection, marks, &hetChances, context.separator);
    if (context.line.Has("--json")) {
        ordered_json animals = ordered_json::array();
        for (std::size_t at = 0; at < rows.size(); ++at) {
            // Row and animal are matched by index, so AnimalRows must give one row per animal in
            // the collection's order. The animal supplies what the row's words do not hold as
            // data: claims, hatch year and notes.
            const TAnimal& animal = collection.Animals[at];
            const TAnimalRowWords& row = rows[at];
            // As the odds list them: what it may carry unseen, and apart what
            // it may hold twice.
            ordered_json hetList = ordered_json::array();
            ordered_json twiceList = ordered_json::array();
            // Hets is followed without a null check, which relies on AnimalRows setting it when it
            // is handed the chances, as it is above.
            for (const TGeneAnswer& answer : row.Hets->Answers) {
                (answer.Homozygous ? twiceList : hetList).push_back(AnswerJson(answer));
            }
            // "hets" holds what was reckoned from the family, "claims" what the keeper recorded,
            // so the two may differ for one animal.
            animals.push_back({{"name", row.Name},
                               {"sex", row.Sex},
                               {"looks", row.Looks},
                               {"hets", hetList},
                               {"claims", HetsText(animal.Hets, animal.Homozygous)},
                               {"dam", row.Dam},
                               {"sire", row.Sire},
                               {"hatched", NullOr(animal.Hatched)},
                               {"status", row.Status},
                               {"notes", animal.Notes}});
            // Both optional members go onto the entry just pushed, and so stand at its end; an
            // animal without them has no such member.
            if (!twiceList.empty()) {
                animals.back()["homozygous"] = twiceList;
            }
            if (!row.Impossible.empty()) {
                animals.back()["cannot_be_true"] = row.Impossible;
            }
        }
        return Write(context.out, JsonText({{"animals", animals}}));
    }
    std::vector<std::vector<std::string>> table = {{kAnimalHeadings.begin(), kAnimalHeadings.end()}};
    for (const TAnimalRowWords& row : rows) {
        std::vector<std::string> cells;
        cells.reserve(kAnimalHeadings.size());
        // The position in kAnimalHeadings is cast to the column, so TAnimalColumn must keep the
        // order of the headings.
        for (std::size_t column = 0; column < kAnimalHeadings.size(); ++column) {
            cells.push_back(AnimalCellText(static_cast<TAnimalColumn>(column), row));
        }
        // Marks the first cell under the same condition that gives the JSON its cannot_be_true
        // member.
        if (!row.Impossible.empty()) {
            cells.front() += kImpossibleMark;
        }
        table.push_back(std::move(cells));
    }
    return Write(context.out, Table(std::move(table)) + TerminalSafe(AnimalNotes(collection, marks), true));
}

namespace {

// The pointers are followed without a check, so none may be null. The names are copied and do not
// depend on the animals afterwards.
std::vector<std::string> Names(const std::vector<const TAnimal*>& animals)
{
    std::vector<std::string> names;
    names.reserve(animals.size());
    for (const TAnimal* animal : animals) {
        names.push_back(animal->Name);
    }
    return names;
}

// The words hold pointers to animals and clutches, so what they point to must outlive the call.
// The collection itself is needed just for the fixes of each gene.
ordered_json ShowJson(const TCollectionContext& context, const TCollection& collection, const TAnimalWords& words)
{
    const TAnimal& animal = *words.Animal;
    ordered_json clutchList = ordered_json::array();
    for (const TClutchWords& clutch : words.Clutches) {
        clutchList.push_back(ClutchJson(*clutch.Clutch, clutch.Dam->Name, clutch.Sire->Name));
    }
    ordered_json geneList = ordered_json::array();
    for (const TGeneWords& gene : words.Genes) {
        ordered_json moves = ordered_json::array();
        // Each move names a record and gives the chance as it would be without that record, which
        // shows how much the record weighs.
        for (const TWhyRecord& move : gene.Why.Moves) {
            moves.push_back({{"record", move.Record.Phrase}, {"without", move.Without.Text()}});
        }
        ordered_json item = {{"trait", gene.Trait}};
        // Set before the update below, so it follows "trait"; left out when false instead of
        // written as false.
        if (gene.Why.Now.Homozygous) {
            item["homozygous"] = true;
        }
        item.update(ordered_json{
            {"before", WhyChanceJson(gene.Why.Before)}, {"now", WhyChanceJson(gene.Why.Now)}, {"moved_by", moves}});
        // Fixes are asked for the present answer, not for the one before, and the member is left
        // out when there are none.
        if (const auto fixes = MustCarryFixes(context.line.file, collection, gene.Why.Now); !fixes.empty()) {
            item["fix"] = fixes;
        }
        geneList.push_back(item);
    }
    // A missing parent is an empty string here, while a missing hatch year goes through NullOr.
    return {{"name", animal.Name},
            {"sex", SexWord(animal.Sex)},
            {"looks", LooksText(animal.Looks)},
            {"claims", HetsText(animal.Hets, animal.Homozygous)},
            {"dam", words.Dam != nullptr ? words.Dam->Name : std::string()},
            {"sire", words.Sire != nullptr ? words.Sire->Name : std::string()},
            {"hatched", NullOr(animal.Hatched)},
            {"status", StatusWord(animal.Status)},
            {"notes", animal.Notes},
            {"mates", Names(words.Mates)},
            {"offspring", Names(words.Offspring)},
            {"clutches", clutchList},
            {"genes", geneList}};
}

}  // namespace

// Resolves the name through the store, then builds one card from the loaded collection by the
// animal's Id. JSON and text are both written from that card, and the text lists parents, mates,
// offspring, clutches, notes and genes in that order.
int Show(const TCollectionContext& context)
{
    const TCollection collection = context.store.Load();
    const TAnimal found = FindAnimal(context.store, context.line.words[0]);
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    const std::optional<TAnimalWords> card = AnimalCardWords(collection, &chances, found.Id, context.separator);
    // No card means that the loaded collection has no animal with the Id found above. This must be
    // caught before the card is used below.
    if (!card) {
        throw TCommandError{"no animal named " + Quoted(found.Name) + " in the collection"};
    }
    if (context.line.Has("--json")) {
        return Write(context.out, JsonText(ShowJson(context, collection, *card)));
    }

    // Puts ", " before each name but the first, so two animals read "A, B"; an empty list reads
    // "none".
    const auto joined = [](const std::vector<const TAnimal*>& animals) {
        std::string text;
        for (const TAnimal* animal : animals) {
            text += (text.empty() ? "" : ", ") + animal->Name;
        }
        return text.empty() ? std::string("none") : text;
    };
    const TAnimal& animal = *card->Animal;
    std::string text = animal.Name + ": " + card->Summary + "\n";
    // Only Dam is tested before Sire is followed too. This rests on the rule that an animal has
    // both parents or none, which ApplyAnimalOptions demands of the options.
    if (card->Dam != nullptr) {
        text += "Parents: " + card->Dam->Name + " \u00d7 " + card->Sire->Name + "\n";
    } else {
        text += "Parents: " + std::string(kFounderParents) + "\n";
    }
    text += "Mates: " + joined(card->Mates) + "\n";
    text += "Offspring: " + joined(card->Offspring) + "\n";
    for (const TClutchWords& clutch : card->Clutches) {
        text += "Clutch: " + clutch.Dam->Name + " \u00d7 " + clutch.Sire->Name;
        // The laid date is optional and brings its own comma. Details is joined on without a
        // separator, so it must bring one itself.
        if (clutch.Clutch->Laid) {
            text += ", " + *clutch.Clutch->Laid;
        }
        text += clutch.Details + "\n";
    }
    if (!animal.Notes.empty()) {
        // Each line of the notes under the first, indented, so that no
        // line of them reads as a line of the card.
        std::string notes = animal.Notes;
        // Seven spaces match the width of "Notes: ", so later lines start under the first. In
        // "a\nb" the break is at 1, the spaces go in at 2, and the search goes on from 2; the
        // inserted spaces hold no break, so the loop comes to an end.
        for (std::size_t at = notes.find('\n'); at != std::string::npos; at = notes.find('\n', at + 1)) {
            notes.insert(at + 1, "       ");
        }
        text += "Notes: " + notes + "\n";
    }
    for (const TGeneWords& gene : card->Genes) {
        text += gene.Head + gene.Now + "\n";
        for (const TWhyMoveWords& move : gene.Moves) {
            text += "  " + move.Line + "\n";
        }
        // The same fixes the JSON form gives under "fix", here one line each below the gene they
        // belong to.
        for (const std::string& fix : MustCarryFixes(context.line.file, collection, gene.Why.Now)) {
            text += "  to record it: " + fix + "\n";
        }
    }
    return WriteText(context.out, text);
}

}  // namespace clutchcast::cli
