// Two programs on one file never overwrite each other's change without a
// word, and records that cannot be true are refused by name; those a file
// held from before stay, are read as they are and are marked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store/impossible_records.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

using Kind = TStoreErrorKind;

// --- Two stores on one file: the window's and the companion's ---

struct TPair {
    TAnimalId Pip = 0;
    TAnimalId Bolt = 0;
    TClutchId Clutch = 0;
};

struct TStaleCommand {
    // Becomes the test's name, so it has to be unique in the table and made of letters and digits.
    std::string Name;
    // What the other program does after the window read the collection.
    std::function<void(TCollectionStore&, const TPair&)> Meanwhile;
    // What the window then asks, stating what it read.
    std::function<void(TCollectionStore&, const TCollection&, const TPair&)> Command;
    Kind ExpectedKind;
    std::string Message;
};

// Gives each case its own folder. The path is declared after the folder because its initialiser
// asks the folder for it.
class StaleCommandTest : public ::testing::TestWithParam<TStaleCommand> {
protected:
    TTempFolder folder;
    std::filesystem::path file = folder.Path() / "collection.sqlite";
};

// The result refers into the collection passed in, so it is valid just as long as that collection
// lives. An unknown name throws a standard exception that Caught does not catch, so a mistake in a
// test is not taken for a refusal.
const TAnimal& Named(const TCollection& collection, const std::string& name)
{
    for (const TAnimal& animal : collection.Animals) {
        if (animal.Name == name) {
            return animal;
        }
    }
    throw std::runtime_error("no " + name);
}

TEST_P(StaleCommandTest, IsRefusedAndTheOtherChangeStays)
{
    TCollectionStore companion(file);
    TPair pair;
    // Pip2 is the first animal in a new file and the clutch is the first clutch. The messages that
    // speak of "id 1" depend on this order.
    pair.Pip = companion.AddAnimal(Founder("Pip2", TSex::Female));
    pair.Bolt = companion.AddAnimal(Founder("Bolt", TSex::Male));
    TClutch clutch = ClutchOf(pair.Pip, pair.Bolt, {{Looks({}), 3}});
    // 3 counted babies from 5 eggs leave room for the other program to raise the count to 4
    // without breaking a rule.
    clutch.Eggs = 5;
    pair.Clutch = companion.RecordClutch(clutch);

    TCollectionStore window(file);
    // This is the snapshot that goes out of date. It must be taken before Meanwhile runs, and the
    // command later presents it as what the window saw.
    const TCollection read = window.Load();
    GetParam().Meanwhile(companion, pair);
    // The comparison starts from the state after the other program's change. The command has to
    // leave exactly this behind, neither undoing the change nor adding to it.
    const TCollection changed = companion.Load();

    const TCaught caught = Caught([&] { GetParam().Command(window, read, pair); });
    EXPECT_EQ(caught.Kind, GetParam().ExpectedKind);
    EXPECT_EQ(caught.Message, GetParam().Message);
    const TCollection after = TCollectionStore(file).Load();
    EXPECT_EQ(after.Animals, changed.Animals);
    EXPECT_EQ(after.Clutches, changed.Clutches);
}

// Changes three fields at once, the name among them, so that the messages can show which name they
// use: the one read before or the one stored now.
void RenamePipAndSell(TCollectionStore& store, const TPair& pair)
{
    TAnimal pip = store.Animal(pair.Pip);
    pip.Name = "Pip";
    pip.Notes = "went to Anna";
    pip.Status = TStatus::Sold;
    EditAnimal(store, pip);
}

// Raises the count from 3 to 4, still within the 5 eggs, so the recount itself is accepted.
void RecountTheClutch(TCollectionStore& store, const TPair& pair)
{
    TClutch clutch = store.Clutch(pair.Clutch);
    clutch.Babies = {{Looks({}), 4}};
    EditClutch(store, clutch);
}

// An animal is named as the window read it, "Pip2", even after the rename. A clutch holds the ids
// of its parents, and its message below uses their present names, so there the same animal is
// "Pip". Both texts stand ahead of the table because it copies them when it is initialised.
const std::string kPipChanged = R"("Pip2" was changed by another program since it was read; nothing was written)";
const std::string kClutchChanged =
    R"(the clutch of "Pip" and "Bolt" was changed by another program since it was read; nothing was written)";

