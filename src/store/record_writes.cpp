/*
 * Stores an animal or a clutch together with its child rows, as a new record or over an existing
 * one. The parent row is written first because its id is needed by the children; on an update the
 * old children are deleted and the current ones inserted afresh. Fixed choices and traits are
 * turned into words on the way. No transaction is opened here, so the several statements take
 * effect as one only inside a transaction of the caller's.
 */
#include "store/record_writes.h"

#include <cstdint>
#include <string_view>

#include "store/collection_rules.h"
#include "store/record_words.h"
#include "store/sqlite_db.h"
#include "store/trait_text.h"

namespace clutchcast {

using sqlite::TDatabase;
using sqlite::TStatement;

namespace {

// The statement passed in must take the owner's id, the locus and the look as ?1, ?2 and ?3; that
// lets animals and babies share this loop.
void WriteLooks(TDatabase& db, std::string_view sql, std::int64_t owner, const TLooks& looks)
{
    for (const int look : looks) {
        db.Query(sql).Bind(1, owner).Bind(2, LookLocusWord(look)).Bind(3, LookWord(look)).Run();
    }
}

}  // namespace

// Works on a copy and leaves the argument as typed. WriteAnimal stores a name just as it is given,
// so this has to be applied beforehand.
TAnimal WithNormalName(const TAnimal& typed)
{
    TAnimal animal = typed;
    animal.Name = NormalName(typed.Name);
    return animal;
}

TAnimalId WriteAnimal(TDatabase& db, const TAnimal& animal, std::optional<TAnimalId> self)
{
    // Both statements number their first seven values alike, so one chain of binds serves either;
    // only the update has ?8. An id given in self should be that of a stored animal, as SQLite
    // does not treat an UPDATE that matches no row as an error.
    TStatement& row = self ? db.Query("UPDATE animal SET name = ?1, sex = ?2, status = ?3, hatched = ?4, notes = ?5, "
                                      "dam_id = ?6, sire_id = ?7 WHERE id = ?8")
                           : db.Query("INSERT INTO animal (name, sex, status, hatched, notes, dam_id, sire_id) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    row.Bind(1, std::string_view(animal.Name))
        .Bind(2, SexWord(animal.Sex))
        .Bind(3, StatusWord(animal.Status))
        .Bind(4, animal.Hatched ? std::optional<std::int64_t>(*animal.Hatched) : std::nullopt)
        .Bind(5, std::string_view(animal.Notes))
        .Bind(6, animal.Dam)
        .Bind(7, animal.Sire);
    if (self) {
        row.Bind(8, *self);
    }
    row.Run();
    // Taken before the child inserts below, since an insert into another table can change the last
    // id.
    const TAnimalId id = self ? *self : db.LastInsertId();
    // Clearing the old rows is what makes a trait removed from the animal disappear from the store
    // as well.
    if (self) {
        db.Query("DELETE FROM animal_look WHERE animal_id = ?1").Bind(1, id).Run();
        db.Query("DELETE FROM animal_het WHERE animal_id = ?1").Bind(1, id).Run();
        db.Query("DELETE FROM animal_homozygous WHERE animal_id = ?1").Bind(1, id).Run();
    }
    WriteLooks(db, "INSERT INTO animal_look (animal_id, locus, look) VALUES (?1, ?2, ?3)", id, animal.Looks);
    for (const THetClaim& het : animal.Hets) {
        db.Query("INSERT INTO animal_het (animal_id, locus, allele, certainty) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, id)
            .Bind(2, GeneLocusWord(het.Gene))
            .Bind(3, GeneWord(het.Gene))
            .Bind(4, CertaintyWord(het.Certainty))
            .Run();
    }
    for (const int gene : animal.Homozygous) {
        db.Query("INSERT INTO animal_homozygous (animal_id, locus, allele) VALUES (?1, ?2, ?3)")
            .Bind(1, id)
            .Bind(2, GeneLocusWord(gene))
            .Bind(3, GeneWord(gene))
            .Run();
    }
    return id;
}

// Follows the same steps as WriteAnimal and returns the given id or the new one.
TClutchId WriteClutch(TDatabase& db, const TClutch& clutch, std::optional<TClutchId> self)
{
    TStatement& row = self ? db.Query("UPDATE clutch SET dam_id = ?1, sire_id = ?2, laid = ?3, eggs = ?4 WHERE id = ?5")
                           : db.Query("INSERT INTO clutch (dam_id, sire_id, laid, eggs) VALUES (?1, ?2, ?3, ?4)");
    row.Bind(1, clutch.Dam)
        .Bind(2, clutch.Sire)
        .Bind(3, clutch.Laid)
        .Bind(4, clutch.Eggs ? std::optional<std::int64_t>(*clutch.Eggs) : std::nullopt);
    if (self) {
        row.Bind(5, *self);
    }
    row.Run();
    const TClutchId id = self ? *self : db.LastInsertId();
    if (self) {
        // Babies are not matched with their earlier rows, so an update gives them new rows and
        // their ids should not be kept elsewhere.
        db.Query("DELETE FROM clutch_baby WHERE clutch_id = ?1").Bind(1, id).Run();
    }
    for (const TBabyCount& babies : clutch.Babies) {
        db.Query("INSERT INTO clutch_baby (clutch_id, count) VALUES (?1, ?2)").Bind(1, id).Bind(2, babies.Count).Run();
        // The baby's id is read once, right after its own insert, and passed by value, so
        // inserting several looks cannot disturb it.
        WriteLooks(db, "INSERT INTO clutch_baby_look (baby_id, locus, look) VALUES (?1, ?2, ?3)", db.LastInsertId(),
                   babies.Looks);
    }
    return id;
}

}  // namespace clutchcast
