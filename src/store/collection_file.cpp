/*
 * Turns the text of a collection file into a TCollection and back. Reading goes in stages, each
 * resting on the one before: the text is parsed, format and version are checked, the animals are
 * read and their names mapped to ids, parents are linked through that map, loops are ruled out,
 * and the clutches are linked last through the same map. A TRecord wraps each object on the way,
 * so that a wrong type or an unknown member is refused under that record's label. Writing goes
 * from ids to names and puts parents ahead of their young.
 */
#include "store/collection_file.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/collection_rules.h"
#include "store/record_words.h"
#include "store/trait_text.h"

namespace clutchcast {

namespace {

using nlohmann::json;

// Our documents nest four deep (file, list, record, babies' list, baby);
// anything deeper is refused while parsing.
constexpr int kMaxDepth = 6;

struct TFileProblem {
    TStoreErrorKind Kind;
    std::string Message;
};

// Does not return, so callers may use a pointer or an optional right after the test that refuses
// its empty case. The default kind serves a fault in the content; callers pass another when the
// text is no collection or too new.
[[noreturn]] void Refuse(const std::string& message, TStoreErrorKind kind = TStoreErrorKind::Refused)
{
    throw TStoreError(kind, message);
}

std::string Member(std::string_view name)
{
    std::string text(1, '"');
    text += name;
    text += '"';
    return text;
}

// The members of one JSON object, read by name; a member nobody asked for
// is refused when the record is done.
class TRecord {
public:
    // The value is held by reference, so the parsed document must outlive the record. The object
    // test belongs here because the lookups by name and the walk in Done count on an object.
    TRecord(const json& value, std::string label) : value_(value), label_(std::move(label))
    {
        if (!value_.is_object()) {
            Refuse(label_ + ": not an object");
        }
    }
    void Relabel(std::string label) { label_ = std::move(label); }
    [[nodiscard]] const std::string& Label() const { return label_; }