const TStaleCommand kStaleCommands[] = {
    {"EditAfterAnEdit", RenamePipAndSell,
     [](auto& window, const TCollection& read, auto&) {
         const TAnimal& seen = Named(read, "Pip2");
         TAnimal edited = seen;
         // The other program did not touch the hatch year, yet the edit is refused. Any difference
         // in the record counts, and the two changes are not merged field by field.
         edited.Hatched = 2024;
         window.EditAnimal(edited, seen);
     },
     Kind::Changed, kPipChanged},
    // Only a claim held twice differs: the other program proved Pip2 a
    // homozygous Tessera.
    {"EditAfterAHomozygousClaim",
     [](auto& store, const TPair& pair) {
         TAnimal pip = store.Animal(pair.Pip);
         pip.Looks = Looks({kTessera});
         pip.Homozygous = {kTessera};
         EditAnimal(store, pip);
     },
     [](auto& window, const TCollection& read, auto&) {
         const TAnimal& seen = Named(read, "Pip2");
         TAnimal edited = seen;
         // The window sets the same look but knows nothing of the homozygous claim. Without the
         // refusal its edit would wipe that claim out.
         edited.Looks = Looks({kTessera});
         window.EditAnimal(edited, seen);
     },
     Kind::Changed, kPipChanged},
    {"RemoveAfterAnEdit",
     [](auto& store, const TPair& pair) {
         // The clutch goes first. While it names Pip2 as its dam, the removal could be refused for
         // that reason, and the test is about the changed record.
         RemoveClutch(store, pair.Clutch);
         RenamePipAndSell(store, pair);
     },
     [](auto& window, const TCollection& read, auto&) { window.RemoveAnimal(Named(read, "Pip2")); }, Kind::Changed,
     kPipChanged},
    {"EditAfterARemove",
     [](auto& store, const TPair& pair) {
         // Pip2 cannot be removed while a clutch still depends on her, so the other program clears
         // the clutch away first.
         RemoveClutch(store, pair.Clutch);
         RemoveAnimal(store, pair.Pip);
     },
     [](auto& window, const TCollection& read, auto&) {
         const TAnimal& seen = Named(read, "Pip2");
         // The edit changes nothing and states what was read. The record is gone, so the answer is
         // NotFound and not Changed.
         window.EditAnimal(seen, seen);
     },
     Kind::NotFound, "no animal with id 1 in the collection"},
    {"ClutchEditAfterAnEdit",
     [](auto& store, const TPair& pair) {
         // The recount is what makes the clutch differ. The rename alters no field of the clutch,
         // which knows its dam by id, and is there to show up in the message.
         RecountTheClutch(store, pair);
         RenamePipAndSell(store, pair);
     },
     [](auto& window, const TCollection& read, auto&) {
         TClutch edited = read.Clutches.at(0);
         edited.Eggs = 6;
         window.EditClutch(edited, read.Clutches.at(0));
     },
     Kind::Changed, kClutchChanged},
    {"ClutchRemoveAfterAnEdit",
     [](auto& store, const TPair& pair) {
         // The same two changes as for the edit, so a removal gets the same refusal word for word.
         RecountTheClutch(store, pair);
         RenamePipAndSell(store, pair);
     },
     [](auto& window, const TCollection& read, auto&) { window.RemoveClutch(read.Clutches.at(0)); }, Kind::Changed,
     kClutchChanged},
    {"ClutchRemoveAfterARemove", [](auto& store, const TPair& pair) { RemoveClutch(store, pair.Clutch); },
     [](auto& window, const TCollection& read, auto&) { window.RemoveClutch(read.Clutches.at(0)); }, Kind::NotFound,
     "no clutch with id 1 in the collection"},
};

INSTANTIATE_TEST_SUITE_P(TwoPrograms, StaleCommandTest, ::testing::ValuesIn(kStaleCommands),
                         [](const auto& info) { return info.param.Name; });

