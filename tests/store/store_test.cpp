// The store's verbs on a real file: what goes in comes out, every rule
// refuses with its reason and changes nothing, imports are all or nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/collection_file.h"
#include "store/collection_rules.h"
#include "store/collection_store.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

// GoogleTest builds a new fixture object for each test, so each test starts with its own folder
// and no collection file in it. The folder goes away with the object, whether the test passed or
// failed.
class StoreTest : public ::testing::Test {
protected:
    TTempFolder folder;
    // Must stay declared after folder: members are initialised in declaration order and this one
    // calls folder.Path(). It is just a path; the file appears with the first write.
    std::filesystem::path file = folder.Path() / "collection.sqlite";
};

// A small family: two founders, their daughter, one animal of unknown sex, a
// possible het founder and one clutch of the pair.
struct TFamily {
    TAnimalId Peach = 0;
    TAnimalId Bolt = 0;
    TAnimalId Ember = 0;
    TAnimalId Dot = 0;
    TAnimalId Nova = 0;
    TClutchId Clutch = 0;
};

// Fills the store in an order that matters: Peach and Bolt go first because Ember and the clutch
// need the ids that AddAnimal returns. Many expected messages rest on this family, such as "she is
// the dam of "Ember" and of 1 clutch", so a further child or clutch here changes them.
TFamily AddFamily(TCollectionStore& store)
{
    TFamily family;
    // Peach shows Amel and carries two claims: a two-thirds het for Anery A, which is allowed
    // because she has no parents, and a het for Hypo with the certainty left at its default.
    family.Peach =
        store.AddAnimal(Founder("Peach", TSex::Female, Looks({kAmel}), {{kAneryA, THetCertainty::TwoThirds}, {kHypo}}));
    family.Bolt = store.AddAnimal(Founder("Bolt", TSex::Male, Looks({kHypo})));
    family.Ember = store.AddAnimal(Offspring("Ember", TSex::Female, family.Peach, family.Bolt, {}, {{kAmel}}));
    family.Dot = store.AddAnimal(Founder("Dot", TSex::Unknown));
    family.Nova = store.AddAnimal(Founder("Nova", TSex::Female, {}, {{kCaramel, THetCertainty::Half}}));
    // 8 normal and 2 Hypo babies make 10, which fits the 14 eggs set below. Raising the counts
    // above the eggs would make the record one the store refuses.
    TClutch clutch = ClutchOf(family.Peach, family.Bolt, {{Looks({}), 8}, {Looks({kHypo}), 2}});
    clutch.Laid = "2025-05-02";
    clutch.Eggs = 14;
    family.Clutch = store.RecordClutch(clutch);
    return family;
}

TEST_F(StoreTest, WhatIsAddedLoadsBackParentsFirst)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    // A founder added after the daughter becomes her parent by an edit: the
    // load still lists it before her.
    const TAnimalId late = store.AddAnimal(Founder("Late", TSex::Male));
    TAnimal ember = store.Animal(family.Ember);
    // Just the sire changes, so Ember keeps Peach as her dam. Late was added after Ember, and from
    // here on the order of adding is no longer an order of parents before children.
    ember.Sire = late;
    EditAnimal(store, ember);

    // A second store on the same path reads the records back, so the comparison covers what
    // reached the file and not what the first store object might remember.
    const TCollection loaded = TCollectionStore(file).Load();
    std::vector<std::string> names;
    names.reserve(loaded.Animals.size());
    for (const TAnimal& animal : loaded.Animals) {
        names.push_back(animal.Name);
    }
    // Late was added sixth but comes third, just ahead of Ember, who now needs him. The others
    // keep the order in which they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"Peach", "Bolt", "Late", "Ember", "Dot", "Nova"}));

    TAnimal peach = Founder("Peach", TSex::Female, Looks({kAmel}), {{kAneryA, THetCertainty::TwoThirds}, {kHypo}});
    // The expected record is built anew rather than read from the store. The builder sets no id,
    // so the one the store gave is copied in before the whole records are compared.
    peach.Id = family.Peach;
    EXPECT_EQ(loaded.Animals[0], peach);
    TAnimal expectedEmber = Offspring("Ember", TSex::Female, family.Peach, late, {}, {{kAmel}});
    expectedEmber.Id = family.Ember;
    EXPECT_EQ(loaded.Animals[3], expectedEmber);

    // An assertion that stops the test, because the lines below index the first clutch and would
    // read past the end of an empty list.
    ASSERT_EQ(loaded.Clutches.size(), 1U);
    TClutch clutch = ClutchOf(family.Peach, family.Bolt, {{Looks({}), 8}, {Looks({kHypo}), 2}});
    clutch.Id = family.Clutch;
    clutch.Laid = "2025-05-02";
    clutch.Eggs = 14;
    EXPECT_EQ(loaded.Clutches[0], clutch);
    EXPECT_EQ(store.Clutch(family.Clutch), clutch);
    // Bolt is the sire here, so the search must look at both parents and not at the dam alone. Dot
    // is a parent of nothing and gets an empty list, not an error.
    EXPECT_EQ(store.ClutchesOf(family.Bolt), std::vector<TClutch>{clutch});
    EXPECT_TRUE(store.ClutchesOf(family.Dot).empty());
}

