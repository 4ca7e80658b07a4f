// Loading reads each table once; the records must be exactly those read one
// by one (Animal, Clutch), in the same order, and a damaged file must be
// refused with the message the one-by-one reading gives first.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "breeding_program.h"
#include "store/collection_rules.h"
#include "store/store_error.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

// The collection as the one-by-one reads give it: every id in the file,
// animals put parents first as Load promises, clutches by id.
TCollection ReadOneByOne(TCollectionStore& store, TAnimalId lastAnimal, TClutchId lastClutch)
{
    // Animals are first gathered by rising id, because ParentsFirstOrder hands back positions in
    // this list and so needs the list complete before it runs.
    TCollection byId;
    for (TAnimalId id = 1; id <= lastAnimal; ++id) {
        try {
            byId.Animals.push_back(store.Animal(id));
        } catch (const TStoreError& error) {
            // NotFound just means an id whose record was removed, so the gap is skipped. Any other
            // kind is thrown on, otherwise an unreadable record would quietly shorten the expected
            // collection.
            if (error.Kind() != TStoreErrorKind::NotFound) {
                throw;
            }
        }
    }
    TCollection collection;
    // The indexes are positions, not ids, and the two part ways once there are gaps: with ids 1
    // and 3 left, animal 3 sits at position 1.
    for (const std::size_t index : ParentsFirstOrder(byId.Animals)) {
        collection.Animals.push_back(byId.Animals[index]);
    }
    for (TClutchId id = 1; id <= lastClutch; ++id) {
        try {
            collection.Clutches.push_back(store.Clutch(id));
        } catch (const TStoreError& error) {
            if (error.Kind() != TStoreErrorKind::NotFound) {
                throw;
            }
        }
    }
    return collection;
}

// The parameter is the seed handed to MakeBreedingProgram, so each value runs the whole test on
// its own program and file.
class StoreLoadProgram : public ::testing::TestWithParam<int> { };