TEST(TwoProgramsTest, AChangeToAnotherRecordIsNoReasonToRefuse)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore companion(file);
    const TAnimalId pip = companion.AddAnimal(Founder("Pip2", TSex::Female));
    const TAnimalId bolt = companion.AddAnimal(Founder("Bolt", TSex::Male));
    TCollectionStore window(file);
    const TAnimal seen = window.Animal(bolt);
    TAnimal sold = companion.Animal(pip);
    sold.Status = TStatus::Sold;
    EditAnimal(companion, sold);
    TAnimal edited = seen;
    edited.Notes = "calm";
    // The store compares the one record being edited. Pip2 was changed after Bolt was read, but
    // Bolt still equals what the window saw, so the edit goes through and both changes remain.
    window.EditAnimal(edited, seen);
    EXPECT_EQ(companion.Animal(bolt).Notes, "calm");
    EXPECT_EQ(companion.Animal(pip).Status, TStatus::Sold);
}

// --- Records that cannot be true ---

// Peach (2019) and Bolt (2020) and their daughter Ember (2022), and a
// clutch of theirs laid in 2022 with 5 eggs and 4 counted babies: Ember is
// kept from it, the fifth.
struct TFamily {
    TAnimalId Peach = 0;
    TAnimalId Bolt = 0;
    TAnimalId Ember = 0;
    TClutchId Clutch = 0;
};

// Takes the animal by value and returns it, so it can be wrapped around Founder or Offspring in
// one expression.
TAnimal Hatched(TAnimal animal, int year)
{
    animal.Hatched = year;
    return animal;
}

TFamily AddFamily(TCollectionStore& store)
{
    TFamily family;
    family.Peach = store.AddAnimal(Hatched(Founder("Peach", TSex::Female), 2019));
    family.Bolt = store.AddAnimal(Hatched(Founder("Bolt", TSex::Male), 2020));
    family.Ember = store.AddAnimal(Hatched(Offspring("Ember", TSex::Female, family.Peach, family.Bolt), 2022));
    // 2 and 2 make 4 counted babies. Ember hatched in the year of the laying and has the same
    // parents, so she counts as the fifth from 5 eggs. The clutch is exactly full, and one more
    // baby or one egg fewer makes it impossible.
    TClutch clutch = ClutchOf(family.Peach, family.Bolt, {{Looks({}), 2}, {Looks({kAmel}), 2}});
    clutch.Laid = "2022-05-02";
    clutch.Eggs = 5;
    family.Clutch = store.RecordClutch(clutch);
    return family;
}

// Holds no error kind, since the test expects Refused for the whole table.
struct TImpossible {
    std::string Name;
    std::function<void(TCollectionStore&, const TFamily&)> Action;
    std::string Message;
};

class ImpossibleTest : public ::testing::TestWithParam<TImpossible> {
protected:
    TTempFolder folder;
    std::filesystem::path file = folder.Path() / "collection.sqlite";
};

TEST_P(ImpossibleTest, IsRefusedNamingTheRecord)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    const TCollection before = store.Load();
    // The family has to be free of marks at the start, so that a refusal comes from the action and
    // not from the data it began with.
    ASSERT_TRUE(ImpossibleRecords(before).Empty());
    const TCaught caught = Caught([&] { GetParam().Action(store, family); });
    EXPECT_EQ(caught.Kind, Kind::Refused);
    EXPECT_EQ(caught.Message, GetParam().Message);
    const TCollection after = TCollectionStore(file).Load();
    EXPECT_EQ(after.Animals, before.Animals);
    EXPECT_EQ(after.Clutches, before.Clutches);
}

// The type of the lambda's parameter tells this overload from the one for animals below, so the
// table writes it out instead of using auto. The changed copy is returned and nothing is stored.
TClutch Changed(TCollectionStore& store, TClutchId id, const std::function<void(TClutch&)>& change)
{
    TClutch clutch = store.Clutch(id);
    change(clutch);
    return clutch;
}

TAnimal Changed(TCollectionStore& store, TAnimalId id, const std::function<void(TAnimal&)>& change)
{
    TAnimal animal = store.Animal(id);
    change(animal);
    return animal;
}