TEST_F(StoreTest, EveryFieldSurvivesTheFile)
{
    // A look of two alleles, a dominant one held twice, and every kind of claim.
    TAnimal animal =
        Founder("Ünïcode “Ruby” 🐍", TSex::Female, Looks({kAneryA, kCharcoal, kStripe, kTessera}),
                {{kCaramel, THetCertainty::TwoThirds}, {kHypo}, {StoreGene("Lavender"), THetCertainty::Half}});
    // Ultramel is a look of the Albino locus, as Amel is. It can be added because no other look of
    // that locus is among the genes above; with Amel there the store would refuse the animal.
    animal.Looks.Include(StoreLook("Ultramel"));
    // A homozygous claim needs the look to be shown, so Tessera is also in the list of looks
    // above.
    animal.Homozygous = {kTessera};
    animal.Hatched = 2021;
    animal.Status = TStatus::Holdback;
    // The quote, semicolon and dashes would end an SQL statement early if the notes were pasted
    // into its text, and the line break must survive too. The note comes back unchanged only when
    // it is handled as plain data.
    animal.Notes = "Robert'); DROP TABLE animal;--\nsecond line";
    TCollectionStore store(file);
    // The record is passed before it has its id, and the returned id then completes it, so that it
    // can be compared with what the file gives back.
    animal.Id = store.AddAnimal(animal);
    EXPECT_EQ(TCollectionStore(file).Animal(animal.Id), animal);
    EXPECT_EQ(TCollectionStore(file).FindAnimal(animal.Name), animal);
    // The name holds "Ruby" as a part. FindAnimal compares whole names, so the part finds nothing.
    EXPECT_EQ(store.FindAnimal("Ruby"), std::nullopt);
}

TEST_F(StoreTest, ReadingAMissingFileMakesNothing)
{
    const std::filesystem::path nested = folder.Path() / "data" / "clutchcast" / "collection.sqlite";
    TCollectionStore store(nested);
    EXPECT_TRUE(store.Load().Animals.empty());
    EXPECT_EQ(store.FindAnimal("Peach"), std::nullopt);
    // The two lookups report absence differently: FindAnimal returns an empty optional, while
    // Animal throws a NotFound error for an id it does not have.
    EXPECT_EQ(Caught([&] { (void)store.Animal(1); }).Kind, TStoreErrorKind::NotFound);
    // Looks at the topmost missing folder, so it also catches a constructor or a read that creates
    // parent folders without creating the file.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data"));

    // The first write has to make both missing folders as well as the file.
    store.AddAnimal(Founder("Peach", TSex::Female));
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    EXPECT_EQ(TCollectionStore(nested).Load().Animals.size(), 1U);
}

TEST_F(StoreTest, AnEmptyFileIsNoCollectionYet)
{
    // Zero bytes on disk is a different case from no file at all: the path exists, yet it holds no
    // tables. Reads treat it as an empty collection, and the add below turns it into a real one.
    WriteBytes(file, "");
    TCollectionStore store(file);
    EXPECT_TRUE(store.Load().Animals.empty());
    // The reads must not set up tables on their own; the file is still zero bytes long until
    // something is added.
    EXPECT_EQ(ReadBytes(file), "");
    store.AddAnimal(Founder("Peach", TSex::Female));
    EXPECT_EQ(TCollectionStore(file).Load().Animals.size(), 1U);
}

