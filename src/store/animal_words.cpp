/*
 * Builds the table rows and the card of an animal from a collection and, when given, the reckoned
 * chances. For rows, the answers are first grouped by animal into joined strings, and each row
 * then takes its own group. For a card, a pass over the animals and one over the clutches gather
 * the family before the genes are worded. Links are resolved through an id index made afresh in
 * each call. The card points into the collection, which must therefore outlive it.
 */
#include "store/animal_words.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/family/id_index.h"
#include "engine/words/family_texts.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast {

namespace {

std::unordered_map<TAnimalId, THetListWords> HetLists(const std::vector<THetChance>& hetChances,
                                                      std::string_view decimalSeparator)
{
    std::unordered_map<TAnimalId, THetListWords> lists;
    for (const THetChance& het : hetChances) {
        if (!MayCarry(het.Answer)) {
            continue;
        }
        // Reached only past the filter above, so an animal with nothing to show gets no entry at
        // all.
        THetListWords& list = lists[het.Animal];
        // Read before the push below, which would make the list look non-empty and put a separator
        // at its start.
        const bool first = list.Answers.empty();
        list.Answers.push_back(het.Answer);
        list.Text += (first ? "" : ", ") + HetAnswerText(het.Answer, decimalSeparator);
        list.ShortText += (first ? "" : ", ") + HetAnswerShortText(het.Answer, decimalSeparator);
        list.Lines += (first ? "" : "\n") + HetAnswerText(het.Answer, decimalSeparator);
        if (het.Answer.Kind == TAnswerKind::Exact) {
            // A clash or a tangle has no chance to compare, so an animal with nothing else keeps
            // 0.
            list.Likeliest = std::max(list.Likeliest, het.Answer.Chance.ToDouble());
        }
    }
    return lists;
}

std::string Summary(const TAnimal& animal)
{
    std::string text = std::string(SexWord(animal.Sex)) + ", " + LooksText(animal.Looks);
    if (!animal.Hets.empty()) {
        text += ", " + ClaimsText(animal);
    }
    text += ", " + std::string(StatusWord(animal.Status));
    if (animal.Hatched) {
        text += ", hatched " + std::to_string(*animal.Hatched);
    }
    return text;
}

std::string ClutchDetails(const TClutch& clutch)
{
    std::string text;
    // Tests whether a count is recorded, not its value: a recorded 0 still reads ", 0 eggs".
    if (clutch.Eggs) {
        text += ", " + std::to_string(*clutch.Eggs) + " eggs";
    }
    if (!clutch.Babies.empty()) {
        text += ", counted " + BabiesText(clutch.Babies);
    }
    return text;
}

TGeneWords GeneWords(const TAnimalIndex& animals, TWhy why, std::string_view decimalSeparator)
{
    TGeneWords gene;
    gene.Trait = why.Now.Name;
    // Names the gene by the present answer but takes the chance from the earlier one; the text
    // ends in "now " so that Now can follow directly.
    gene.Head = (why.Now.Homozygous ? "homozygous " : "het ") + gene.Trait + ": " +
                WhyChanceText(why.Before, decimalSeparator) + " from its claims or parents alone, now ";
    gene.Now = WhyChanceText(why.Now, decimalSeparator);
    for (const TWhyRecord& move : why.Moves) {
        gene.Moves.push_back({move.Record.Phrase + " (without it " + ChanceText(move.Without, decimalSeparator) + ")"});
    }
    for (const TRecordNote& note : why.Now.ClashRecords) {
        // A note that proves nothing, or whose animal is not in the collection, yields null and is
        // passed over.
        if (const TAnimal* founder = note.MustCarry ? animals.Of(note.Animal) : nullptr) {
            gene.MustCarry.push_back(founder);
        }
    }
    // Moved last, because every step above still reads it.
    gene.Why = std::move(why);
    return gene;
}

}  // namespace