// The sums start from 2 and 2 counted babies, Ember kept, and 5 eggs. Raising the first count to 4
// gives 6 counted, already too many, so the message leaves Ember out. Raising it to 3 gives 5
// counted, which fits, but 6 with Ember. Gus hatches in 2022 too and makes it 4 counted and 2
// kept. Dates of laying and hatching are compared by year: a clutch of 2019 suits Peach, who
// hatched that year, but comes before Bolt's 2020.
const TImpossible kImpossible[] = {
    {"MoreCountedThanEggs",
     [](auto& s, auto& f) { EditClutch(s, Changed(s, f.Clutch, [](TClutch& c) { c.Babies.at(0).Count = 4; })); },
     R"(cannot change the clutch of "Peach" and "Bolt": 6 babies are counted from 5 eggs)"},
    {"MoreCountedAndKeptThanEggs",
     [](auto& s, auto& f) { EditClutch(s, Changed(s, f.Clutch, [](TClutch& c) { c.Babies.at(0).Count = 3; })); },
     R"(cannot change the clutch of "Peach" and "Bolt": 6 babies (5 counted, 1 kept) came from 5 eggs)"},
    {"FewerEggsThanBabies",
     [](auto& s, auto& f) { EditClutch(s, Changed(s, f.Clutch, [](TClutch& c) { c.Eggs = 4; })); },
     R"(cannot change the clutch of "Peach" and "Bolt": 5 babies (4 counted, 1 kept) came from 4 eggs)"},
    {"AKeptBabyBeyondTheEggs",
     [](auto& s, auto& f) { s.AddAnimal(Hatched(Offspring("Gus", TSex::Male, f.Peach, f.Bolt), 2022)); },
     R"(cannot add "Gus": the clutch of "Peach" and "Bolt" laid 2022-05-02 would then be impossible: 6 babies (4 counted, 2 kept) came from 5 eggs)"},
    {"LaidBeforeTheSireHatched",
     [](auto& s, auto& f) { EditClutch(s, Changed(s, f.Clutch, [](TClutch& c) { c.Laid = "2019-06-01"; })); },
     R"(cannot change the clutch of "Peach" and "Bolt": it was laid in 2019, before its sire "Bolt" hatched (2020))"},
    {"LaidAfterToday",
     [](auto& s, auto& f) {
         // Reuses the stored clutch as a pattern for a new one. The first of March of next year is
         // after today on whatever day the test runs.
         s.RecordClutch(Changed(s, f.Clutch, [](TClutch& c) { c.Laid = std::to_string(ThisYear() + 1) + "-03-01"; }));
     },
     R"(cannot record the clutch of "Peach" and "Bolt": the laid date )" + std::to_string(ThisYear() + 1) +
         "-03-01 is after today"},
    {"HatchedBeforeItsDam",
     [](auto& s, auto& f) { EditAnimal(s, Changed(s, f.Ember, [](TAnimal& a) { a.Hatched = 2018; })); },
     R"(cannot change "Ember": it hatched in 2018, before its dam "Peach" (2019))"},
    {"ADamMadeYoungerThanHerDaughter",
     [](auto& s, auto& f) { EditAnimal(s, Changed(s, f.Peach, [](TAnimal& a) { a.Hatched = 2023; })); },
     R"(cannot change "Peach": "Ember" would then be impossible: it hatched in 2022, before its dam "Peach" (2023))"},
    {"ASireMadeYoungerThanHisBabies",
     [](auto& s, auto& f) { EditAnimal(s, Changed(s, f.Bolt, [](TAnimal& a) { a.Hatched = 2023; })); },
     R"(cannot change "Bolt": "Ember" would then be impossible: it hatched in 2022, before its sire "Bolt" (2023))"},
    {"ANameOnlyInAnotherCase", [](auto& s, auto&) { s.AddAnimal(Founder("peach", TSex::Female)); },
     R"(cannot add "peach": its name differs from "Peach" only in case)"},
    {"ARenameOnlyInAnotherCase",
     [](auto& s, auto& f) { EditAnimal(s, Changed(s, f.Ember, [](TAnimal& a) { a.Name = "BOLT"; })); },
     R"(cannot change "Ember": its name differs from "Bolt" only in case)"},
    {"AnImportOfAYoungParent",
     [](auto& s, auto&) {
         TCollection other;
         // Parents 1 and 2 are Ann and Ben once the loop below has numbered the list. Ben is older
         // than Cub, so Ann alone is at fault: 2024 is after 2023.
         other.Animals = {Hatched(Founder("Ann", TSex::Female), 2024), Hatched(Founder("Ben", TSex::Male), 2020),
                          Hatched(Offspring("Cub", TSex::Male, 1, 2), 2023)};
         for (std::size_t i = 0; i < other.Animals.size(); ++i) {
             other.Animals[i].Id = static_cast<TAnimalId>(i + 1);
         }
         s.Import(other);
     },
     R"(cannot import animal 3 ("Cub"): it hatched in 2023, before its dam "Ann" (2024))"},
};