// Generated programs with every kind of record (founders with claims, kept
// and counted babies, visuals), imported, then edited and thinned so that ids
// have gaps and records left their first order.
TEST_P(StoreLoadProgram, LoadGivesTheRecordsReadOneByOne)
{
    const TTempFolder folder;
    TCollectionStore store(folder.Path() / "program.sqlite");
    const TCollection program = MakeBreedingProgram(static_cast<std::uint32_t>(GetParam()), SmallProgram());
    const TImportIds ids = store.Import(program);

    TCollection loaded = store.Load();
    // These are assertions that stop the test, since the clutch loop below indexes loaded.Clutches
    // up to the size of program.Clutches.
    ASSERT_EQ(loaded.Animals.size(), program.Animals.size());
    ASSERT_EQ(loaded.Clutches.size(), program.Clutches.size());
    // The generated records as they were written, matched by name.
    std::map<std::string, const TAnimal*> byName;
    // Load may order animals differently from the program, so position cannot pair them. This
    // relies on names being unique: emplace keeps the first animal of a name and ignores later
    // ones. The pointers stay good because program is const and outlives the map.
    for (const TAnimal& animal : program.Animals) {
        byName.emplace(animal.Name, &animal);
    }
    for (const TAnimal& animal : loaded.Animals) {
        const TAnimal& written = *byName.at(animal.Name);
        EXPECT_EQ(animal.Looks, written.Looks) << animal.Name;
        EXPECT_EQ(animal.Hets, written.Hets) << animal.Name;
        EXPECT_EQ(animal.Sex, written.Sex) << animal.Name;
        EXPECT_EQ(animal.Hatched, written.Hatched) << animal.Name;
        EXPECT_EQ(animal.Notes, written.Notes) << animal.Name;
    }
    // Clutches have no name to match by and are compared by position, so this also checks that
    // Load returns them in the program's order.
    for (std::size_t i = 0; i < program.Clutches.size(); ++i) {
        EXPECT_EQ(loaded.Clutches[i].Babies, program.Clutches[i].Babies) << "clutch " << i + 1;
        EXPECT_EQ(loaded.Clutches[i].Eggs, program.Clutches[i].Eggs) << "clutch " << i + 1;
        EXPECT_EQ(loaded.Clutches[i].Laid, program.Clutches[i].Laid) << "clutch " << i + 1;
    }

    // A founder's claims and looks changed, a childless animal and a clutch
    // removed, a clutch's babies rewritten: new rows after old ones.
    const auto childless = std::find_if(loaded.Animals.rbegin(), loaded.Animals.rend(), [&](const TAnimal& animal) {
        // The search runs from the back, where parents-first order puts animals without offspring.
        // The last animal can have no child listed after it, but it may still be the dam or sire
        // of a clutch, hence the second check.
        return std::none_of(loaded.Animals.begin(), loaded.Animals.end(),
                            [&](const TAnimal& other) { return other.Dam == animal.Id || other.Sire == animal.Id; }) &&
               std::none_of(loaded.Clutches.begin(), loaded.Clutches.end(),
                            [&](const TClutch& c) { return c.Dam == animal.Id || c.Sire == animal.Id; });
    });
    ASSERT_NE(childless, loaded.Animals.rend());
    // The iterator points into loaded, which is a copy in memory: removing the animal from the
    // store leaves it valid until loaded is assigned again below.
    store.RemoveAnimal(*childless);
    // With parents put first, the front animal has no parent in the collection, so its claims can
    // be edited as a founder's.
    TAnimal founder = loaded.Animals.front();
    TAnimal edited = founder;
    edited.Looks = Looks({kHypo, kAmel});
    edited.Hets = {THetClaim{kCaramel, THetCertainty::Half}, THetClaim{kStripe, THetCertainty::Certain}};
    edited.Homozygous.clear();
    EditAnimal(store, edited);
    TClutch rewritten = loaded.Clutches.front();
    // Reversing keeps the same babies in a new order, so a reading that sorted them by content or
    // kept the old row order would differ from the record.
    std::reverse(rewritten.Babies.begin(), rewritten.Babies.end());
    rewritten.Eggs.reset();
    EditClutch(store, rewritten);
    // The front clutch is edited and the back one removed, so the program must have at least two
    // clutches; with one, the last check of this test would find nothing to read.
    RemoveClutch(store, loaded.Clutches.back().Id);

    loaded = store.Load();
    // The upper bounds come from the import ids, not from what is still loaded, so a record
    // removed from the end is covered too. Animal ids are searched for their maximum, while clutch
    // ids are taken to rise in import order. With no ids the bound is 0 and the loop from 1 does
    // not run.
    const TCollection oneByOne =
        ReadOneByOne(store, ids.Animals.empty() ? 0 : *std::max_element(ids.Animals.begin(), ids.Animals.end()),
                     ids.Clutches.empty() ? 0 : ids.Clutches.back());
    EXPECT_EQ(loaded.Animals, oneByOne.Animals);
    EXPECT_EQ(loaded.Clutches, oneByOne.Clutches);
    // Two readings could agree and both be stale, so the edited records are also held against the
    // values that were written.
    EXPECT_EQ(store.Animal(founder.Id).Hets, edited.Hets);
    EXPECT_EQ(store.Clutch(rewritten.Id), rewritten);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StoreLoadProgram, ::testing::Values(1, 7, 42));

struct TDamageCase {
    const char* Name;
    const char* Sql;
    bool InClutch;  // the first damage met is in a clutch (else an animal)
    // An id in the clutch or the animal table, as InClutch says; the test reads this one record to
    // get the expected message.
    std::int64_t FirstDamaged;
};

class StoreLoadDamage : public ::testing::TestWithParam<TDamageCase> { };