std::vector<TAnimalRowWords> AnimalRows(const TCollection& collection, const TImpossibleRecords& marks,
                                        const std::vector<THetChance>* hetChances, std::string_view decimalSeparator)
{
    const TAnimalIndex animals(collection);
    std::unordered_map<TAnimalId, THetListWords> hets;
    if (hetChances != nullptr) {
        hets = HetLists(*hetChances, decimalSeparator);
    }
    std::vector<TAnimalRowWords> rows;
    rows.reserve(collection.Animals.size());
    for (const TAnimal& animal : collection.Animals) {
        TAnimalRowWords row;
        row.Id = animal.Id;
        row.Name = animal.Name;
        row.Sex = SexWord(animal.Sex);
        row.Looks = LooksText(animal.Looks);
        if (hetChances != nullptr) {
            const auto found = hets.find(animal.Id);
            // An empty list means reckoned with nothing to show, while no list means not reckoned.
            // The words are moved out of the map, which relies on each id occurring once in the
            // collection.
            row.Hets = found == hets.end() ? THetListWords{} : std::move(found->second);
        }
        row.Hatched = animal.Hatched ? std::to_string(*animal.Hatched) : std::string();
        row.Status = StatusWord(animal.Status);
        row.Dam = animals.NameOf(animal.Dam);
        row.Sire = animals.NameOf(animal.Sire);
        row.Impossible = marks.OfAnimal(animal.Id);
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::string& AnimalCellText(TAnimalColumn column, const TAnimalRowWords& row)
{
    // Static because the function returns a reference, and a local string would be gone by then.
    // The other results belong to the row and last only as long as it does.
    static const std::string kNone;
    switch (column) {
    case TAnimalColumn::Name:
        return row.Name;
    case TAnimalColumn::Sex:
        return row.Sex;
    case TAnimalColumn::Looks:
        return row.Looks;
    case TAnimalColumn::Hets:
        return row.Hets ? row.Hets->Text : kNone;
    case TAnimalColumn::Hatched:
        return row.Hatched;
    case TAnimalColumn::Status:
        return row.Status;
    case TAnimalColumn::Dam:
        return row.Dam;
    case TAnimalColumn::Sire:
        return row.Sire;
    }
    return kNone;
}

std::optional<TAnimalWords> AnimalCardWords(const TCollection& collection, const TFamilyChances* chances, TAnimalId id,
                                            std::string_view decimalSeparator)
{
    const TAnimalIndex animals(collection);
    const TAnimal* animal = animals.Of(id);
    if (animal == nullptr) {
        return std::nullopt;
    }
    TAnimalWords words;
    words.Animal = animal;
    words.Summary = Summary(*animal);
    // With just one parent recorded, neither is set.
    if (animal->Dam && animal->Sire) {
        words.Dam = animals.Of(animal->Dam);
        words.Sire = animals.Of(animal->Sire);
    }
    const auto addMate = [&](TAnimalId dam, TAnimalId sire) {
        // Picks the parent that is not this animal. The search below drops repeats while keeping
        // first-seen order, so a mate with three offspring is listed once.
        const TAnimal* mate = animals.Of(dam == id ? sire : dam);
        if (mate != nullptr && std::find(words.Mates.begin(), words.Mates.end(), mate) == words.Mates.end()) {
            words.Mates.push_back(mate);
        }
    };
    for (const TAnimal& other : collection.Animals) {
        if (other.Dam == id || other.Sire == id) {
            words.Offspring.push_back(&other);
            // 0 stands for a parent not recorded; the lookup then adds no mate unless some animal
            // has that id.
            addMate(other.Dam.value_or(0), other.Sire.value_or(0));
        }
    }
    // Runs after the offspring, so mates known only from a clutch come later in the list.
    for (const TClutch& clutch : collection.Clutches) {
        if (clutch.Dam == id || clutch.Sire == id) {
            words.Clutches.push_back({&clutch, animals.Of(clutch.Dam), animals.Of(clutch.Sire), ClutchDetails(clutch)});
            addMate(clutch.Dam, clutch.Sire);
        }
    }
    if (chances != nullptr) {
        for (int gene = 0; gene < chances->GeneCount(); ++gene) {
            // A gene it shows: whether it holds it twice, where that looks alike.
            const bool shows = chances->ShowsGene(id, gene);
            // Skipped when the gene shows and a double copy would look different, as the looks
            // then leave nothing to ask.
            if (shows && !chances->LocusOf(gene).HomozygoteAlike(chances->Genetics().AlleleOfGene(gene).Allele)) {
                continue;
            }
            // The last argument turns the question from carrying the gene to holding it twice, for
            // an animal that already shows it.
            TWhy why = chances->Why(id, gene, shows);
            // Tested before the move below, which hands the reasons over to the gene's words.
            if (GeneInPlay(why)) {
                words.Genes.push_back(GeneWords(animals, std::move(why), decimalSeparator));
            }
        }
    }
    return words;
}

}  // namespace clutchcast