    // Notes the name before looking it up, so an optional member counts as asked for whether or
    // not it is there; Done refuses what was never noted. An absent member gives a null pointer,
    // while a member holding JSON null comes back as a value.
    [[nodiscard]] const json* Find(std::string_view name)
    {
        asked_.emplace(name);
        const auto found = value_.find(std::string(name));
        return found == value_.end() ? nullptr : &*found;
    }
    [[nodiscard]] const json& Required(std::string_view name)
    {
        const json* value = Find(name);
        if (value == nullptr) {
            Refuse(label_ + ": " + Member(name) + " is missing");
        }
        return *value;
    }
    // The fallback stands in only for an absent member. A JSON null is refused as not being text,
    // and an empty string is returned as it is, so "status": "" does not become "active".
    [[nodiscard]] std::string Text(std::string_view name, bool required, std::string fallback = {})
    {
        const json* value = required ? &Required(name) : Find(name);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_string()) {
            Refuse(label_ + ": " + Member(name) + " must be text");
        }
        return value->get<std::string>();
    }
    [[nodiscard]] std::optional<std::string> OptionalText(std::string_view name)
    {
        const json* value = Find(name);
        if (value == nullptr || value->is_null()) {
            return std::nullopt;
        }
        if (!value->is_string()) {
            Refuse(label_ + ": " + Member(name) + " must be text or null");
        }
        return value->get<std::string>();
    }
    // With required set, the result always holds a value, since absence, null and a wrong type are
    // all refused; that is why callers dereference it without a test.
    [[nodiscard]] std::optional<int> OptionalInt(std::string_view name, bool required = false)
    {
        const json* value = required ? &Required(name) : Find(name);
        if (value == nullptr || (!required && value->is_null())) {
            return std::nullopt;
        }
        const std::string expected = required ? " must be a whole number" : " must be a whole number or null";
        // A number written as 5.0 is parsed as floating point and refused here, though its value
        // is whole.
        if (!value->is_number_integer()) {
            Refuse(label_ + ": " + Member(name) + expected);
        }
        // The parser keeps a number without a minus sign as unsigned, so each kind is compared in
        // its own 64-bit type before narrowing. With a 32-bit int, 3000000000 is above 2147483647
        // and refused; taken as signed, 18446744073709551615 would turn into -1 and pass.
        if (value->is_number_unsigned() ? value->get<std::uint64_t>() > std::numeric_limits<int>::max()
                                        : value->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                              value->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            Refuse(label_ + ": " + Member(name) + " is out of range");
        }
        return static_cast<int>(value->get<std::int64_t>());
    }
    [[nodiscard]] const json* List(std::string_view name)
    {
        const json* value = Find(name);
        if (value != nullptr && !value->is_array()) {
            Refuse(label_ + ": " + Member(name) + " must be a list");
        }
        return value;
    }
    // Refuses a member that was never asked for.
    void Done() const
    {
        // Done must come after the last read of the record, as each read adds to asked_; called
        // earlier, it would refuse members that are merely read later.
        for (const auto& [name, value] : value_.items()) {
            if (asked_.count(name) == 0) {
                Refuse(label_ + ": unknown member " + QuotedName(name));
            }
        }
    }

private:
    const json& value_;
    std::string label_;
    std::set<std::string, std::less<>> asked_;
};

// Parses, refusing a member named twice in one object (the parser would keep
// the last one silently) and nesting deeper than the format has.
json Parse(std::string_view text)
{
    // One set of names for each object now open, innermost last: a name may recur in a sibling or
    // nested object, but not within the same one.
    std::vector<std::set<std::string>> keys;
    bool duplicate = false;
    bool tooDeep = false;
    std::string duplicateName;
    const json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& parsed) {
        // Returning false drops the value but does not stop the parser, so the flag carries the
        // refusal past the parse. An object's start and end come with the same depth, so both
        // leave here and the stack of names stays paired.
        if (depth > kMaxDepth) {
            tooDeep = true;
            return false;
        }
        switch (event) {
        case json::parse_event_t::object_start:
            keys.emplace_back();
            break;
        case json::parse_event_t::object_end:
            if (!keys.empty()) {
                keys.pop_back();
            }
            break;
        case json::parse_event_t::key:
            if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && !duplicate) {
                duplicate = true;
                duplicateName = parsed.get<std::string>();
            }
            break;
        default:
            break;
        }
        return true;
    };
    json document;
    try {
        document = json::parse(text.begin(), text.end(), check);
    } catch (const json::parse_error& error) {
        // Text that nests too deep and then breaks off is reported for its nesting, which was met
        // first.
        if (tooDeep) {
            Refuse("the collection file nests deeper than a collection does", TStoreErrorKind::NotACollection);
        }
        Refuse("the collection file is not valid JSON (at byte " + std::to_string(error.byte) + ")",
               TStoreErrorKind::NotACollection);
    } catch (const json::out_of_range&) {
        // A number beyond a double ("1e999") is valid JSON the parser cannot hold.
        Refuse("the collection file holds a number too large to read", TStoreErrorKind::NotACollection);
    }
    if (tooDeep) {
        Refuse("the collection file nests deeper than a collection does", TStoreErrorKind::NotACollection);
    }
    if (duplicate) {
        Refuse("the collection file names the member " + QuotedName(duplicateName) + " twice in one place");
    }
    return document;
}

// A trait-word field, with the record named in front of the reader's message.
template <class TResult, class TReader>
TResult Words(TRecord& record, std::string_view name, TReader reader)
{
    const std::string words = record.Text(name, false);
    try {
        return reader(words, name);
    } catch (const TTraitTextError& error) {
        Refuse(record.Label() + ": " + error.what());
    }
}

std::string ClutchLabel(std::size_t index, const std::string& dam, const std::string& sire)
{
    return "clutch " + std::to_string(index + 1) + " (of " + QuotedName(dam) + " and " + QuotedName(sire) + ")";
}

}  // namespace