TEST(DefaultCollectionPath, FollowsXdgDataHomeElseHome)
{
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv changes the variable. The pointer itself is afterwards used just to tell "was set"
    // from "was not set".
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";

    ::setenv("HOME", "/home/keeper", 1);
    ::setenv("XDG_DATA_HOME", "/data/share", 1);
    // HOME is set as well at this point, so the result shows that XDG_DATA_HOME goes first.
    EXPECT_EQ(DefaultCollectionPath(), "/data/share/clutchcast/collection.sqlite");
    ::setenv("XDG_DATA_HOME", "relative/share", 1);  // not absolute: ignored
    EXPECT_EQ(DefaultCollectionPath(), "/home/keeper/.local/share/clutchcast/collection.sqlite");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultCollectionPath(), "/home/keeper/.local/share/clutchcast/collection.sqlite");

    // The environment belongs to the whole process, so it is put back for the tests that follow.
    // No else branch is needed here because the variable is already unset by now; HOME was set
    // above and does need one.
    if (oldXdg != nullptr) {
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    }
    if (oldHome != nullptr) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST_F(StoreTest, ARenameKeepsEveryLink)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    // Parents and clutches refer to an animal by id. The edit keeps the id and changes the name,
    // so no other record has to be touched.
    TAnimal peach = store.Animal(family.Peach);
    peach.Name = "Peaches";
    EditAnimal(store, peach);

    EXPECT_EQ(store.FindAnimal("Peach"), std::nullopt);
    EXPECT_EQ(store.FindAnimal("Peaches")->Id, family.Peach);
    EXPECT_EQ(store.Animal(family.Ember).Dam, family.Peach);
    EXPECT_EQ(store.Clutch(family.Clutch).Dam, family.Peach);
    // The refusal speaks of "Peaches": names in messages come from the records as they stand now,
    // not from the time the links were made.
    const TCaught removal = Caught([&] { RemoveAnimal(store, family.Peach); });
    EXPECT_EQ(removal.Message, R"(cannot remove "Peaches": she is the dam of "Ember" and of 1 clutch)");
}

TEST_F(StoreTest, RecordsGoOnceNothingDependsOnThem)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    // With Ember gone, the refusal for Peach lists the clutch alone. Each dependent record blocks
    // the removal by itself, so the clutch has to go before Peach can.
    RemoveAnimal(store, family.Ember);
    EXPECT_EQ(Caught([&] { RemoveAnimal(store, family.Peach); }).Message,
              R"(cannot remove "Peach": she is the dam of 1 clutch)");
    RemoveClutch(store, family.Clutch);
    RemoveAnimal(store, family.Peach);
    // With no offspring left, Bolt may be recorded as of unknown sex.
    TAnimal bolt = store.Animal(family.Bolt);
    // The same edit is refused while Bolt is still a sire, as the SireTurnedUnknown case shows.
    // The sex is tied to the records that use it, not fixed once and for all.
    bolt.Sex = TSex::Unknown;
    EditAnimal(store, bolt);

    std::vector<std::string> names;
    for (const TAnimal& animal : store.Load().Animals) {
        names.push_back(animal.Name);
    }
    // Peach and Ember are gone, and the three that remain keep their order.
    EXPECT_EQ(names, (std::vector<std::string>{"Bolt", "Dot", "Nova"}));
    EXPECT_TRUE(store.Load().Clutches.empty());
}

TEST_F(StoreTest, AClutchIsEditedWhole)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    TClutch clutch = store.Clutch(family.Clutch);
    // Clearing an optional field must overwrite the stored 14 eggs and the date. An edit that
    // skipped empty fields would leave the old values in the file.
    clutch.Eggs = std::nullopt;
    clutch.Laid = std::nullopt;
    // One entry replaces two. The old counts of 8 and 2 must disappear, or the reloaded clutch
    // would list three looks.
    clutch.Babies = {{Looks({kAmel, kAneryA}), 3}};
    // Nova can take the place of the dam because she is female and in the collection.
    clutch.Dam = family.Nova;
    EditClutch(store, clutch);
    EXPECT_EQ(TCollectionStore(file).Clutch(family.Clutch), clutch);
}

// --- Every rule refuses with its reason and leaves the file as it was ---

struct TRefusal {
    // Also serves as the test's name in GoogleTest, so it must be unique in the table and made of
    // letters and digits, without spaces.
    std::string Name;
    // Gets the store and the family when the test runs, since neither exists yet when the table is
    // built.
    std::function<void(TCollectionStore&, const TFamily&)> Action;
    TStoreErrorKind Kind;
    std::string Message;
};

// StoreTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class RefusalTest : public StoreTest, public ::testing::WithParamInterface<TRefusal> { };

TEST_P(RefusalTest, RefusesWithTheReasonAndChangesNothing)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    // Taken after the family is in place, so it is the exact state that a refused action has to
    // leave behind.
    const TCollection before = store.Load();
    // If the action throws no store error, Caught returns the text "no error", and the comparison
    // of messages below fails.
    const TCaught caught = Caught([&] { GetParam().Action(store, family); });
    EXPECT_EQ(caught.Message, GetParam().Message);
    EXPECT_EQ(caught.Kind, GetParam().Kind);
    // Read through a new store, so that a change half written to the file would show.
    const TCollection after = TCollectionStore(file).Load();
    EXPECT_EQ(after.Animals, before.Animals);
    EXPECT_EQ(after.Clutches, before.Clutches);
}

