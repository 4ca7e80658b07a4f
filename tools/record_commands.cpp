// The commands on animal records: add, edit, remove, list and show.

#include "collection_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "collection_text.h"
#include "engine/family/family_chances.h"
#include "engine/words/family_texts.h"
#include "engine/words/trait_words.h"
#include "record_marks.h"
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
    if (const auto sex = line.Value("--sex")) {
        const std::optional<TSex> parsed = SexOfWord(Trimmed(*sex));
        if (!parsed) {
            throw TCommandError{"unknown sex " + Quoted(*sex) + " (female, male or unknown)"};
        }
        animal.Sex = *parsed;
    }
    if (const auto looks = line.Value("--looks")) {
        animal.Looks = ReadWords(ReadLooksText, *looks, "--looks");
    }
    if (const auto hets = line.Value("--hets")) {
        animal.Hets = ReadWords(ReadHetsText, *hets, "--hets");
    }
    if (line.Has("--dam") != line.Has("--sire")) {
        throw TCommandError{"--dam and --sire go together: an animal has both parents in the collection or none"};
    }
    if (line.Has("--dam")) {
        const std::string_view dam = Trimmed(*line.Value("--dam"));
        const std::string_view sire = Trimmed(*line.Value("--sire"));
        if (dam.empty() != sire.empty()) {
            throw TCommandError{"--dam and --sire go together: give both names, or both empty for a founder"};
        }
        animal.Dam.reset();
        animal.Sire.reset();
        if (!dam.empty()) {
            animal.Dam = FindAnimal(store, dam).Id;
            animal.Sire = FindAnimal(store, sire).Id;
        }
    }
    if (const auto hatched = line.Value("--hatched")) {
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
    if (const auto notes = line.Value("--notes")) {
        animal.Notes = std::string(*notes);
    }
}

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
    if (!context.line.Has("--sex")) {
        throw TCommandError{"add needs --sex (female, male or unknown)"};
    }
    ApplyAnimalOptions(context.line, context.store, animal);
    static_cast<void>(context.store.AddAnimal(animal));
    return Write(context.out, "added " + Quoted(animal.Name) + "\n");
}

int Edit(const TCollectionContext& context)
{
    const TAnimal seen = FindAnimal(context.store, context.line.words[0]);
    TAnimal animal = seen;
    if (const auto name = context.line.Value("--name")) {
        animal.Name = std::string(Trimmed(*name));
    }
    ApplyAnimalOptions(context.line, context.store, animal);
    context.store.EditAnimal(animal, seen);
    return Write(context.out, "changed " + Quoted(animal.Name) + "\n");
}

int Remove(const TCollectionContext& context)
{
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    context.store.RemoveAnimal(animal);
    return Write(context.out, "removed " + Quoted(animal.Name) + "\n");
}

int List(const TCollectionContext& context)
{
    const TCollection collection = context.store.Load();
    const TNameIndex names(collection);
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    const TFamilyChances chances(collection);
    const std::map<TAnimalId, std::vector<TGeneAnswer>> hets = PossibleHets(chances);
    const auto hetsOf = [&hets](TAnimalId id) {
        const auto found = hets.find(id);
        return found == hets.end() ? std::vector<TGeneAnswer>{} : found->second;
    };
    if (context.line.Has("--json")) {
        ordered_json animals = ordered_json::array();
        for (const TAnimal& animal : collection.Animals) {
            ordered_json hetList = ordered_json::array();
            for (const TGeneAnswer& answer : hetsOf(animal.Id)) {
                hetList.push_back(AnswerJson(answer));
            }
            animals.push_back({{"name", animal.Name},
                               {"sex", SexWord(animal.Sex)},
                               {"looks", LooksText(animal.Looks)},
                               {"hets", hetList},
                               {"claims", HetsText(animal.Hets)},
                               {"dam", names.Of(animal.Dam)},
                               {"sire", names.Of(animal.Sire)},
                               {"hatched", NullOr(animal.Hatched)},
                               {"status", StatusWord(animal.Status)},
                               {"notes", animal.Notes}});
            if (const std::string reasons = marks.OfAnimal(animal.Id); !reasons.empty()) {
                animals.back()["cannot_be_true"] = reasons;
            }
        }
        return Write(context.out, JsonText({{"animals", animals}}));
    }
    std::vector<std::vector<std::string>> rows = {
        {"Name", "Sex", "Looks", "Possible hets", "Hatched", "Status", "Dam", "Sire"}};
    for (const TAnimal& animal : collection.Animals) {
        std::string hetText;
        for (const TGeneAnswer& answer : hetsOf(animal.Id)) {
            hetText += (hetText.empty() ? "" : ", ") + HetAnswerText(answer, context.separator);
        }
        const std::string mark(marks.OfAnimal(animal.Id).empty() ? "" : kImpossibleMark);
        rows.push_back({animal.Name + mark, std::string(SexWord(animal.Sex)), LooksText(animal.Looks), hetText,
                        animal.Hatched ? std::to_string(*animal.Hatched) : "", std::string(StatusWord(animal.Status)),
                        names.Of(animal.Dam), names.Of(animal.Sire)});
    }
    return Write(context.out, Table(std::move(rows)) + TerminalSafe(AnimalNotes(collection, marks), true));
}

