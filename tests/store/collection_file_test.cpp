// The collection file: the exact text written, what is read back, and a
// table of bad documents with the one line each is refused with.

#include <gtest/gtest.h>

#include <string>

#include "store/collection_file.h"
#include "store/collection_rules.h"
#include "store/trait_text.h"
#include "store_test_support.h"

namespace clutchcast::test {
namespace {

// Holds the collection file format to fixed text in both directions. SmallCollection builds three
// animals and two clutches in memory, and kSmallFile is the text they must become and be read back
// from. A sweep then turns sets of looks into words and reads them back, so the naming and the
// parsing of traits cannot drift apart. The last part feeds ReadCollectionFile a table of broken
// documents and compares the error kind and the whole message, so rewording a message in the
// reader means changing its row here too.
TCollection SmallCollection()
{
    TCollection collection;
    TAnimal peach = Founder("Peach", TSex::Female, Looks({kAmel}), {{kAneryA, THetCertainty::TwoThirds}, {kHypo}});
    peach.Id = 1;
    peach.Hatched = 2023;
    TAnimal bolt = Founder("Bolt", TSex::Male, Looks({kAmel, kAneryA}));
    bolt.Id = 2;
    // The parents are given as the ids 1 and 2 set by hand above, so those ids must agree with
    // Peach and Bolt. The file has no ids at all: it writes the same link as the names "Peach" and
    // "Bolt".
    TAnimal ember = Offspring("Ember", TSex::Unknown, 1, 2, Looks({kAmel}), {{kAneryA}});
    ember.Id = 3;
    ember.Status = TStatus::Sold;
    // The quotes in the note make the writer escape them; in the file they stand as \" inside the
    // JSON string.
    ember.Notes = "to \"Anna\"";
    collection.Animals = {peach, bolt, ember};
    // The baby counts add up to 8 + 2 + 1 = 11 while 14 eggs are set below, so the file has to
    // keep the two numbers apart and not derive one from the other.
    TClutch clutch = ClutchOf(1, 2, {{Looks({}), 8}, {Looks({kAmel}), 2}, {Looks({kAmel, kAneryA}), 1}});
    clutch.Laid = "2025-05-02";
    clutch.Eggs = 14;
    // The second clutch has nothing but its parents, which covers the empty forms: null for the
    // laid date and the eggs, and an empty list of babies.
    collection.Clutches = {clutch, ClutchOf(1, 2)};
    return collection;
}

// The comparison is byte for byte, so the indent of two spaces, the order of the members and the
// newline after the last brace are all part of the format. Absent values are written out and not
// left away: a founder has "" for its parents and an unknown year is null. Amel with Anery A is
// written by its joint name, Snow.
const std::string kSmallFile = R"({
  "format": "clutchcast-collection",
  "version": 1,
  "animals": [
    {
      "name": "Peach",
      "sex": "female",
      "looks": "Amel",
      "hets": "66% het Anery A, het Hypo",
      "dam": "",
      "sire": "",
      "hatched": 2023,
      "status": "active",
      "notes": ""
    },
    {
      "name": "Bolt",
      "sex": "male",
      "looks": "Snow",
      "hets": "",
      "dam": "",
      "sire": "",
      "hatched": null,
      "status": "active",
      "notes": ""
    },
    {
      "name": "Ember",
      "sex": "unknown",
      "looks": "Amel",
      "hets": "het Anery A",
      "dam": "Peach",
      "sire": "Bolt",
      "hatched": null,
      "status": "sold",
      "notes": "to \"Anna\""
    }
  ],
  "clutches": [
    {
      "dam": "Peach",
      "sire": "Bolt",
      "laid": "2025-05-02",
      "eggs": 14,
      "babies": [
        {
          "looks": "normal",
          "count": 8
        },
        {
          "looks": "Amel",
          "count": 2
        },
        {
          "looks": "Snow",
          "count": 1
        }
      ]
    },
    {
      "dam": "Peach",
      "sire": "Bolt",
      "laid": null,
      "eggs": null,
      "babies": []
    }
  ]
}
)";

TEST(CollectionFile, WritesTheCollectionExactly)
{
    EXPECT_EQ(WriteCollectionFile(SmallCollection()), kSmallFile);
}