// Damage in several records at once: Load names the same one the one-by-one
// reading meets first, with the same words.
TEST_P(StoreLoadDamage, LoadRefusesWithTheFirstDamageMet)
{
    const TTempFolder folder;
    const auto file = folder.Path() / "damaged.sqlite";
    {
        // The inner scope destroys the store before the file is changed by hand. The cases count
        // on the ids given here: Peach 1, Bolt 2, Fig 3, clutches 1 and 2, with baby rows 1 and 2
        // in the first clutch and 3 in the second.
        TCollectionStore store(file);
        const TAnimalId dam = store.AddAnimal(
            Founder("Peach", TSex::Female, Looks({kAmel}), {THetClaim{kAneryA, THetCertainty::TwoThirds}}));
        const TAnimalId sire = store.AddAnimal(
            Founder("Bolt", TSex::Male, Looks({kCharcoal, kStripe}), {THetClaim{kAmel, THetCertainty::Certain}}));
        static_cast<void>(store.AddAnimal(Founder("Fig", TSex::Female)));
        static_cast<void>(
            store.RecordClutch(ClutchOf(dam, sire, {TBabyCount{Looks({kAmel}), 2}, TBabyCount{Looks({}), 3}})));
        static_cast<void>(store.RecordClutch(ClutchOf(dam, sire, {TBabyCount{Looks({kStripe}), 1}})));
    }
    {
        TRawDb raw(file);
        raw.Exec("PRAGMA ignore_check_constraints = ON");
        raw.Exec(GetParam().Sql);
    }
    TCollectionStore store(file);
    std::string expected;
    try {
        if (GetParam().InClutch) {
            static_cast<void>(store.Clutch(GetParam().FirstDamaged));
        } else {
            static_cast<void>(store.Animal(GetParam().FirstDamaged));
        }
        // FAIL returns from the test, so Load is never compared with an expected message that was
        // not filled in.
        FAIL() << "the one-by-one reading found no damage";
    } catch (const TStoreError& error) {
        EXPECT_EQ(error.Kind(), TStoreErrorKind::NotACollection);
        expected = error.what();
    }
    try {
        static_cast<void>(store.Load());
        FAIL() << "loaded a damaged file";
    } catch (const TStoreError& error) {
        EXPECT_EQ(error.Kind(), TStoreErrorKind::NotACollection);
        EXPECT_EQ(std::string(error.what()), expected);
    }
}

// Cases with two damages set reading order by record against order by table. In LookBeforeLaterSex
// animal 3 has a bad sex and animal 2 a bad look: judging the whole animal table before any looks
// would name 3, but record by record 2 comes first. FirstClutchBeforeSecond does the same with a
// look in clutch 2 and a count in clutch 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreLoadDamage,
    ::testing::Values(TDamageCase{"LookBeforeLaterSex",
                                  "UPDATE animal SET sex = 'other' WHERE id = 3;"
                                  "UPDATE animal_look SET look = 'glitter' WHERE animal_id = 2 AND look = 'Stripe'",
                                  false, 2},
                      TDamageCase{"LookBeforeOwnClaim",
                                  "UPDATE animal_het SET certainty = '12%' WHERE animal_id = 2;"
                                  "UPDATE animal_look SET look = 'glitter' WHERE animal_id = 2 AND look = 'Stripe'",
                                  false, 2},
                      TDamageCase{"TwoLooksInTheKeysOrder",
                                  "UPDATE animal_look SET look = 'zzz' WHERE animal_id = 2 AND look = 'Charcoal';"
                                  "UPDATE animal_look SET look = 'aaa' WHERE animal_id = 2 AND look = 'Stripe'",
                                  false, 2},
                      TDamageCase{"HomozygousClaimOfNoAllele",
                                  "INSERT INTO animal_homozygous VALUES (2, 'Tessera', 'Glitter')", false, 2},
                      TDamageCase{"StatusBeforeOwnHatchYear",
                                  "UPDATE animal SET status = 'lost', hatched = 99999999999 WHERE id = 1", false, 1},
                      TDamageCase{"ClaimBeforeLaterLook",
                                  "UPDATE animal_het SET allele = 'glitter' WHERE animal_id = 1;"
                                  "UPDATE animal_look SET look = 'glitter' WHERE animal_id = 2 AND look = 'Stripe'",
                                  false, 1},
                      TDamageCase{"AnimalBeforeClutch",
                                  "UPDATE animal SET sex = 'other' WHERE id = 3;"
                                  "UPDATE clutch SET eggs = 99999999999 WHERE id = 1",
                                  false, 3},
                      TDamageCase{"FirstBabyLookBeforeSecondCount",
                                  "UPDATE clutch_baby_look SET look = 'glitter' WHERE baby_id = 1;"
                                  "UPDATE clutch_baby SET count = 99999999999 WHERE id = 2",
                                  true, 1},
                      TDamageCase{"EggsBeforeBabies",
                                  "UPDATE clutch_baby_look SET look = 'glitter' WHERE baby_id = 1;"
                                  "UPDATE clutch SET eggs = 99999999999 WHERE id = 1",
                                  true, 1},
                      TDamageCase{"FirstClutchBeforeSecond",
                                  "UPDATE clutch_baby_look SET look = 'glitter' WHERE baby_id = 3;"
                                  "UPDATE clutch_baby SET count = 99999999999 WHERE id = 1",
                                  true, 1}),
    [](const ::testing::TestParamInfo<TDamageCase>& info) { return std::string(info.param.Name); });