TCollection ReadCollectionFile(std::string_view text)
{
    const json document = Parse(text);
    // TRecord would refuse a non-object as well, but as a plain refusal; testing here gives the
    // kind NotACollection.
    if (!document.is_object()) {
        Refuse("the collection file is not a Clutchcast collection", TStoreErrorKind::NotACollection);
    }
    TRecord file(document, "the collection file");
    const json* format = file.Find("format");
    if (format == nullptr || *format != kCollectionFormat) {
        Refuse(R"(the collection file is not a Clutchcast collection (no "format": ")" +
                   std::string(kCollectionFormat) + "\")",
               TStoreErrorKind::NotACollection);
    }
    const int version = *file.OptionalInt("version", true);
    // Judged before Done looks for unknown members: a newer file may well have members not known
    // here, and it should be refused for its version, not for one of those.
    if (version > kCollectionFileVersion) {
        Refuse("the collection file is version " + std::to_string(version) + ", newer than this Clutchcast reads (" +
                   std::to_string(kCollectionFileVersion) + ")",
               TStoreErrorKind::NewerVersion);
    }
    if (version < 1) {
        Refuse("the collection file has an unknown version " + std::to_string(version));
    }
    // Both lists must be asked for before Done, or they would count as unknown. An absent list is
    // read as an empty one, so a file with only format and version gives an empty collection.
    const json* animals = file.List("animals");
    const json* clutches = file.List("clutches");
    file.Done();

    TCollection collection;
    std::unordered_map<std::string, TAnimalId> idOfName;
    struct TParentNames {
        std::string Dam;
        std::string Sire;
    };
    // Runs parallel to collection.Animals: entry i holds the parents' names of animal i. A record
    // may name a parent that stands later in the file, so the names wait here until every animal
    // has its id.
    std::vector<TParentNames> parents;
    const std::size_t animalCount = animals != nullptr ? animals->size() : 0;
    for (std::size_t index = 0; index < animalCount; ++index) {
        TRecord record((*animals)[index], "animal " + std::to_string(index + 1));
        TAnimal animal;
        animal.Id = static_cast<TAnimalId>(index + 1);
        animal.Name = record.Text("name", true);
        record.Relabel(AnimalAt(index, animal.Name));
        const std::string sex = record.Text("sex", true);
        const std::optional<TSex> sexValue = SexOfWord(sex);
        if (!sexValue) {
            Refuse(record.Label() + ": unknown sex " + QuotedName(sex) + " (female, male or unknown)");
        }
        animal.Sex = *sexValue;
        const std::string looks = record.Text("looks", false);
        const std::string hets = record.Text("hets", false);
        try {
            TRecordClaims claims = ReadRecordText(looks, hets);
            animal.Looks = std::move(claims.Looks);
            animal.Hets = std::move(claims.Hets);
            animal.Homozygous = std::move(claims.Homozygous);
        } catch (const TTraitTextError& error) {
            Refuse(record.Label() + ": " + error.what());
        }
        TParentNames names{record.Text("dam", false), record.Text("sire", false)};
        animal.Hatched = record.OptionalInt("hatched");
        const std::string status = record.Text("status", false, "active");
        const std::optional<TStatus> statusValue = StatusOfWord(status);
        if (!statusValue) {
            Refuse(record.Label() + ": unknown status " + QuotedName(status) + " (active, holdback, sold or deceased)");
        }
        animal.Status = *statusValue;
        animal.Notes = record.Text("notes", false);
        record.Done();
        // Only whether it has parents matters to the record's own rules;
        // who they are is settled once every name is known.
        if (!names.Dam.empty()) {
            // A placeholder that only says there is a dam: ids are given out from 1, so 0 belongs
            // to no animal, and the linking loop below replaces it or refuses the file.
            animal.Dam = 0;
        }
        if (!names.Sire.empty()) {
            animal.Sire = 0;
        }
        if (auto problem = AnimalProblem(animal)) {
            Refuse(record.Label() + ": " + *problem);
        }
        // Names are the only link between records in the file, so with two animals of one name a
        // parent could not be told apart.
        if (!idOfName.emplace(animal.Name, animal.Id).second) {
            Refuse(record.Label() + ": the name " + QuotedName(animal.Name) + " appears twice in the file");
        }
        parents.push_back(std::move(names));
        collection.Animals.push_back(std::move(animal));
    }
    for (std::size_t index = 0; index < collection.Animals.size(); ++index) {
        TAnimal& animal = collection.Animals[index];
        // The pointer to the field lets one body link both parents. An empty name leaves the field
        // unset, as for a founder.
        for (const auto& [name, parent, role] : {std::tuple{parents[index].Dam, &animal.Dam, "dam"},
                                                 std::tuple{parents[index].Sire, &animal.Sire, "sire"}}) {
            if (name.empty()) {
                continue;
            }
            const auto found = idOfName.find(name);
            if (found == idOfName.end()) {
                Refuse(AnimalAt(index, animal.Name) + ": its " + role + " " + QuotedName(name) + " is not in the file");
            }
            *parent = found->second;
        }
    }
    // A loop of parents cannot be true: refused here by the animal on it,
    // as writing the file again and the store both need parents first.
    try {
        (void)ParentsFirstOrder(collection.Animals);
    } catch (const std::invalid_argument& error) {
        // The ids are distinct and every named parent was found above, so a loop is the one
        // complaint left that can arrive here.
        Refuse(error.what());
    }

    const std::size_t clutchCount = clutches != nullptr ? clutches->size() : 0;
    for (std::size_t index = 0; index < clutchCount; ++index) {
        TRecord record((*clutches)[index], "clutch " + std::to_string(index + 1));
        TClutch clutch;
        // Unlike an animal, a clutch must have both parents. An empty name gets through Text but
        // is refused by the lookup, since NameProblem lets no animal have one.
        const std::string dam = record.Text("dam", true);
        const std::string sire = record.Text("sire", true);
        record.Relabel(ClutchLabel(index, dam, sire));
        for (const auto& [name, parent, role] :
             {std::tuple{dam, &clutch.Dam, "dam"}, std::tuple{sire, &clutch.Sire, "sire"}}) {
            const auto found = idOfName.find(name);
            if (found == idOfName.end()) {
                Refuse(record.Label() + ": its " + role + " " + QuotedName(name) + " is not in the file");
            }
            *parent = found->second;
        }
        clutch.Laid = record.OptionalText("laid");
        clutch.Eggs = record.OptionalInt("eggs");
        if (const json* babies = record.List("babies")) {
            for (std::size_t baby = 0; baby < babies->size(); ++baby) {
                TRecord entry((*babies)[baby], record.Label() + ": babies " + std::to_string(baby + 1));
                TBabyCount count;
                count.Looks = Words<TLooks>(entry, "looks", ReadLooksText);
                // Only the type and range are settled here; ClutchProblem refuses a count of zero
                // or below once all the babies are gathered, as it also weighs their sum against
                // the eggs.
                count.Count = *entry.OptionalInt("count", true);
                entry.Done();
                clutch.Babies.push_back(count);
            }
        }
        record.Done();
        if (auto problem = ClutchProblem(clutch)) {
            Refuse(record.Label() + ": " + *problem);
        }
        collection.Clutches.push_back(std::move(clutch));
    }
    return collection;
}