TEST(CollectionFile, ReadsBackWhatItWrote)
{
    // Reading starts from the literal and not from the writer's output, so a mistake made alike in
    // writer and reader cannot cancel itself out. The ids 1 to 3 of SmallCollection follow the
    // order of the animals in the text.
    const TCollection read = ReadCollectionFile(kSmallFile);
    EXPECT_EQ(read.Animals, SmallCollection().Animals);
    EXPECT_EQ(read.Clutches, SmallCollection().Clutches);
}

TEST(CollectionFile, WritesParentsFirst)
{
    TCollection collection = SmallCollection();
    // The animals now stand as Ember, Bolt, Peach, with the child before both of its parents. The
    // expected text is still Peach, Bolt, Ember, so the writer has to order the records and cannot
    // just follow the vector.
    std::swap(collection.Animals[0], collection.Animals[2]);
    EXPECT_EQ(WriteCollectionFile(collection), kSmallFile);
}

TEST(CollectionFile, TakesShortRecordsAndAnyTraitWords)
{
    // Status, hatch year, notes, parents and the whole clutches list are left out and must fall
    // back to the defaults of a founder. The trait words also differ in case from the written
    // form: "motley" and "snow" are accepted.
    const TCollection read = ReadCollectionFile(R"({"format": "clutchcast-collection", "version": 1,
        "animals": [{"name": "Fern", "sex": "female", "looks": "motley, Hypo", "hets": "50% het snow"}]})");
    // A het claim on a joint name is split into its genes, and both get the stated certainty: "50%
    // het snow" becomes Amel at one half and Anery A at one half.
    TAnimal fern = Founder("Fern", TSex::Female, Looks({kMotley, kHypo}),
                           {{kAmel, THetCertainty::Half}, {kAneryA, THetCertainty::Half}});
    fern.Id = 1;
    EXPECT_EQ(read.Animals, std::vector<TAnimal>{fern});
    EXPECT_TRUE(read.Clutches.empty());
}

// Every look names itself in words that read back as the same look: every
// set of at most one look per locus, over the loci of the window's genes
// with Ultra and Tessera beside them.
TEST(CollectionFile, EveryLookReadsBackFromItsName)
{
    const TGeneticsCatalogue& catalogue = RecordCatalogue();
    // One list of choices per locus. A set of looks is made by picking one entry from each list,
    // which is what keeps two looks of the same locus out of one set.
    std::vector<std::vector<int>> perLocus;
    for (const char* name :
         {"Albino", "Anery A", "Charcoal", "Motley/Stripe", "Caramel", "Hypo", "Lavender", "Bloodred", "Tessera"}) {
        const int locus = catalogue.FindLocus(name);
        // The first choice is no look at this locus, so index 0 everywhere means a normal animal.
        // A name that matched no look would leave a list of one, and the count of sets at the end
        // would come out too small.
        std::vector<int> looks = {kNoLook};
        for (std::size_t l = 0; l < catalogue.Looks.size(); ++l) {
            if (catalogue.Looks[l].Locus == locus) {
                looks.push_back(static_cast<int>(l));
            }
        }
        perLocus.push_back(std::move(looks));
    }
    // A counter with one digit per locus, where the base of a digit is the length of that locus's
    // list. It starts at all zeros, so the first set tried is the empty one.
    std::vector<std::size_t> digit(perLocus.size(), 0);
    std::size_t sets = 0;
    // The body runs before the counter is checked for its end, so the starting set is tested as
    // well, and sets counts the rounds.
    for (bool more = true; more; ++sets) {
        TLooks looks;
        for (std::size_t l = 0; l < perLocus.size(); ++l) {
            if (const int look = perLocus[l][digit[l]]; look != kNoLook) {
                looks.Include(look);
            }
        }
        const std::string text = LooksText(looks);
        EXPECT_EQ(ReadLooksText(text, "looks"), looks) << text;
        // Adds one with carry. With lists of 4 and 2 the digits run 0,0 1,0 2,0 3,0 and then 0,1:
        // a digit that wraps to 0 leaves more false and the loop goes on to the next locus. If the
        // last digit wraps too, more stays false and the sweep ends.
        more = false;
        for (std::size_t l = 0; l < perLocus.size() && !more; ++l) {
            digit[l] = (digit[l] + 1) % perLocus[l].size();
            more = digit[l] != 0;
        }
    }
    // The product of the list lengths, 1536. The 4 is Albino with three looks and none, the 3 is
    // Motley/Stripe with two looks and none. A look added to the catalogue at one of these loci
    // changes its factor here.
    EXPECT_EQ(sets, std::size_t{4 * 2 * 2 * 3 * 2 * 2 * 2 * 2 * 2});
    EXPECT_EQ(LooksText(Looks({})), "normal");
    // Amel and Anery A are merged into Snow while Hypo, which is no part of that name, follows
    // after a comma.
    EXPECT_EQ(LooksText(Looks({kAmel, kAneryA, kHypo})), "Snow, Hypo");
}