INSTANTIATE_TEST_SUITE_P(Rules, ImpossibleTest, ::testing::ValuesIn(kImpossible),
                         [](const auto& info) { return info.param.Name; });

TEST(ImpossibleRecordsTest, NamesCompareInAnyCaseOfUnicode)
{
    // Case is ignored beyond ASCII as well, in accented Latin and in Greek letters. The accent
    // itself still counts, so "Émile" and "Emile" are two different names.
    EXPECT_EQ(NameKey("Émile"), NameKey("éMILE"));
    EXPECT_EQ(NameKey("ΣΟΦΙΑ"), NameKey("σοφια"));
    EXPECT_NE(NameKey("Émile"), NameKey("Emile"));
}

TEST(ImpossibleRecordsTest, AFileHoldingThemStillOpensAndMarksThem)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TFamily family;
    {
        // The block ends the first store's life before the raw connection opens the file. The raw
        // block below is closed the same way before the store reads it again.
        TCollectionStore store(file);
        family = AddFamily(store);
        store.AddAnimal(Founder("Rosie", TSex::Female));
    }
    // As an older program kept them, before these rules.
    {
        TRawDb raw(file);
        // The lowest id is the first baby row, the normal ones. Their count goes from 2 to 6,
        // which makes 8 together with the 2 Amel.
        raw.Exec("UPDATE clutch_baby SET count = 6 WHERE id = (SELECT min(id) FROM clutch_baby)");
        raw.Exec("UPDATE animal SET hatched = 2018 WHERE name = 'Ember'");
        // The table itself accepts a name that differs in case alone; the rule against it is the
        // store's, and raw SQL goes round the store.
        raw.Exec("INSERT INTO animal (name, sex, status, notes) VALUES ('rosie', 'female', 'active', '')");
    }
    TCollectionStore store(file);
    const TCollection collection = store.Load();
    // The three animals of the family, Rosie and rosie make 5, so loading leaves out none of the
    // doubtful records.
    ASSERT_EQ(collection.Animals.size(), 5U);
    const TImpossibleRecords marks = ImpossibleRecords(collection);
    // 2018 is before Peach's 2019 and Bolt's 2020. Both reasons are given, joined by a semicolon.
    EXPECT_EQ(marks.OfAnimal(family.Ember), R"(it hatched in 2018, before its dam "Peach" (2019); )"
                                            R"(it hatched in 2018, before its sire "Bolt" (2020))");
    // Ember, hatched in 2018, is no longer one of the clutch's babies.
    EXPECT_EQ(marks.OfClutch(family.Clutch), "8 babies are counted from 5 eggs");
    // Neither of the two names is taken to be the right one, so both animals are marked.
    EXPECT_EQ(marks.OfAnimal(store.FindAnimal("Rosie")->Id), R"(its name differs from "rosie" only in case)");
    EXPECT_EQ(marks.OfAnimal(store.FindAnimal("rosie")->Id), R"(its name differs from "Rosie" only in case)");
    // The mark goes to the animal with the impossible year, not to its parent. A record without
    // fault gives an empty text.
    EXPECT_EQ(marks.OfAnimal(family.Peach), "");

    // What was wrong before stays allowed beside an unrelated edit; a new
    // wrong is not.
    TAnimal ember = store.Animal(family.Ember);
    ember.Notes = "kept back";
    EditAnimal(store, ember);
    EXPECT_EQ(store.Animal(family.Ember).Notes, "kept back");
    TClutch clutch = store.Clutch(family.Clutch);
    // 8 babies from 5 eggs was there before, but this edit makes it 8 from 4. The reason has
    // changed, so the store treats it as new and refuses.
    clutch.Eggs = 4;
    EXPECT_EQ(Caught([&] { EditClutch(store, clutch); }).Message,
              R"(cannot change the clutch of "Peach" and "Bolt": 8 babies are counted from 4 eggs)");
}