int Show(const TCollectionContext& context)
{
    const TCollection collection = context.store.Load();
    const TAnimal animal = FindAnimal(context.store, context.line.words[0]);
    const TFamilyChances chances(collection);

    std::vector<std::string> offspring;
    std::vector<std::string> mates;
    const auto addMate = [&](TAnimalId dam, TAnimalId sire) {
        const std::string mate = NameOf(collection, dam == animal.Id ? sire : dam);
        if (std::find(mates.begin(), mates.end(), mate) == mates.end()) {
            mates.push_back(mate);
        }
    };
    for (const TAnimal& other : collection.Animals) {
        if (other.Dam == animal.Id || other.Sire == animal.Id) {
            offspring.push_back(other.Name);
            addMate(*other.Dam, *other.Sire);
        }
    }
    std::vector<const TClutch*> clutches;
    for (const TClutch& clutch : collection.Clutches) {
        if (clutch.Dam == animal.Id || clutch.Sire == animal.Id) {
            clutches.push_back(&clutch);
            addMate(clutch.Dam, clutch.Sire);
        }
    }
    std::vector<TWhy> genes;
    for (int gene = 0; gene < kGeneCount; ++gene) {
        if (!animal.Looks.Contains(static_cast<unsigned>(gene))) {
            TWhy why = chances.Why(animal.Id, gene);
            if (GeneInPlay(why)) {
                genes.push_back(std::move(why));
            }
        }
    }

    if (context.line.Has("--json")) {
        ordered_json clutchList = ordered_json::array();
        for (const TClutch* clutch : clutches) {
            ordered_json babies = ordered_json::array();
            for (const TBabyCount& baby : clutch->Babies) {
                babies.push_back({{"looks", LooksText(baby.Looks)}, {"count", baby.Count}});
            }
            clutchList.push_back({{"dam", NameOf(collection, clutch->Dam)},
                                  {"sire", NameOf(collection, clutch->Sire)},
                                  {"laid", NullOr(clutch->Laid)},
                                  {"eggs", NullOr(clutch->Eggs)},
                                  {"babies", babies}});
        }
        ordered_json geneList = ordered_json::array();
        for (const TWhy& why : genes) {
            ordered_json moves = ordered_json::array();
            for (const TWhyRecord& move : why.Moves) {
                moves.push_back({{"record", move.Record.Phrase}, {"without", move.Without.Text()}});
            }
            ordered_json gene = {{"trait", TraitName.at(static_cast<std::size_t>(why.Now.Gene))},
                                 {"before", WhyChanceJson(why.Before)},
                                 {"now", WhyChanceJson(why.Now)},
                                 {"moved_by", moves}};
            if (const auto fixes = MustCarryFixes(context.line.file, collection, why.Now); !fixes.empty()) {
                gene["fix"] = fixes;
            }
            geneList.push_back(gene);
        }
        const ordered_json document = {{"name", animal.Name},
                                       {"sex", SexWord(animal.Sex)},
                                       {"looks", LooksText(animal.Looks)},
                                       {"claims", HetsText(animal.Hets)},
                                       {"dam", NameOf(collection, animal.Dam)},
                                       {"sire", NameOf(collection, animal.Sire)},
                                       {"hatched", NullOr(animal.Hatched)},
                                       {"status", StatusWord(animal.Status)},
                                       {"notes", animal.Notes},
                                       {"mates", mates},
                                       {"offspring", offspring},
                                       {"clutches", clutchList},
                                       {"genes", geneList}};
        return Write(context.out, JsonText(document));
    }

    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) {
            text += (text.empty() ? "" : ", ") + name;
        }
        return text.empty() ? std::string("none") : text;
    };
    std::string text = animal.Name + ": " + std::string(SexWord(animal.Sex)) + ", " + LooksText(animal.Looks);
    if (!animal.Hets.empty()) {
        text += ", " + ClaimsText(animal);
    }
    text += ", " + std::string(StatusWord(animal.Status));
    if (animal.Hatched) {
        text += ", hatched " + std::to_string(*animal.Hatched);
    }
    text += "\n";
    if (animal.Dam) {
        text += "Parents: " + NameOf(collection, animal.Dam) + " \u00d7 " + NameOf(collection, animal.Sire) + "\n";
    } else {
        text += "Parents: none recorded (a founder)\n";
    }
    text += "Mates: " + joined(mates) + "\n";
    text += "Offspring: " + joined(offspring) + "\n";
    for (const TClutch* clutch : clutches) {
        text += "Clutch: " + ClutchTitle(collection, *clutch);
        if (clutch->Eggs) {
            text += ", " + std::to_string(*clutch->Eggs) + " eggs";
        }
        if (!clutch->Babies.empty()) {
            text += ", counted " + BabiesText(clutch->Babies);
        }
        text += "\n";
    }
    if (!animal.Notes.empty()) {
        // Each line of the notes under the first, indented, so that no
        // line of them reads as a line of the card.
        std::string notes = animal.Notes;
        for (std::size_t at = notes.find('\n'); at != std::string::npos; at = notes.find('\n', at + 1)) {
            notes.insert(at + 1, "       ");
        }
        text += "Notes: " + notes + "\n";
    }
    for (const TWhy& why : genes) {
        text += "het " + std::string(TraitName.at(static_cast<std::size_t>(why.Now.Gene))) + ": " +
                WhyChanceText(why.Before, context.separator) + " from its claims or parents alone, now " +
                WhyChanceText(why.Now, context.separator) + "\n";
        for (const TWhyRecord& move : why.Moves) {
            text += "  " + move.Record.Phrase + " (without it " + ChanceText(move.Without, context.separator) + ")\n";
        }
        for (const std::string& fix : MustCarryFixes(context.line.file, collection, why.Now)) {
            text += "  to record it: " + fix + "\n";
        }
    }
    return WriteText(context.out, text);
}

}  // namespace clutchcast::cli