// --- Bad documents ---

std::string Document(const std::string& animals, const std::string& clutches = "[]")
{
    // The arguments are pasted in as raw text without any check, so a case can pass a wrong type
    // or an unclosed list and still have a valid head around it.
    return R"({"format": "clutchcast-collection", "version": 1, "animals": )" + animals + R"(, "clutches": )" +
           clutches + "}";
}

// These two must be defined above kBadDocuments: objects of one source file are initialised in the
// order of their definitions, and the table joins these strings while it is being built.
const std::string kPeach = R"({"name": "Peach", "sex": "female"})";
const std::string kBolt = R"({"name": "Bolt", "sex": "male"})";

// One refused document and how the refusal must look.
struct TBadDocument {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only.
    std::string Name;
    std::string Text;
    TStoreErrorKind Kind;
    // The whole message, compared for equality and not searched for a part.
    std::string Message;
};

class BadDocumentTest : public ::testing::TestWithParam<TBadDocument> { };

TEST_P(BadDocumentTest, IsRefusedNamingTheRecord)
{
    // The lambda needs no capture because GetParam is a static member of the fixture. The message
    // is compared before the kind, and both are checked even if the first differs.
    const TCaught caught = Caught([] { (void)ReadCollectionFile(GetParam().Text); });
    EXPECT_EQ(caught.Message, GetParam().Message);
    EXPECT_EQ(caught.Kind, GetParam().Kind);
}

using Kind = TStoreErrorKind;

