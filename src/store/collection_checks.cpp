/*
 * Checks an animal or a clutch against the records already in the database and words the refusals.
 * The functions that look for a problem return the reason, or nothing, and leave throwing to their
 * caller; Refuse and NotFound throw TStoreError. RefuseImpossible and RefuseImpossibleImport run
 * after a command's writes: they read the collection again and compare its marks with those the
 * caller took before writing. A refusal there comes too late to prevent the writes, so the
 * surrounding transaction has to undo them.
 */
#include "store/collection_checks.h"

#include <utility>
#include <vector>

#include "engine/family/ancestry.h"
#include "engine/family/id_index.h"
#include "store/collection_rules.h"
#include "store/record_reads.h"
#include "store/record_words.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"

namespace clutchcast {

using sqlite::TDatabase;
using sqlite::TStatement;

namespace {

struct TNameAndSex {
    std::string Name;
    TSex Sex = TSex::Unknown;
};

// Gives nothing when the id is not stored. A stored sex word that SexOfWord does not know reads as
// Unknown, which ParentProblem then refuses for either role.
std::optional<TNameAndSex> NameAndSex(TDatabase& db, TAnimalId id)
{
    TStatement& row = db.Query("SELECT name, sex FROM animal WHERE id = ?1").Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    // The name is copied into found before Reset lets go of the row.
    TNameAndSex found{row.Text(0), SexOfWord(row.Text(1)).value_or(TSex::Unknown)};
    row.Reset();
    return found;
}

// A parent of unknown sex is refused too, since each role asks for a definite one.
std::optional<std::string> ParentProblem(TDatabase& db, TAnimalId parent, TRole role)
{
    const std::optional<TNameAndSex> found = NameAndSex(db, parent);
    if (!found) {
        return "its " + std::string(role.Word) + " (id " + std::to_string(parent) + ") is not in the collection";
    }
    if (found->Sex != role.Sex) {
        return "its " + std::string(role.Word) + " " + QuotedName(found->Name) + " is " +
               std::string(SexWord(found->Sex)) + ", not " + std::string(SexWord(role.Sex));
    }
    return std::nullopt;
}

// Whether the stored animal self would be its own ancestor with these
// parents, by the engine's one rule over every stored line of descent.
bool WouldBeOwnAncestor(TDatabase& db, TAnimalId self, std::optional<TAnimalId> dam, std::optional<TAnimalId> sire)
{
    std::vector<TAnimalId> ids;
    std::vector<std::pair<std::optional<TAnimalId>, std::optional<TAnimalId>>> links;
    TStatement& rows = db.Query("SELECT id, dam_id, sire_id FROM animal ORDER BY id");
    while (rows.Step()) {
        ids.push_back(rows.Int(0));
        links.emplace_back(rows.OptionalInt(1), rows.OptionalInt(2));
        // The proposed parents replace the stored ones, so the rule judges the links as they would
        // be after the write.
        if (ids.back() == self) {
            links.back() = {dam, sire};
        }
    }
    // Ids go in by row order, so that a position found here is also the place of that animal in
    // links and parents.
    TIdIndex positions;
    for (const TAnimalId id : ids) {
        positions.Add(id);
    }
    // A link to an animal that is not there leads nowhere, as a join would.
    const auto position = [&positions](std::optional<TAnimalId> parent) {
        return parent ? positions.Find(*parent).value_or(kNoParent) : kNoParent;
    };
    std::vector<TParentPositions> parents;
    parents.reserve(links.size());
    for (const auto& [linkedDam, linkedSire] : links) {
        parents.push_back({position(linkedDam), position(linkedSire)});
    }
    return ParentsFirst(parents).OwnAncestor.has_value();
}

}  // namespace

// The message is the command, a colon and the reason, so a reason should read well after a colon.
[[noreturn]] void Refuse(const std::string& command, const std::string& reason)
{
    throw TStoreError(TStoreErrorKind::Refused, command + ": " + reason);
}

// Has its own error kind, so a caller can tell an id that is not there from a broken rule.
[[noreturn]] void NotFound(std::string_view what, std::int64_t id)
{
    throw TStoreError(TStoreErrorKind::NotFound,
                      "no " + std::string(what) + " with id " + std::to_string(id) + " in the collection");
}

// `the dam of "Ember", "Fig" and of 2 clutches`; empty when it is the
// parent of nothing in that role.
std::string ParentOf(TDatabase& db, TAnimalId id, TRole role)
{
    const bool dam = role.Sex == TSex::Female;
    // A column name cannot be bound as a parameter, so the role picks between two whole
    // statements.
    TStatement& offspring = db.Query(dam ? "SELECT name FROM animal WHERE dam_id = ?1 ORDER BY id"
                                         : "SELECT name FROM animal WHERE sire_id = ?1 ORDER BY id");
    offspring.Bind(1, id);
    constexpr int kNamesShown = 3;
    std::string names;
    int count = 0;
    // Runs through all the rows although few are named, because the rest are counted: five
    // offspring give three names and " and 2 more animals".
    while (offspring.Step()) {
        if (count < kNamesShown) {
            names += (count == 0 ? "" : ", ") + QuotedName(offspring.Text(0));
        }
        ++count;
    }
    if (count > kNamesShown) {
        names += " and " + std::to_string(count - kNamesShown) + " more animals";
    }
    TStatement& clutches = db.Query(dam ? "SELECT count(*) FROM clutch WHERE dam_id = ?1"
                                        : "SELECT count(*) FROM clutch WHERE sire_id = ?1");
    // count(*) without grouping yields exactly one row, so there is a row to read without testing
    // Step.
    clutches.Bind(1, id).Step();
    const std::int64_t clutchCount = clutches.Int(0);
    clutches.Reset();
    if (count == 0 && clutchCount == 0) {
        return {};
    }
    std::string text = "the " + std::string(role.Word) + " of " + names;
    // Without offspring this gives "the dam of 2 clutches"; with one it gives `the dam of "Ember"
    // and of 2 clutches`.
    if (clutchCount > 0) {
        text +=
            (count == 0 ? "" : " and of ") + std::to_string(clutchCount) + (clutchCount == 1 ? " clutch" : " clutches");
    }
    return text;
}

std::string_view Pronoun(TSex sex)
{
    return sex == TSex::Female ? "she" : sex == TSex::Male ? "he" : "it";
}

// Every rule an animal must keep among the others; `self` is its id when it
// is already stored.
std::optional<std::string> AnimalInCollectionProblem(TDatabase& db, const TAnimal& animal,
                                                     std::optional<TAnimalId> self, TSex storedSex)
{
    // The record's own rules come first, as they need no query.
    if (auto problem = AnimalProblem(animal)) {
        return problem;
    }
    TStatement& named = db.Query("SELECT id FROM animal WHERE name = ?1").Bind(1, std::string_view(animal.Name));
    const std::optional<TAnimalId> holder = named.Step() ? std::optional(named.Int(0)) : std::nullopt;
    named.Reset();
    // A stored animal may keep its name, as the holder is then itself. For a new animal self is
    // empty, so any holder is a clash.
    if (holder && holder != self) {
        return "the name " + QuotedName(animal.Name) + " is already taken";
    }
    for (const auto& [parent, role] : {std::pair{animal.Dam, kDam}, std::pair{animal.Sire, kSire}}) {
        if (!parent) {
            continue;
        }
        // Being its own parent is also a loop of descent, but testing it here gives the plainer
        // message, before the parent's sex is looked at.
        if (self && *parent == *self) {
            return "it cannot be its own " + std::string(role.Word);
        }
        if (auto problem = ParentProblem(db, *parent, role)) {
            return problem;
        }
        // The dam alone first, so that a line closed by the dam is named
        // through her.
        if (self && WouldBeOwnAncestor(db, *self, animal.Dam, role.Sex == TSex::Female ? std::nullopt : animal.Sire)) {
            // ParentProblem has just found this parent, so there is a name to read.
            return "it would be its own ancestor through its " + std::string(role.Word) + " " +
                   QuotedName(NameAndSex(db, *parent)->Name);
        }
    }
    // A new animal is nobody's parent yet, so only a stored one is tested. The role that fits the
    // new sex is skipped: turning a dam into a male gives `she is the dam of "Ember", so she must
    // stay female`. The pronoun follows the stored sex, as the new one is what is being refused.
    if (self) {
        for (const TRole role : {kDam, kSire}) {
            const std::string parentOf = animal.Sex == role.Sex ? std::string{} : ParentOf(db, *self, role);
            if (!parentOf.empty()) {
                const std::string_view pronoun = Pronoun(storedSex);
                return std::string(pronoun) + " is " + parentOf + ", so " + std::string(pronoun) + " must stay " +
                       std::string(SexWord(role.Sex));
            }
        }
    }
    return std::nullopt;
}

// Returns the first problem found: the dam's, then the sire's, then one of the clutch itself.
std::optional<std::string> ClutchInCollectionProblem(TDatabase& db, const TClutch& clutch)
{
    if (auto problem = ParentProblem(db, clutch.Dam, kDam)) {
        return problem;
    }
    if (auto problem = ParentProblem(db, clutch.Sire, kSire)) {
        return problem;
    }
    return ClutchProblem(clutch);
}

// `the clutch of "Peach" and "Bolt"`, parents by id when not found.
std::string ClutchLabel(TDatabase& db, const TClutch& clutch)
{
    // Falls back to the id so that a clutch can still be named when a parent is gone.
    const auto name = [&db](TAnimalId id) {
        const std::optional<TNameAndSex> found = NameAndSex(db, id);
        return found ? QuotedName(found->Name) : "id " + std::to_string(id);
    };
    return "the clutch of " + name(clutch.Dam) + " and " + name(clutch.Sire);
}

// Refuses a command whose writes made a record impossible that was not
// before (one the file held already is left to its mark).
void RefuseImpossible(TDatabase& db, const TImpossibleRecords& before, const std::string& command, std::int64_t self,
                      bool selfIsClutch)
{
    // Read on the connection that made the writes, so it sees them before they are committed.
    const TCollection after = ReadAll(db);
    if (auto reason = NewImpossibility(before, ImpossibleRecords(after), after, self, selfIsClutch)) {
        Refuse(command, *reason);
    }
}

// An import's own records are named by their place in it.
void RefuseImpossibleImport(TDatabase& db, const TImpossibleRecords& before, const TCollection& imported,
                            const TImportIds& ids)
{
    const TCollection after = ReadAll(db);
    const TImpossibleRecords marks = ImpossibleRecords(after);
    // ids.Animals runs parallel to imported.Animals: the same index gives the stored id and the
    // record as the file had it.
    for (std::size_t index = 0; index < ids.Animals.size(); ++index) {
        if (auto reason = NewReason(before, marks, ids.Animals[index], false)) {
            Refuse("cannot import " + AnimalAt(index, imported.Animals[index].Name), *reason);
        }
    }
    for (std::size_t index = 0; index < ids.Clutches.size(); ++index) {
        if (auto reason = NewReason(before, marks, ids.Clutches[index], true)) {
            Refuse("cannot import clutch " + std::to_string(index + 1), *reason);
        }
    }
    // Comes after the import's own records, which are better named by their place. What is left is
    // a record outside the import that its records made impossible; 0 is passed because no single
    // record is the command's own.
    if (auto reason = NewImpossibility(before, marks, after, 0, false)) {
        Refuse("cannot import", *reason);
    }
}

}  // namespace clutchcast