TEST(ImpossibleRecordsTest, KeptBabiesBelongOnlyToTheOneClutchOfTheirYear)
{
    TCollection collection;
    // A collection built by hand, without a store: KeptBabies works from the clutch and the
    // collection it is given. Ember's year is 2022 and Fig's is 2023, and no clutch below was laid
    // in Fig's year.
    collection.Animals = {Hatched(Founder("Peach", TSex::Female), 2019), Hatched(Founder("Bolt", TSex::Male), 2019),
                          Hatched(Offspring("Ember", TSex::Female, 1, 2), 2022),
                          Hatched(Offspring("Fig", TSex::Male, 1, 2), 2023)};
    for (std::size_t i = 0; i < collection.Animals.size(); ++i) {
        collection.Animals[i].Id = static_cast<TAnimalId>(i + 1);
    }
    TClutch first = ClutchOf(1, 2);
    first.Id = 1;
    first.Laid = "2022-04-01";
    // A copy of the first clutch, so it has the same parents, and it is laid in the same year.
    TClutch second = first;
    second.Id = 2;
    second.Laid = "2022-08-01";
    TClutch undated = ClutchOf(1, 2);
    undated.Id = 3;
    collection.Clutches = {first, undated};
    // One clutch of the pair is dated 2022, so Ember is counted to it. The undated one has no year
    // to match, gets nothing and does not make the first one doubtful.
    EXPECT_EQ(KeptBabies(first, collection), 1);
    EXPECT_EQ(KeptBabies(undated, collection), 0);
    collection.Clutches = {first, second};
    // With two clutches of the pair in 2022 there is no telling which one Ember came from, so she
    // is not counted to the first.
    EXPECT_EQ(KeptBabies(first, collection), 0);
}

// --- Babies kept from a clutch are added with it ---

TEST(KeptBabiesTest, AreAddedWithTheClutchOrNotAtAll)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "collection.sqlite";
    TCollectionStore store(file);
    const TAnimalId peach = store.AddAnimal(Hatched(Founder("Peach", TSex::Female), 2019));
    const TAnimalId bolt = store.AddAnimal(Hatched(Founder("Bolt", TSex::Male), 2020));
    TClutch clutch = ClutchOf(peach, bolt, {{Looks({}), 3}});
    clutch.Laid = "2024-05-10";
    clutch.Eggs = 5;
    // The babies are given as founders, without parents or a hatch year. RecordClutch fills these
    // in from the clutch.
    const std::vector<TAnimal> kept = {Founder("Ash", TSex::Female, Looks({kAmel})), Founder("Oak", TSex::Unknown)};

    // A name taken refuses the clutch and every baby with it.
    const std::vector<TAnimal> clash = {kept[0], Founder("Bolt", TSex::Male)};
    EXPECT_EQ(Caught([&] { store.RecordClutch(clutch, clash); }).Message,
              R"(cannot add "Bolt": the name "Bolt" is already taken)");
    EXPECT_TRUE(store.Load().Clutches.empty());
    EXPECT_EQ(store.Load().Animals.size(), 2U);

    // More babies than eggs, with the counted ones.
    const std::vector<TAnimal> three = {kept[0], kept[1], Founder("Elm", TSex::Male)};
    EXPECT_EQ(
        Caught([&] { store.RecordClutch(clutch, three); }).Message,
        R"(cannot keep 3 babies from the clutch of "Peach" and "Bolt": 6 babies (3 counted, 3 kept) came from 5 eggs)");

    const TClutchId id = store.RecordClutch(clutch, kept);
    const TCollection stored = store.Load();
    ASSERT_EQ(stored.Animals.size(), 4U);
    // Peach and Bolt take places 0 and 1, and the babies follow in the order given, so stored
    // animal 2 is compared with kept baby 0.
    for (const std::size_t i : {2U, 3U}) {
        const TAnimal& baby = stored.Animals[i];
        EXPECT_EQ(baby.Name, kept[i - 2].Name);
        EXPECT_EQ(baby.Sex, kept[i - 2].Sex);
        EXPECT_EQ(baby.Looks, kept[i - 2].Looks);
        EXPECT_EQ(baby.Dam, peach);
        EXPECT_EQ(baby.Sire, bolt);
        // The year comes from the laid date, 2024-05-10.
        EXPECT_EQ(baby.Hatched, 2024);
    }
    // Same parents and same year as the clutch, so the count finds both babies again without a
    // separate link to it.
    EXPECT_EQ(KeptBabies(store.Clutch(id), stored), 2);
}

}  // namespace
}  // namespace clutchcast::test