// Returns the stored record with one change applied and writes nothing. The cases hand the result
// to EditAnimal, so everything but the changed field is what the store already accepted.
TAnimal Edited(TCollectionStore& store, TAnimalId id, const std::function<void(TAnimal&)>& change)
{
    TAnimal animal = store.Animal(id);
    change(animal);
    return animal;
}

using Kind = TStoreErrorKind;

// Each message names the verb, the record and the reason. In raw strings the backslash is part of
// the expected text: a name with byte 0xff is shown as the four characters \xff. The bidirectional
// and zero-width cases use ordinary strings, so there the character itself is expected in the
// message. A name of 61 letters is too long and is quoted as its first 60 and three dots. Messages
// that give a range of hatch years are built with ThisYear(), so they stay right as years pass.
const TRefusal kRefusals[] = {
    // Names.
    {"NameTaken", [](auto& s, auto&) { s.AddAnimal(Founder("Peach", TSex::Male)); }, Kind::Refused,
     R"(cannot add "Peach": the name "Peach" is already taken)"},
    {"NameEmpty", [](auto& s, auto&) { s.AddAnimal(Founder("", TSex::Male)); }, Kind::Refused,
     R"(cannot add "": the name is empty)"},
    {"NameUntrimmed", [](auto& s, auto&) { s.AddAnimal(Founder(" Fig", TSex::Male)); }, Kind::Refused,
     R"(cannot add " Fig": the name " Fig" has spaces at its ends)"},
    {"NameNotUtf8", [](auto& s, auto&) { s.AddAnimal(Founder("Fig\xff", TSex::Male)); }, Kind::Refused,
     R"(cannot add "Fig\xff": the name is not valid UTF-8)"},
    {"NameWithNewline", [](auto& s, auto&) { s.AddAnimal(Founder("Fig\nTree", TSex::Male)); }, Kind::Refused,
     R"(cannot add "Fig\x0aTree": the name holds a control character)"},
    {"NameWithC1Control", [](auto& s, auto&) { s.AddAnimal(Founder("Fig\u009b2J", TSex::Male)); }, Kind::Refused,
     R"(cannot add "Fig\u009b2J": the name holds a control character)"},
    {"NameWithDelete", [](auto& s, auto&) { s.AddAnimal(Founder("Fig\x7f", TSex::Male)); }, Kind::Refused,
     R"(cannot add "Fig\x7f": the name holds a control character)"},
    {"NameWithRightToLeftOverride", [](auto& s, auto&) { s.AddAnimal(Founder("Rlo\u202egnp.exe", TSex::Male)); },
     Kind::Refused, "cannot add \"Rlo\u202egnp.exe\": the name holds a bidirectional control character"},
    {"NameWithIsolate", [](auto& s, auto&) { s.AddAnimal(Founder("Fig\u2067", TSex::Male)); }, Kind::Refused,
     "cannot add \"Fig\u2067\": the name holds a bidirectional control character"},
    {"NameWithRightToLeftMark", [](auto& s, auto&) { s.AddAnimal(Founder("Fig\u200f", TSex::Male)); }, Kind::Refused,
     "cannot add \"Fig\u200f\": the name holds a bidirectional control character"},
    {"NameWithZeroWidthSpace", [](auto& s, auto&) { s.AddAnimal(Founder("Pea\u200bch", TSex::Male)); }, Kind::Refused,
     "cannot add \"Pea\u200bch\": the name holds a zero-width character"},
    {"NameWithByteOrderMark", [](auto& s, auto&) { s.AddAnimal(Founder("\ufeffFig", TSex::Male)); }, Kind::Refused,
     "cannot add \"\ufeffFig\": the name holds a zero-width character"},
    {"NameTooLong", [](auto& s, auto&) { s.AddAnimal(Founder(std::string(61, 'x'), TSex::Male)); }, Kind::Refused,
     "cannot add \"" + std::string(60, 'x') + "...\": the name \"" + std::string(60, 'x') +
         "...\" is longer than 60 characters"},
    {"NameRenamedOntoAnother",
     [](auto& s, auto& f) { EditAnimal(s, Edited(s, f.Ember, [](TAnimal& a) { a.Name = "Peach"; })); }, Kind::Refused,
     R"(cannot change "Ember": the name "Peach" is already taken)"},
    // Fields.
    {"SexOutOfRange", [](auto& s, auto&) { s.AddAnimal(Founder("Fig", static_cast<TSex>(7))); }, Kind::Refused,
     R"(cannot add "Fig": the sex is none of female, male or unknown)"},
    {"TwoLooksOfOneLocus",
     [](auto& s, auto&) {
         // Built in steps because the Looks helper takes genes shown alone, while Ultramel is
         // found by the name of the look. Amel and Ultramel belong to one locus, Albino, and an
         // animal can show one look of each.
         TAnimal fig = Founder("Fig", TSex::Male, Looks({kAmel}));
         fig.Looks.Include(StoreLook("Ultramel"));
         s.AddAnimal(fig);
     },
     Kind::Refused, R"(cannot add "Fig": the looks hold two looks of Albino: Amel and Ultramel)"},
    {"ALookOfNoLocus", [](auto& s, auto&) { s.AddAnimal(Founder("Fig", TSex::Male, TLooks{999})); }, Kind::Refused,
     R"(cannot add "Fig": the looks hold a look of no locus (999))"},
    {"ClaimsNoGenotypeHolds",
     [](auto& s, auto&) {
         // Each claim could stand alone. Together they contradict the normal look, because one
         // Motley with one Stripe shows Motley, so the claims have to be checked against the looks
         // as a set.
         s.AddAnimal(Founder("Fig", TSex::Male, {}, {{kMotley}, {kStripe}}));
     },
     Kind::Refused,
     R"(cannot add "Fig": het Motley with het Stripe on a normal-looking animal: Motley with Stripe shows Motley)"},
    {"HomozygousWithoutTheLook",
     [](auto& s, auto&) {
         // Homozygous Tessera would be visible, yet no look is recorded. The claim is refused
         // instead of the look being added silently.
         TAnimal fig = Founder("Fig", TSex::Male);
         fig.Homozygous = {kTessera};
         s.AddAnimal(fig);
     },
     Kind::Refused, R"(cannot add "Fig": homozygous Tessera on a normal-looking animal: it would show Tessera)"},
    {"HetOfAShownGene", [](auto& s, auto&) { s.AddAnimal(Founder("Fig", TSex::Male, Looks({kAmel}), {{kAmel}})); },
     Kind::Refused, R"(cannot add "Fig": it shows Amel, so it cannot be "het Amel")"},
    {"HetClaimedTwice",
     [](auto& s, auto&) {
         // The certainties differ, but both claims are about Hypo. A second claim for a gene is
         // refused whatever its certainty.
         s.AddAnimal(Founder("Fig", TSex::Male, {}, {{kHypo}, {kHypo, THetCertainty::Half}}));
     },
     Kind::Refused, R"(cannot add "Fig": het Hypo is claimed twice)"},
    {"PossibleHetOnAnAnimalWithParents",
     [](auto& s, auto& f) {
         // A two-thirds claim prints as 66%. Both parents are valid here, so the claim is the one
         // thing wrong; Ember's proven het Amel, also with parents, is accepted in AddFamily.
         s.AddAnimal(Offspring("Fig", TSex::Male, f.Peach, f.Bolt, {}, {{kAneryA, THetCertainty::TwoThirds}}));
     },
     Kind::Refused,
     R"(cannot add "Fig": "66% het Anery A" is kept only on a founder: on an animal with parents the chances )"
     R"(come from its parents (only a proven "het" can be kept))"},
    {"PossibleHetFounderGivenParents",
     [](auto& s, auto& f) {
         // Nova's half claim was fine while she was a founder. The edit does not touch the claim,
         // so the store must check the whole record again and not just the fields that changed.
         EditAnimal(s, Edited(s, f.Nova, [&f](TAnimal& a) {
                        a.Dam = f.Peach;
                        a.Sire = f.Bolt;
                    }));
     },
     Kind::Refused,
     R"(cannot change "Nova": "50% het Caramel" is kept only on a founder: on an animal with parents the chances )"
     R"(come from its parents (only a proven "het" can be kept))"},
    {"HatchedTooEarly", [](auto& s, auto& f) { EditAnimal(s, Edited(s, f.Dot, [](TAnimal& a) { a.Hatched = 1800; })); },
     Kind::Refused,
     "cannot change \"Dot\": the hatch year 1800 is not plausible (1950 to " + std::to_string(ThisYear()) + ")"},
    {"HatchedNextYear",
     [](auto& s, auto& f) { EditAnimal(s, Edited(s, f.Dot, [](TAnimal& a) { a.Hatched = ThisYear() + 1; })); },
     Kind::Refused,
     "cannot change \"Dot\": the hatch year " + std::to_string(ThisYear() + 1) + " is not plausible (1950 to " +
         std::to_string(ThisYear()) + ")"},
    // Parents.
    {"OnlyADam",
     [](auto& s, auto& f) {
         // The Offspring builder takes both parents, so a record with a dam alone is made by
         // setting the field on a founder.
         TAnimal fig = Founder("Fig", TSex::Male);
         fig.Dam = f.Peach;
         s.AddAnimal(fig);
     },
     Kind::Refused, R"(cannot add "Fig": it has a dam but no sire: give both parents or none)"},
    {"DamIsMale", [](auto& s, auto& f) { s.AddAnimal(Offspring("Fig", TSex::Male, f.Bolt, f.Bolt)); }, Kind::Refused,
     R"(cannot add "Fig": its dam "Bolt" is male, not female)"},
    {"SireOfUnknownSex", [](auto& s, auto& f) { s.AddAnimal(Offspring("Fig", TSex::Male, f.Peach, f.Dot)); },
     Kind::Refused, R"(cannot add "Fig": its sire "Dot" is unknown, not male)"},
    {"DamMissing", [](auto& s, auto& f) { s.AddAnimal(Offspring("Fig", TSex::Male, 99, f.Bolt)); }, Kind::Refused,
     R"(cannot add "Fig": its dam (id 99) is not in the collection)"},
    {"OwnDam",
     [](auto& s, auto& f) {
         // Peach's claims are cleared because her two-thirds het would itself be refused on an
         // animal with parents. What remains wrong is the link to herself.
         EditAnimal(s, Edited(s, f.Peach, [&f](TAnimal& a) {
                        a.Hets = {};
                        a.Dam = f.Peach;
                        a.Sire = f.Bolt;
                    }));
     },
     Kind::Refused, R"(cannot change "Peach": it cannot be its own dam)"},
    {"OwnAncestor",
     [](auto& s, auto& f) {
         // Ember is Peach's daughter, so naming her as Peach's dam closes a loop of two steps:
         // Peach to Ember and back to Peach. The claims are cleared for the same reason as in the
         // case above.
         EditAnimal(s, Edited(s, f.Peach, [&f](TAnimal& a) {
                        a.Hets = {};
                        a.Dam = f.Ember;
                        a.Sire = f.Bolt;
                    }));
     },
     Kind::Refused, R"(cannot change "Peach": it would be its own ancestor through its dam "Ember")"},
    {"DamTurnedMale",
     [](auto& s, auto& f) { EditAnimal(s, Edited(s, f.Peach, [](TAnimal& a) { a.Sex = TSex::Male; })); }, Kind::Refused,
     R"(cannot change "Peach": she is the dam of "Ember" and of 1 clutch, so she must stay female)"},
    {"SireTurnedUnknown",
     [](auto& s, auto& f) { EditAnimal(s, Edited(s, f.Bolt, [](TAnimal& a) { a.Sex = TSex::Unknown; })); },
     Kind::Refused, R"(cannot change "Bolt": he is the sire of "Ember" and of 1 clutch, so he must stay male)"},
    {"EditMissing",
     [](auto& s, auto& f) {
         // Calls the store's own EditAnimal and not the test helper. The helper first reads the
         // record by id and would already throw for 99, so the edit itself would not be reached.
         TAnimal ghost = s.Animal(f.Dot);
         ghost.Id = 99;
         s.EditAnimal(ghost, ghost);
     },
     Kind::NotFound, "no animal with id 99 in the collection"},
    // Removing.
    {"RemoveADam", [](auto& s, auto& f) { RemoveAnimal(s, f.Peach); }, Kind::Refused,
     R"(cannot remove "Peach": she is the dam of "Ember" and of 1 clutch)"},
    {"RemoveASire", [](auto& s, auto& f) { RemoveAnimal(s, f.Bolt); }, Kind::Refused,
     R"(cannot remove "Bolt": he is the sire of "Ember" and of 1 clutch)"},
    {"RemoveMissing",
     [](auto& s, auto& f) {
         // A copy of a real record with an unused id, passed directly to the store, so that the
         // removal has to notice the missing animal.
         TAnimal ghost = s.Animal(f.Dot);
         ghost.Id = 99;
         s.RemoveAnimal(ghost);
     },
     Kind::NotFound, "no animal with id 99 in the collection"},
    // Clutches.
    {"ClutchDamIsMale", [](auto& s, auto& f) { s.RecordClutch(ClutchOf(f.Bolt, f.Bolt)); }, Kind::Refused,
     R"(cannot record the clutch of "Bolt" and "Bolt": its dam "Bolt" is male, not female)"},
    {"ClutchSireMissing", [](auto& s, auto& f) { s.RecordClutch(ClutchOf(f.Peach, 99)); }, Kind::Refused,
     R"(cannot record the clutch of "Peach" and id 99: its sire (id 99) is not in the collection)"},
    {"ClutchNegativeEggs",
     [](auto& s, auto& f) {
         // A clutch that is otherwise valid, so the number of eggs is what the store must object
         // to.
         TClutch clutch = ClutchOf(f.Peach, f.Bolt);
         clutch.Eggs = -1;
         s.RecordClutch(clutch);
     },
     Kind::Refused, R"(cannot record the clutch of "Peach" and "Bolt": the number of eggs cannot be negative (-1))"},
    {"ClutchNoBabiesCounted",
     [](auto& s, auto& f) {
         // An entry with a count of 0 is refused rather than dropped. The message names the pair
         // of looks, Amel with Anery A, as "Snow", and ends with the count it was given.
         s.RecordClutch(ClutchOf(f.Peach, f.Bolt, {{Looks({kAmel, kAneryA}), 0}}));
     },
     Kind::Refused,
     R"(cannot record the clutch of "Peach" and "Bolt": the count of "Snow" babies must be above 0 (0))"},
    {"ClutchLookTwice",
     [](auto& s, auto& f) {
         // Both entries are the normal look. The counts 1 and 2 are not added up; a look may
         // appear once in a clutch.
         s.RecordClutch(ClutchOf(f.Peach, f.Bolt, {{Looks({}), 1}, {Looks({}), 2}}));
     },
     Kind::Refused, R"(cannot record the clutch of "Peach" and "Bolt": the babies' look "normal" is listed twice)"},
    {"ClutchLaidNoDay",
     [](auto& s, auto& f) {
         // The form is right but the day does not exist: 2025 is no leap year, so February ends on
         // the 28th.
         TClutch clutch = ClutchOf(f.Peach, f.Bolt);
         clutch.Laid = "2025-02-29";
         s.RecordClutch(clutch);
     },
     Kind::Refused,
     R"(cannot record the clutch of "Peach" and "Bolt": the laid date "2025-02-29" is no date of the form YYYY-MM-DD)"},
    {"ClutchLaidShortForm",
     [](auto& s, auto& f) {
         // This is a real day written without leading zeros. Month and day need two digits each.
         TClutch clutch = ClutchOf(f.Peach, f.Bolt);
         clutch.Laid = "2025-5-2";
         s.RecordClutch(clutch);
     },
     Kind::Refused,
     R"(cannot record the clutch of "Peach" and "Bolt": the laid date "2025-5-2" is no date of the form YYYY-MM-DD)"},
    {"ClutchEditedToAMaleDam",
     [](auto& s, auto& f) {
         // The message still speaks of "Peach" and "Bolt": a refused change names the clutch by
         // its stored parents, not by the ones in the edit.
         TClutch clutch = s.Clutch(f.Clutch);
         clutch.Dam = f.Bolt;
         EditClutch(s, clutch);
     },
     Kind::Refused, R"(cannot change the clutch of "Peach" and "Bolt": its dam "Bolt" is male, not female)"},
    {"ClutchEditMissing",
     [](auto& s, auto& f) {
         // As with animals, the store is called directly, because the helper would fail on its own
         // read of clutch 99.
         TClutch clutch = s.Clutch(f.Clutch);
         clutch.Id = 99;
         s.EditClutch(clutch, clutch);
     },
     Kind::NotFound, "no clutch with id 99 in the collection"},
    {"ClutchRemoveMissing",
     [](auto& s, auto& f) {
         TClutch clutch = s.Clutch(f.Clutch);
         clutch.Id = 99;
         s.RemoveClutch(clutch);
     },
     Kind::NotFound, "no clutch with id 99 in the collection"},
};