// Byte positions count from 1: in BadUtf8 twelve good bytes come before \xff, so it is byte 13,
// and CutShort keeps 80 bytes, so the fault is at 81, just past the end. Records are also counted
// from 1, and the name is added once it is known. HatchedTooEarly asks ThisYear() for the upper
// bound, so the row does not go stale with the calendar.
const TBadDocument kBadDocuments[] = {
    {"Empty", "", Kind::NotACollection, "the collection file is not valid JSON (at byte 1)"},
    {"NotJson", "Peach, Bolt", Kind::NotACollection, "the collection file is not valid JSON (at byte 1)"},
    {"BadUtf8", "{\"format\": \"\xff\"}", Kind::NotACollection, "the collection file is not valid JSON (at byte 13)"},
    {"CutShort", Document("[" + kPeach).substr(0, 80), Kind::NotACollection,
     "the collection file is not valid JSON (at byte 81)"},
    // Regression: the parser's overflow of a number was not caught.
    {"NumberBeyondADouble", Document(R"([{"name": "Peach", "sex": "female", "hatched": 1e999}])"), Kind::NotACollection,
     "the collection file holds a number too large to read"},
    {"AList", "[]", Kind::NotACollection, "the collection file is not a Clutchcast collection"},
    {"OtherFormat", R"({"format": "other", "version": 1})", Kind::NotACollection,
     R"(the collection file is not a Clutchcast collection (no "format": "clutchcast-collection"))"},
    {"NewerVersion", R"({"format": "clutchcast-collection", "version": 2})", Kind::NewerVersion,
     "the collection file is version 2, newer than this Clutchcast reads (1)"},
    {"VersionAsText", R"({"format": "clutchcast-collection", "version": "1"})", Kind::Refused,
     R"(the collection file: "version" must be a whole number)"},
    {"VersionMissing", R"({"format": "clutchcast-collection"})", Kind::Refused,
     R"(the collection file: "version" is missing)"},
    {"UnknownTopMember", R"({"format": "clutchcast-collection", "version": 1, "colour": 1})", Kind::Refused,
     R"(the collection file: unknown member "colour")"},
    {"AnimalsNotAList", Document("{}"), Kind::Refused, R"(the collection file: "animals" must be a list)"},
    {"AnimalNotAnObject", Document("[" + kPeach + ", 7]"), Kind::Refused, "animal 2: not an object"},
    {"NameMissing", Document(R"([{"sex": "male"}])"), Kind::Refused, R"(animal 1: "name" is missing)"},
    {"NameNotText", Document(R"([{"name": 7, "sex": "male"}])"), Kind::Refused, R"(animal 1: "name" must be text)"},
    {"NameUntrimmed", Document(R"([{"name": "Peach ", "sex": "female"}])"), Kind::Refused,
     R"(animal 1 ("Peach "): the name "Peach " has spaces at its ends)"},
    {"UnknownSex", Document(R"([{"name": "Peach", "sex": "f"}])"), Kind::Refused,
     R"(animal 1 ("Peach"): unknown sex "f" (female, male or unknown))"},
    {"UnknownStatus", Document(R"([{"name": "Peach", "sex": "female", "status": "gone"}])"), Kind::Refused,
     R"(animal 1 ("Peach"): unknown status "gone" (active, holdback, sold or deceased))"},
    {"UnknownLooksWord", Document("[" + kBolt + R"(, {"name": "Peach", "sex": "female", "looks": "Amle"}])"),
     Kind::Refused, R"(animal 2 ("Peach"): unknown trait word in looks: "Amle")"},
    {"HetWordInLooks", Document(R"([{"name": "Peach", "sex": "female", "looks": "Amel, het Hypo"}])"), Kind::Refused,
     R"(animal 1 ("Peach"): a het word in looks: "het Hypo" (het claims go in hets))"},
    {"VisualWordInHets", Document(R"([{"name": "Peach", "sex": "female", "hets": "Hypo"}])"), Kind::Refused,
     R"(animal 1 ("Peach"): a visual word in hets: "Hypo" (what an animal shows goes in looks))"},
    {"BadCertainty", Document(R"([{"name": "Peach", "sex": "female", "hets": "75% het Hypo"}])"), Kind::Refused,
     R"(animal 1 ("Peach"): bad certainty in hets: "75% het Hypo": a het may be 100%, 66% or 50%; )"
     R"(write "66% het X", "50% het X" or "100% het X")"},
    {"TwoCertainties", Document(R"([{"name": "Peach", "sex": "female", "hets": "het Hypo, 66% het Hypo"}])"),
     Kind::Refused, R"(animal 1 ("Peach"): two certainties for het Hypo in hets)"},
    {"HetOfShownGene", Document(R"([{"name": "Peach", "sex": "female", "looks": "Snow", "hets": "het Amel"}])"),
     Kind::Refused, R"(animal 1 ("Peach"): it shows Amel, so it cannot be "het Amel")"},
    {"PossibleHetWithParents",
     Document("[" + kPeach + ", " + kBolt +
              R"(, {"name": "Ember", "sex": "male", "dam": "Peach", "sire": "Bolt", "hets": "66% het Hypo"}])"),
     Kind::Refused,
     R"(animal 3 ("Ember"): "66% het Hypo" is kept only on a founder: on an animal with parents the chances come )"
     R"(from its parents (only a proven "het" can be kept))"},
    {"OnlyADam", Document("[" + kPeach + R"(, {"name": "Ember", "sex": "male", "dam": "Peach"}])"), Kind::Refused,
     R"(animal 2 ("Ember"): it has a dam but no sire: give both parents or none)"},
    {"OwnSire", Document("[" + kPeach + R"(, {"name": "Bolt", "sex": "male", "dam": "Peach", "sire": "Bolt"}])"),
     Kind::Refused, R"(animal 2 ("Bolt") would be its own ancestor)"},
    {"ALoopOfTwo",
     Document("[" + kPeach + ", " + kBolt +
              R"(, {"name": "Ember", "sex": "female", "dam": "Fern", "sire": "Bolt"}, )"
              R"({"name": "Fern", "sex": "female", "dam": "Ember", "sire": "Bolt"}])"),
     Kind::Refused, R"(animal 3 ("Ember") would be its own ancestor)"},
    {"DamNotInFile", Document("[" + kBolt + R"(, {"name": "Ember", "sex": "male", "dam": "Peach", "sire": "Bolt"}])"),
     Kind::Refused, R"(animal 2 ("Ember"): its dam "Peach" is not in the file)"},
    {"HatchedFraction", Document(R"([{"name": "Peach", "sex": "female", "hatched": 2023.5}])"), Kind::Refused,
     R"(animal 1 ("Peach"): "hatched" must be a whole number or null)"},
    {"HatchedHuge", Document(R"([{"name": "Peach", "sex": "female", "hatched": 18446744073709551615}])"), Kind::Refused,
     R"(animal 1 ("Peach"): "hatched" is out of range)"},
    {"HatchedTooEarly", Document(R"([{"name": "Peach", "sex": "female", "hatched": 1900}])"), Kind::Refused,
     "animal 1 (\"Peach\"): the hatch year 1900 is not plausible (1950 to " + std::to_string(ThisYear()) + ")"},
    {"UnknownAnimalMember", Document(R"([{"name": "Peach", "sex": "female", "colour": "red"}])"), Kind::Refused,
     R"(animal 1 ("Peach"): unknown member "colour")"},
    {"NameTwice", Document("[" + kPeach + ", " + kBolt + ", " + kPeach + "]"), Kind::Refused,
     R"(animal 3 ("Peach"): the name "Peach" appears twice in the file)"},
    {"MemberTwice", Document(R"([{"name": "Peach", "sex": "female", "name": "Bolt"}])"), Kind::Refused,
     R"(the collection file names the member "name" twice in one place)"},
    {"TooDeep", Document("[[[[[[[[[[]]]]]]]]]]"), Kind::NotACollection,
     "the collection file nests deeper than a collection does"},
    {"ClutchDamNotInFile", Document("[" + kBolt + "]", R"([{"dam": "Nobody", "sire": "Bolt"}])"), Kind::Refused,
     R"(clutch 1 (of "Nobody" and "Bolt"): its dam "Nobody" is not in the file)"},
    {"ClutchSireMissing", Document("[" + kPeach + "]", R"([{"dam": "Peach"}])"), Kind::Refused,
     R"(clutch 1: "sire" is missing)"},
    {"ClutchEggsAsText",
     Document("[" + kPeach + ", " + kBolt + "]", R"([{"dam": "Peach", "sire": "Bolt", "eggs": "14"}])"), Kind::Refused,
     R"(clutch 1 (of "Peach" and "Bolt"): "eggs" must be a whole number or null)"},
    {"ClutchLaidNoDate",
     Document("[" + kPeach + ", " + kBolt + "]", R"([{"dam": "Peach", "sire": "Bolt", "laid": "2025-13-01"}])"),
     Kind::Refused,
     R"(clutch 1 (of "Peach" and "Bolt"): the laid date "2025-13-01" is no date of the form YYYY-MM-DD)"},
    {"ClutchNoBabies",
     Document("[" + kPeach + ", " + kBolt + "]",
              R"([{"dam": "Peach", "sire": "Bolt", "babies": [{"looks": "Amel", "count": 0}]}])"),
     Kind::Refused, R"(clutch 1 (of "Peach" and "Bolt"): the count of "Amel" babies must be above 0 (0))"},
    {"ClutchBabyWithoutCount",
     Document("[" + kPeach + ", " + kBolt + "]",
              R"([{"dam": "Peach", "sire": "Bolt", "babies": [{"looks": "Amel"}]}])"),
     Kind::Refused, R"(clutch 1 (of "Peach" and "Bolt"): babies 1: "count" is missing)"},
    {"ClutchBabyBadWord",
     Document("[" + kPeach + ", " + kBolt + "]",
              R"([{"dam": "Peach", "sire": "Bolt", "babies": [{"looks": "Snwo", "count": 1}]}])"),
     Kind::Refused, R"(clutch 1 (of "Peach" and "Bolt"): babies 1: unknown trait word in looks: "Snwo")"},
    {"ClutchUnknownMember",
     Document("[" + kPeach + ", " + kBolt + "]", R"([{"dam": "Peach", "sire": "Bolt", "hatched": 3}])"), Kind::Refused,
     R"(clutch 1 (of "Peach" and "Bolt"): unknown member "hatched")"},
};

// The name generator replaces the default numbering, so a failure shows the row's Name and not its
// index.
INSTANTIATE_TEST_SUITE_P(Documents, BadDocumentTest, ::testing::ValuesIn(kBadDocuments),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace clutchcast::test
