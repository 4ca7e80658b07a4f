/*
 * Loads animals and clutches from SQLite into the engine's structs, along two paths that must
 * agree. ReadAnimal and ReadClutch query one record and its child rows and throw at the first
 * unknown word or number out of range. ReadAllAnimals and ReadAllClutches scan each table once,
 * attach child rows to their parents by position, and note damage per record instead of throwing.
 * Only after the last scan do they throw, choosing the damage that the single-record path would
 * have met first. A change to the checks or their order on one path therefore needs the same
 * change on the other.
 */
#include "store/record_reads.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/family/id_index.h"
#include "store/collection_rules.h"
#include "store/file_checks.h"
#include "store/record_words.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/trait_text.h"

namespace clutchcast {

using sqlite::TDatabase;
using sqlite::TStatement;

namespace {

// Being noreturn, it lets callers use an optional's value right after the check that calls it.
[[noreturn]] void Damaged(const TDatabase& db, const std::string& what)
{
    throw TStoreError(TStoreErrorKind::NotACollection, "the collection " + QuotedPath(db.File()) + " holds " + what +
                                                           "; it may come from a newer Clutchcast");
}

// SQLite integers have 64 bits, so the range is checked before narrowing. With a 32-bit int,
// 2147483647 passes and 2147483648 is refused rather than wrapping to a negative number.
int SmallInt(const TDatabase& db, std::int64_t value, const std::string& what)
{
    if (value < INT_MIN || value > INT_MAX) {
        Damaged(db, "a number out of range in " + what);
    }
    return static_cast<int>(value);
}

// Both reading paths build their message here, which keeps the wording identical.
std::string UnknownLook(const std::string& locus, const std::string& word, const std::string& owner)
{
    return "an unknown look or allele " + QuotedName(word) + " of " + QuotedName(locus) + " for " + owner;
}

// A row's (locus, allele) as a gene, or (locus, look) as a look; a word the
// catalogue does not know is damage, named.
int GeneOf(const TDatabase& db, const TStatement& row, const std::string& owner, int column = 0)
{
    // The locus sits in the given column and the allele in the next one; a query that uses this
    // must select them side by side.
    const std::string locus = row.Text(column);
    const std::string word = row.Text(column + 1);
    const std::optional<int> gene = GeneOfLocusWord(locus, word);
    if (!gene) {
        Damaged(db, UnknownLook(locus, word, owner));
    }
    return *gene;
}

// Expects locus and look as the first two columns of the row.
int LookOf(const TDatabase& db, const TStatement& row, const std::string& owner)
{
    const std::string locus = row.Text(0);
    const std::string word = row.Text(1);
    const std::optional<int> look = LookOfLocusWord(locus, word);
    if (!look) {
        Damaged(db, UnknownLook(locus, word, owner));
    }
    return *look;
}

}  // namespace

// An id with no row is an ordinary answer, nullopt, while damage throws. The checks run in a fixed
// order: sex and status, hatched, looks, hets, homozygous. ReadAllAnimals depends on that order to
// report the same damage.
std::optional<TAnimal> ReadAnimal(TDatabase& db, TAnimalId id)
{
    TStatement& row =
        db.Query("SELECT name, sex, status, hatched, notes, dam_id, sire_id FROM animal WHERE id = ?1").Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    TAnimal animal;
    animal.Id = id;
    animal.Name = row.Text(0);
    // Read before any check, since every message below names the animal.
    const std::string owner = QuotedName(animal.Name);
    const std::optional<TSex> sex = SexOfWord(row.Text(1));
    const std::optional<TStatus> status = StatusOfWord(row.Text(2));
    if (!sex || !status) {
        Damaged(db, "an unknown sex or status for " + owner);
    }
    animal.Sex = *sex;
    animal.Status = *status;
    // A null stays an empty optional and skips the range check.
    if (const std::optional<std::int64_t> hatched = row.OptionalInt(3)) {
        animal.Hatched = SmallInt(db, *hatched, owner);
    }
    animal.Notes = row.Text(4);
    animal.Dam = row.OptionalInt(5);
    animal.Sire = row.OptionalInt(6);
    // Everything needed has been copied out by now; after a reset the row's columns can no longer
    // be read.
    row.Reset();

    TStatement& looks = db.Query("SELECT locus, look FROM animal_look WHERE animal_id = ?1").Bind(1, id);
    while (looks.Step()) {
        animal.Looks.Include(LookOf(db, looks, owner));
    }
    TStatement& hets = db.Query("SELECT locus, allele, certainty FROM animal_het WHERE animal_id = ?1").Bind(1, id);
    while (hets.Step()) {
        // Certainty is checked before the gene, so a row with both unknown reports the certainty.
        // ReadAllAnimals tests them in the same order.
        const std::optional<THetCertainty> certainty = CertaintyOfWord(hets.Text(2));
        if (!certainty) {
            Damaged(db, "an unknown certainty for " + owner);
        }
        animal.Hets.push_back(THetClaim{GeneOf(db, hets, owner), *certainty});
    }
    TStatement& homozygous = db.Query("SELECT locus, allele FROM animal_homozygous WHERE animal_id = ?1").Bind(1, id);
    while (homozygous.Step()) {
        animal.Homozygous.push_back(GeneOf(db, homozygous, owner));
    }
    // The query sets no order, so sorting by gene number makes the list independent of how SQLite
    // returns the rows.
    std::sort(animal.Hets.begin(), animal.Hets.end(),
              [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
    std::sort(animal.Homozygous.begin(), animal.Homozygous.end());
    return animal;
}

// Gives nullopt for an unknown id. Damage is met in this order: the egg number, then for each baby
// row its count followed by its looks.
std::optional<TClutch> ReadClutch(TDatabase& db, TClutchId id)
{
    TStatement& row = db.Query("SELECT dam_id, sire_id, laid, eggs FROM clutch WHERE id = ?1").Bind(1, id);
    if (!row.Step()) {
        return std::nullopt;
    }
    TClutch clutch;
    clutch.Id = id;
    // Parents are read as plain ids here, whereas an animal's dam and sire may be null.
    clutch.Dam = row.Int(0);
    clutch.Sire = row.Int(1);
    if (!row.IsNull(2)) {
        clutch.Laid = row.Text(2);
    }
    const std::string owner = "clutch " + std::to_string(id);
    if (const std::optional<std::int64_t> eggs = row.OptionalInt(3)) {
        clutch.Eggs = SmallInt(db, *eggs, owner);
    }
    row.Reset();

    // Ordering by id fixes the places in Babies, which ReadAllClutches has to reproduce.
    TStatement& babies = db.Query("SELECT id, count FROM clutch_baby WHERE clutch_id = ?1 ORDER BY id").Bind(1, id);
    while (babies.Step()) {
        TBabyCount count;
        count.Count = SmallInt(db, babies.Int(1), owner);
        // This inner query runs while the outer one is still partway through, and takes the baby's
        // id from the outer statement's current row.
        TStatement& looks =
            db.Query("SELECT locus, look FROM clutch_baby_look WHERE baby_id = ?1").Bind(1, babies.Int(0));
        while (looks.Step()) {
            count.Looks.Include(LookOf(db, looks, owner));
        }
        clutch.Babies.push_back(count);
    }
    return clutch;
}

namespace {

// The first damage met in a record, kept until the records are put in the
// order the one-by-one reading meets them.
void NoteDamage(std::optional<std::string>& damage, std::string what)
{
    // Later damage to the same record is dropped, so the order of the calls decides which message
    // survives.
    if (!damage) {
        damage = std::move(what);
    }
}

// Goes by position in the list, not by the time of noting. If animal 9 has an unknown sex and
// animal 3 an unknown look, the sex is noted first, yet animal 3 is reported, because the list
// follows the ids. Returns normally when nothing was noted.
void ThrowFirstDamage(const TDatabase& db, const std::vector<std::optional<std::string>>& damages)
{
    for (const std::optional<std::string>& damage : damages) {
        if (damage) {
            Damaged(db, *damage);
        }
    }
}

}  // namespace

// The animals, their quoted names and their damage are three lists sharing one position, so every
// row must add to all three. The child tables are then scanned in the order ReadAnimal reads them:
// looks, hets, homozygous. NoteDamage keeps the first note, so swapping two scans could change the
// message.
std::vector<TAnimal> ReadAllAnimals(TDatabase& db)
{
    std::vector<TAnimal> animals;
    std::vector<std::string> owners;
    std::vector<std::optional<std::string>> damages;
    TStatement& rows =
        db.Query("SELECT id, name, sex, status, hatched, notes, dam_id, sire_id FROM animal ORDER BY id");
    while (rows.Step()) {
        // The references taken in this loop hold only until the next row, when the vectors may
        // grow and move their elements.
        TAnimal& animal = animals.emplace_back();
        std::optional<std::string>& damage = damages.emplace_back();
        animal.Id = rows.Int(0);
        animal.Name = rows.Text(1);
        const std::string& owner = owners.emplace_back(QuotedName(animal.Name));
        const std::optional<TSex> sex = SexOfWord(rows.Text(2));
        const std::optional<TStatus> status = StatusOfWord(rows.Text(3));
        if (!sex || !status) {
            // cppcheck-suppress invalidContainerReference ; nothing is added to damages in between
            NoteDamage(damage, "an unknown sex or status for " + owner);
        } else {
            animal.Sex = *sex;
            animal.Status = *status;
        }
        if (const std::optional<std::int64_t> hatched = rows.OptionalInt(4)) {
            // SmallInt would throw at once, perhaps ahead of damage in an animal with a lower id,
            // so the range is tested here and only noted, in the same words.
            if (*hatched < INT_MIN || *hatched > INT_MAX) {
                NoteDamage(damage, "a number out of range in " + owner);
            } else {
                animal.Hatched = static_cast<int>(*hatched);
            }
        }
        animal.Notes = rows.Text(5);
        animal.Dam = rows.OptionalInt(6);
        animal.Sire = rows.OptionalInt(7);
    }
    // Built once the last animal is in, so that it covers all of them and their positions no
    // longer change.
    const TIdIndex positions(animals);
    // In the primary key's order, as the one-by-one reading meets them.
    TStatement& looks = db.Query("SELECT animal_id, locus, look FROM animal_look ORDER BY animal_id, locus, look");
    while (looks.Step()) {
        const std::optional<std::size_t> found = positions.Find(looks.Int(0));
        // A look whose animal is not in the list is passed over, as ReadAnimal would never ask for
        // it.
        if (!found) {
            continue;
        }
        const std::size_t at = *found;
        if (const std::optional<int> look = LookOfLocusWord(looks.Text(1), looks.Text(2))) {
            animals[at].Looks.Include(*look);
        } else {
            NoteDamage(damages[at], UnknownLook(looks.Text(1), looks.Text(2), owners[at]));
        }
    }
    TStatement& hets =
        db.Query("SELECT animal_id, locus, allele, certainty FROM animal_het ORDER BY animal_id, locus, allele");
    while (hets.Step()) {
        const std::optional<std::size_t> found = positions.Find(hets.Int(0));
        if (!found) {
            continue;
        }
        const std::size_t at = *found;
        const std::optional<THetCertainty> certainty = CertaintyOfWord(hets.Text(3));
        const std::optional<int> gene = GeneOfLocusWord(hets.Text(1), hets.Text(2));
        // The same precedence as in ReadAnimal: certainty first, then the gene.
        if (!certainty) {
            NoteDamage(damages[at], "an unknown certainty for " + owners[at]);
        } else if (!gene) {
            NoteDamage(damages[at], UnknownLook(hets.Text(1), hets.Text(2), owners[at]));
        } else {
            animals[at].Hets.push_back(THetClaim{*gene, *certainty});
        }
    }
    TStatement& homozygous =
        db.Query("SELECT animal_id, locus, allele FROM animal_homozygous ORDER BY animal_id, locus, allele");
    while (homozygous.Step()) {
        const std::optional<std::size_t> found = positions.Find(homozygous.Int(0));
        if (!found) {
            continue;
        }
        if (const std::optional<int> gene = GeneOfLocusWord(homozygous.Text(1), homozygous.Text(2))) {
            animals[*found].Homozygous.push_back(*gene);
        } else {
            NoteDamage(damages[*found], UnknownLook(homozygous.Text(1), homozygous.Text(2), owners[*found]));
        }
    }
    // Up to here a damaged animal may lack fields or traits; throwing now keeps such records from
    // reaching the caller.
    ThrowFirstDamage(db, damages);
    for (TAnimal& animal : animals) {
        // The scan ordered the rows by the locus and allele words, but ReadAnimal returns them by
        // gene number.
        std::sort(animal.Hets.begin(), animal.Hets.end(),
                  [](const THetClaim& x, const THetClaim& y) { return x.Gene < y.Gene; });
        std::sort(animal.Homozygous.begin(), animal.Homozygous.end());
    }
    return animals;
}

// Scans clutches, then baby counts, then the looks of the babies. Damage to counts and looks is
// held apart until the end, because ReadClutch meets each count together with its looks, while
// here all counts come before all looks.
std::vector<TClutch> ReadAllClutches(TDatabase& db)
{
    std::vector<TClutch> clutches;
    std::vector<std::optional<std::string>> damages;
    TStatement& rows = db.Query("SELECT id, dam_id, sire_id, laid, eggs FROM clutch ORDER BY id");
    while (rows.Step()) {
        TClutch& clutch = clutches.emplace_back();
        std::optional<std::string>& damage = damages.emplace_back();
        clutch.Id = rows.Int(0);
        clutch.Dam = rows.Int(1);
        clutch.Sire = rows.Int(2);
        if (!rows.IsNull(3)) {
            clutch.Laid = rows.Text(3);
        }
        if (const std::optional<std::int64_t> eggs = rows.OptionalInt(4)) {
            if (*eggs < INT_MIN || *eggs > INT_MAX) {
                // cppcheck-suppress invalidContainerReference ; nothing is added to damages in between
                NoteDamage(damage, "a number out of range in clutch " + std::to_string(clutch.Id));
            } else {
                clutch.Eggs = static_cast<int>(*eggs);
            }
        }
    }
    const TIdIndex positions(clutches);
    // Each count's clutch and place among its clutch's babies, by baby id.
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> babyAt;
    // A count's damage, then its looks', as the one-by-one reading meets them.
    std::vector<std::vector<std::optional<std::string>>> babyDamages(clutches.size());
    TStatement& babies = db.Query("SELECT id, clutch_id, count FROM clutch_baby ORDER BY id");
    while (babies.Step()) {
        const std::optional<std::size_t> found = positions.Find(babies.Int(1));
        if (!found) {
            continue;
        }
        const std::size_t at = *found;
        TClutch& clutch = clutches[at];
        const std::int64_t count = babies.Int(2);
        std::optional<std::string>& damage = babyDamages[at].emplace_back();
        if (count < INT_MIN || count > INT_MAX) {
            NoteDamage(damage, "a number out of range in clutch " + std::to_string(clutch.Id));
        }
        // Must come before the push below, as the current size is the place this baby is about to
        // take: 0 for the first, 1 for the second. Positions are stored rather than pointers
        // because Babies may move its elements as it grows.
        babyAt.emplace(babies.Int(0), std::pair{at, clutch.Babies.size()});
        // A count out of range is added too, so that Babies stays in step with its damage entries.
        // Its narrowed value is never returned, since the noted damage throws at the end.
        clutch.Babies.push_back(TBabyCount{TLooks{}, static_cast<int>(count)});
    }
    TStatement& looks = db.Query("SELECT baby_id, locus, look FROM clutch_baby_look ORDER BY baby_id, locus, look");
    while (looks.Step()) {
        const auto found = babyAt.find(looks.Int(0));
        // Looks of a baby whose clutch was not found are skipped along with that baby.
        if (found == babyAt.end()) {
            continue;
        }
        const auto [at, entry] = found->second;
        if (const std::optional<int> look = LookOfLocusWord(looks.Text(1), looks.Text(2))) {
            clutches[at].Babies[entry].Looks.Include(*look);
        } else {
            NoteDamage(babyDamages[at][entry],
                       UnknownLook(looks.Text(1), looks.Text(2), "clutch " + std::to_string(clutches[at].Id)));
        }
    }
    // Folds the babies' damage into the clutch's in the order of the babies. A bad egg number was
    // noted earlier and so wins, just as ReadClutch checks it before any baby.
    for (std::size_t at = 0; at < clutches.size(); ++at) {
        for (const std::optional<std::string>& damage : babyDamages[at]) {
            if (damage) {
                NoteDamage(damages[at], *damage);
            }
        }
    }
    ThrowFirstDamage(db, damages);
    return clutches;
}

TCollection ReadAll(TDatabase& db)
{
    TCollection collection;
    // Animals come first, so when both kinds of record are damaged, the animal's damage is the one
    // thrown.
    collection.Animals = ReadAllAnimals(db);
    collection.Clutches = ReadAllClutches(db);
    return collection;
}

}  // namespace clutchcast