// An edit that would make an animal its own ancestor is refused through the
// parent that closes the line, the dam when both would; a deeper line too.
TEST(StoreAncestry, EditClosingALineNamesTheParent)
{
    const TTempFolder folder;
    TCollectionStore store(folder.Path() / "lines.sqlite");
    const TAnimalId peach = store.AddAnimal(Founder("Peach", TSex::Female));
    const TAnimalId bolt = store.AddAnimal(Founder("Bolt", TSex::Male));
    const TAnimalId ember = store.AddAnimal(Offspring("Ember", TSex::Female, peach, bolt));
    const TAnimalId flint = store.AddAnimal(Offspring("Flint", TSex::Male, peach, bolt));
    const TAnimalId grit = store.AddAnimal(Offspring("Grit", TSex::Male, ember, flint));
    const TCollection before = store.Load();
    // Tries to give Bolt these parents and returns the refusal's message, or "accepted", so both
    // outcomes can be compared as text. Bolt is read afresh on each call, so only his parents
    // change.
    const auto refusal = [&](TAnimalId dam, TAnimalId sire) {
        TAnimal edited = store.Animal(bolt);
        edited.Dam = dam;
        edited.Sire = sire;
        try {
            EditAnimal(store, edited);
        } catch (const TStoreError& error) {
            EXPECT_EQ(error.Kind(), TStoreErrorKind::Refused);
            return std::string(error.what());
        }
        return std::string("accepted");
    };
    // Peach does not descend from Bolt, but Grit does through Ember and Flint, two steps down, so
    // the sire is named.
    EXPECT_EQ(refusal(peach, grit), R"(cannot change "Bolt": it would be its own ancestor through its sire "Grit")");
    // Both proposed parents are Bolt's own children, and only the dam is named.
    EXPECT_EQ(refusal(ember, flint), R"(cannot change "Bolt": it would be its own ancestor through its dam "Ember")");
    // A refused edit must leave nothing half written. This has to come before Fig and Ash are
    // added, as they are not in the earlier snapshot.
    EXPECT_EQ(store.Load().Animals, before.Animals);
    // Parents from outside his line are fine.
    const TAnimalId fig = store.AddAnimal(Founder("Fig", TSex::Female));
    const TAnimalId ash = store.AddAnimal(Founder("Ash", TSex::Male));
    // Neither Fig nor Ash has parents, so no line leads back to Bolt. This edit does change the
    // store.
    EXPECT_EQ(refusal(fig, ash), "accepted");
}

}  // namespace
}  // namespace clutchcast::test