// The generator turns the Name field into the test's name, so a failure shows which rule broke
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Rules, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.Name; });

// --- Import ---

TEST_F(StoreTest, ImportIsAllOrNothing)
{
    TCollectionStore store(file);
    store.AddAnimal(Founder("Peach", TSex::Female));
    const TCollection before = store.Load();

    // The third animal names a male as its dam: nothing of the file is kept.
    TCollection incoming;
    // Once the loop below has numbered the animals, id 2 is Flint, so Fig has a male as dam and as
    // sire. Fog stands after the faulty record to show that a good one there is not kept either.
    incoming.Animals = {Founder("Fern", TSex::Female), Founder("Flint", TSex::Male), Offspring("Fig", TSex::Male, 2, 2),
                        Founder("Fog", TSex::Male)};
    for (std::size_t i = 0; i < incoming.Animals.size(); ++i) {
        // Ids in an incoming collection serve to link its own records. Numbering from 1 lets the
        // parents above be written as positions in the list.
        incoming.Animals[i].Id = static_cast<TAnimalId>(i + 1);
    }
    // Fern and Flint are valid and come before the fault, so they must be undone with it.
    EXPECT_EQ(Caught([&] { store.Import(incoming); }).Message,
              R"(cannot import animal 3 ("Fig"): its dam "Flint" is male, not female)");
    EXPECT_EQ(TCollectionStore(file).Load().Animals, before.Animals);

    // A name the store already holds refuses the file the same way.
    incoming.Animals[2] = Offspring("Peach", TSex::Male, 1, 2);
    // The replacement is a new record without an id, so it gets number 3 again. Its parents, Fern
    // and Flint, are now right, which leaves the name as the one fault.
    incoming.Animals[2].Id = 3;
    EXPECT_EQ(Caught([&] { store.Import(incoming); }).Message,
              R"(cannot import animal 3 ("Peach"): the name "Peach" is already taken)");
    EXPECT_EQ(TCollectionStore(file).Load().Animals, before.Animals);

    // So does a bad clutch after good animals.
    incoming.Animals[2].Name = "Fig";
    // The second clutch swaps the parents of the first. By then four good animals and one good
    // clutch have been accepted, and all of it has to go.
    incoming.Clutches = {ClutchOf(1, 2), ClutchOf(2, 1)};
    EXPECT_EQ(Caught([&] { store.Import(incoming); }).Message,
              R"(cannot import clutch 2 (the clutch of "Flint" and "Fern"): its dam "Flint" is male, not female)");
    EXPECT_EQ(TCollectionStore(file).Load().Animals, before.Animals);
    EXPECT_TRUE(TCollectionStore(file).Load().Clutches.empty());

    incoming.Clutches.pop_back();
    // The same animals go in now that the faulty clutch is gone. Had one of the refused imports
    // left Fern or Flint behind, their names would be taken here.
    const TImportIds ids = store.Import(incoming);
    EXPECT_EQ(ids.Animals.size(), 4U);
    // The returned ids follow the order of the incoming lists: entry 2 is Fig and entry 0 is Fern.
    // The store already held Peach, so the links have to be rewritten from incoming ids to stored
    // ones.
    EXPECT_EQ(store.Animal(ids.Animals[2]).Dam, ids.Animals[0]);
    EXPECT_EQ(store.Clutch(ids.Clutches.at(0)).Sire, ids.Animals[1]);
}