std::string WriteCollectionFile(const TCollection& collection)
{
    using ordered = nlohmann::ordered_json;
    // Ids are not written. The reader numbers the animals afresh in file order, so an animal's id
    // may differ after a round trip while its links by name hold.
    std::unordered_map<TAnimalId, std::string> nameOf;
    for (const TAnimal& animal : collection.Animals) {
        nameOf.emplace(animal.Id, animal.Name);
    }
    // For animals a missing parent has already made ParentsFirstOrder throw by the time this runs,
    // so the exception here serves the clutches. An unset parent becomes the empty text that the
    // reader takes for a founder.
    const auto name = [&nameOf](const std::optional<TAnimalId>& id) -> std::string {
        if (!id) {
            return {};
        }
        const auto found = nameOf.find(*id);
        if (found == nameOf.end()) {
            throw std::invalid_argument("no animal with id " + std::to_string(*id) + " in the collection");
        }
        return found->second;
    };
    const auto orNull = [](const auto& value) { return value ? ordered(*value) : ordered(nullptr); };

    ordered animals = ordered::array();
    // Besides the order, this call throws std::invalid_argument for a repeated id, a missing
    // parent or a loop before any animal is written.
    for (const std::size_t index : ParentsFirstOrder(collection.Animals)) {
        const TAnimal& animal = collection.Animals[index];
        // The ordered type keeps members in the order given here, where plain json would sort them
        // by name.
        animals.push_back(ordered{{"name", animal.Name},
                                  {"sex", SexWord(animal.Sex)},
                                  {"looks", LooksText(animal.Looks)},
                                  {"hets", HetsText(animal.Hets, animal.Homozygous)},
                                  {"dam", name(animal.Dam)},
                                  {"sire", name(animal.Sire)},
                                  {"hatched", orNull(animal.Hatched)},
                                  {"status", StatusWord(animal.Status)},
                                  {"notes", animal.Notes}});
    }
    ordered clutches = ordered::array();
    for (const TClutch& clutch : collection.Clutches) {
        ordered babies = ordered::array();
        for (const TBabyCount& count : clutch.Babies) {
            babies.push_back(ordered{{"looks", LooksText(count.Looks)}, {"count", count.Count}});
        }
        clutches.push_back(ordered{{"dam", name(clutch.Dam)},
                                   {"sire", name(clutch.Sire)},
                                   {"laid", orNull(clutch.Laid)},
                                   {"eggs", orNull(clutch.Eggs)},
                                   {"babies", std::move(babies)}});
    }
    const ordered document{{"format", kCollectionFormat},
                           {"version", kCollectionFileVersion},
                           {"animals", std::move(animals)},
                           {"clutches", std::move(clutches)}};
    // The library's dump throws on a string that is not valid UTF-8; names and notes that pass
    // AnimalProblem are valid.
    return document.dump(2) + "\n";
}

}  // namespace clutchcast