TEST_F(StoreTest, ImportTakesOffspringBeforeTheirParentsAndRefusesLoops)
{
    TCollection incoming;
    incoming.Animals = {Offspring("Kit", TSex::Male, 20, 30), Founder("Ma", TSex::Female), Founder("Pa", TSex::Male)};
    // The ids 10, 20 and 30 are neither positions nor ids the new store would be likely to hand
    // out, so the link from Kit to Ma works only when it is translated.
    incoming.Animals[0].Id = 10;
    incoming.Animals[1].Id = 20;
    incoming.Animals[2].Id = 30;
    TCollectionStore store(file);
    const TImportIds ids = store.Import(incoming);
    EXPECT_EQ(store.Animal(ids.Animals[0]).Dam, ids.Animals[1]);

    // A has B as dam and B has A, so there is no order in which parents come before children. C is
    // a valid sire for both and leaves the loop as the one fault.
    incoming.Animals = {Offspring("A", TSex::Female, 2, 3), Offspring("B", TSex::Female, 1, 3),
                        Founder("C", TSex::Male)};
    for (std::size_t i = 0; i < incoming.Animals.size(); ++i) {
        incoming.Animals[i].Id = static_cast<TAnimalId>(i + 1);
    }
    // Imported into another file, so Kit, Ma and Pa play no part in the result.
    EXPECT_EQ(Caught([&] { TCollectionStore(folder.Path() / "other.sqlite").Import(incoming); }).Message,
              R"(cannot import animal 1 ("A") would be its own ancestor)");
}

TEST_F(StoreTest, AnExportImportedIntoAnEmptyStoreIsTheSameCollection)
{
    TCollectionStore store(file);
    const TFamily family = AddFamily(store);
    TAnimal ember = store.Animal(family.Ember);
    // Sets fields that AddFamily leaves alone, and puts quotation marks into the notes, so the
    // exported text must carry them and give them back unchanged.
    ember.Hatched = 2024;
    ember.Status = TStatus::Sold;
    ember.Notes = "to \"Anna\"";
    EditAnimal(store, ember);
    const TCollection original = store.Load();
    const std::string exported = WriteCollectionFile(original);

    TCollectionStore copy(folder.Path() / "copy.sqlite");
    // The text is parsed and imported into a second file, so the trip covers the writer, the
    // reader and the import together.
    copy.Import(ReadCollectionFile(exported));
    const TCollection copied = copy.Load();
    // Exporting the copy must give the same text byte for byte, which also fixes the order in
    // which records are written.
    EXPECT_EQ(WriteCollectionFile(copied), exported);
    // Ids are the store's own; here both stores handed them out alike.
    EXPECT_EQ(copied.Animals, original.Animals);
    EXPECT_EQ(copied.Clutches, original.Clutches);
}

}  // namespace
}  // namespace clutchcast::test
