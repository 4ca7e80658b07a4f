// The catalogue as data: the shipped file as the program knows it, a
// keeper's file read from disk, the naming of looks, and every refusal of a
// malformed catalogue with the entry and the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/genetics/genetics_catalogue.h"

namespace clutchcast {
namespace {

const TGeneticsCatalogue& Shipped()
{
    return BuiltInGeneticsCatalogue();
}

// Turns words into look numbers, keeping their order and repeats, so a row can feed NameLooks an
// unsorted or doubled list.
std::vector<int> LooksOf(const std::vector<std::string>& words)
{
    std::vector<int> looks;
    for (const std::string& word : words) {
        const int look = Shipped().FindLook(word);
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
        // An unknown word is reported by name and kNoLook still goes into the list.
        EXPECT_NE(look, kNoLook) << word;
        looks.push_back(look);
    }
    return looks;
}

// The whole list is compared, so a locus added, renamed or moved in the shipped data needs the
// same change here. The order carries meaning: looks outside a combination are named in catalogue
// order, and the next test takes Albino by its index 0.
TEST(ShippedCatalogue, LociInTheOrderKeepersListThem)
{
    std::vector<std::string> names;
    for (const TCatalogueLocus& locus : Shipped().Loci) {
        names.push_back(locus.Name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Albino", "Anery A", "Charcoal", "Caramel", "Hypo", "Lavender", "Bloodred",
                                        "Motley/Stripe", "Cinder", "Kastanie", "Lava", "Sunkissed", "Dilute",
                                        "Terrazzo", "Scaleless", "Palmetto", "Tessera", "Buf", "Masque"}));
}

TEST(ShippedCatalogue, AllelesModesAndTheirLooksTogether)
{
    const TCatalogueLocus& albino = Shipped().Loci.at(0);
    ASSERT_EQ(albino.Alleles.size(), 2U);
    EXPECT_EQ(albino.Alleles[0].Name, "Amel");
    EXPECT_EQ(albino.Alleles[1].Name, "Ultra");
    ASSERT_EQ(albino.Together.size(), 1U);
    // Here the two alleles together look like neither of them, so Shown is -1 and the pair has a
    // look of its own, Ultramel, held as an index into Looks.
    EXPECT_EQ(albino.Together[0].Shown, -1);
    EXPECT_EQ(Shipped().Looks.at(static_cast<std::size_t>(albino.Together[0].Look)).Name, "Ultramel");

    const TCatalogueLocus& motley = Shipped().Loci.at(static_cast<std::size_t>(Shipped().FindLocus("Motley/Stripe")));
    ASSERT_EQ(motley.Together.size(), 1U);
    // When one allele's look wins, Shown is an index into the alleles of this same locus: Motley
    // with Stripe looks like Motley. It is not an index into Looks.
    EXPECT_EQ(motley.Alleles.at(static_cast<std::size_t>(motley.Together[0].Shown)).Name, "Motley");

    for (const TCatalogueLocus& locus : Shipped().Loci) {
        // Alleles outside these three loci must be recessive, so an incomplete-dominant allele in
        // the shipped data would fail here too.
        const bool dominant = locus.Name == "Tessera" || locus.Name == "Buf" || locus.Name == "Masque";
        for (const TCatalogueAllele& allele : locus.Alleles) {
            EXPECT_EQ(allele.Mode, dominant ? TAlleleMode::Dominant : TAlleleMode::Recessive) << allele.Name;
        }
    }
}

struct SpellingRow {
    std::string word;
    std::string look;
};

class ShippedSpellings : public ::testing::TestWithParam<SpellingRow> { };

TEST_P(ShippedSpellings, NameTheirLookInAnyCase)
{
    const int look = Shipped().FindLook(GetParam().word);
    // Fatal, because kNoLook stands for no look and must not go on to index Looks below.
    ASSERT_NE(look, kNoLook);
    EXPECT_EQ(Shipped().Looks.at(static_cast<std::size_t>(look)).Name, GetParam().look);
}

// A spelling need not resemble the look's name: anery b leads to Charcoal and Diffused to
// Bloodred. Ultramel is found as well, though it is the look of two alleles together and not an
// allele of its own.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedSpellings,
                         ::testing::Values(SpellingRow{"amelanistic", "Amel"}, SpellingRow{"ANERY", "Anery A"},
                                           SpellingRow{"Anerythristic", "Anery A"},
                                           SpellingRow{"anerythristic a", "Anery A"},
                                           SpellingRow{"Anerytristic A", "Anery A"}, SpellingRow{"anery b", "Charcoal"},
                                           SpellingRow{"Diffused", "Bloodred"}, SpellingRow{"ultramel", "Ultramel"},
                                           SpellingRow{"Tessera", "Tessera"}));

// Two things are fixed here. The order of the combinations breaks ties between those of equal
// size: with Amber ahead of Butter, the looks Hypo, Caramel and Amel would be named Amber, Amel
// instead of Butter, Hypo. The looks within a combination are compared in their listed order as
// well.
TEST(ShippedCatalogue, CombinationsInTheirOrder)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> combinations;
    for (const TCombination& combination : Shipped().Combinations) {
        std::vector<std::string> looks;
        looks.reserve(combination.Looks.size());
        for (const int look : combination.Looks) {
            looks.push_back(Shipped().Looks.at(static_cast<std::size_t>(look)).Name);
        }
        combinations.emplace_back(combination.Name, looks);
    }
    using Looks = std::vector<std::string>;
    EXPECT_EQ(combinations, (std::vector<std::pair<std::string, Looks>>{
                                {"Butter", {"Amel", "Caramel"}},
                                {"Opal", {"Amel", "Lavender"}},
                                {"Amber", {"Hypo", "Caramel"}},
                                {"Snow", {"Amel", "Anery A"}},
                                {"Blizzard", {"Amel", "Charcoal"}},
                                {"Pewter", {"Charcoal", "Bloodred"}},
                                {"Ghost", {"Hypo", "Anery A"}},
                                {"Fire", {"Amel", "Bloodred"}},
                                {"Plasma", {"Lavender", "Bloodred"}},
                                {"Avalanche", {"Amel", "Anery A", "Bloodred"}},
                                {"Ice", {"Lava", "Anery A"}},
                                {"Blue", {"Anery A", "Dilute"}},
                                {"Mandarin", {"Amel", "Kastanie"}},
                            }));
}

// The wording of Dispute and Taken is free as long as neither is empty; the names and their order
// are fixed. A name may also be another spelling, as Anery B is for Charcoal and Diffused for
// Bloodred.
TEST(ShippedCatalogue, SaysWhichEntriesTheHobbyDisputes)
{
    std::vector<std::vector<std::string>> names;
    for (const TDisputedEntry& entry : Shipped().Disputed) {
        EXPECT_FALSE(entry.Dispute.empty());
        EXPECT_FALSE(entry.Taken.empty());
        names.push_back(entry.Names);
    }
    EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"Motley", "Stripe"},
                                                            {"Tessera", "Buf", "Masque"},
                                                            {"Charcoal", "Anery B"},
                                                            {"Bloodred", "Diffused"},
                                                            {"Palmetto"}}));
}

// A keeper's catalogue file, in a folder of the test's own.
class CatalogueFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place and creates the folder, hence a writable string
        // and not a path. SetUp runs for each test, so tests running side by side do not share a
        // folder.
        std::string name = (std::filesystem::temp_directory_path() / "clutchcast-genetics-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        // Set only after mkdtemp has succeeded. If it fails, gtest still runs TearDown, which then
        // finds an empty path and removes nothing.
        folder = name;
    }
    void TearDown() override
    {
        // The overload with an error code reports failure without throwing, so a folder that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

TEST_F(CatalogueFile, ReadsAKeepersFileAsTheBuiltInOne)
{
    const auto path = folder / "genetics.json";
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // read. Binary mode writes the built-in text without changing line ends.
        std::ofstream file(path, std::ios::binary);
        file << BuiltInGeneticsText();
    }
    const TGeneticsCatalogue read = ReadGeneticsCatalogueFile(path);
    // The catalogue already read is a value in memory, so the file can go now; the same path then
    // serves below as the missing file.
    std::filesystem::remove(path);
    // Fatal, since the loop indexes both lists with one counter.
    ASSERT_EQ(read.Looks.size(), Shipped().Looks.size());
    for (std::size_t i = 0; i < read.Looks.size(); ++i) {
        EXPECT_EQ(read.Looks[i].Name, Shipped().Looks[i].Name);
    }
    EXPECT_EQ(read.Combinations.size(), Shipped().Combinations.size());

    try {
        (void)ReadGeneticsCatalogueFile(path);
        FAIL() << "a missing file read";
    } catch (const TCatalogueError& error) {
        EXPECT_EQ(error.what(), path.string() + ": cannot be read");
    }
}

// A refusal starts with the path as given, then a colon and the reason. For an error inside the
// file, the locus and the allele stand between the two.
TEST_F(CatalogueFile, RefusalsNameTheFile)
{
    try {
        (void)ReadGeneticsCatalogueFile(folder);
        FAIL() << "a folder read";
    } catch (const TCatalogueError& error) {
        EXPECT_EQ(error.what(), folder.string() + ": a folder, not a catalogue");
    }
    const auto path = folder / "bad.json";
    {
        std::ofstream file(path, std::ios::binary);
        // Valid JSON with one wrong value, so the refusal comes from the catalogue's own rules and
        // not from JSON parsing.
        file << R"({ "loci": [ { "name": "Hypo", "alleles": [ { "name": "Hypo", "mode": "sometimes" } ] } ] })";
    }
    try {
        (void)ReadGeneticsCatalogueFile(path);
        FAIL() << "a bad mode read";
    } catch (const TCatalogueError& error) {
        EXPECT_EQ(error.what(), path.string() + R"(: locus "Hypo", allele "Hypo": unknown mode "sometimes" )"
                                                R"((recessive, dominant or incomplete-dominant))");
    }
}

// The naming rule: the largest combination first (ties by catalogue order),
// again and again, then the looks left in catalogue order.
struct NameRow {
    std::string name;
    // Words for LooksOf, in several rows out of catalogue order, because the resulting name must
    // not depend on the order given.
    std::vector<std::string> looks;
    // Parts are joined by a comma and a space, combinations ahead of single looks; an empty list
    // gives normal.
    std::string named;
};

class LookNames : public ::testing::TestWithParam<NameRow> { };

TEST_P(LookNames, GreedyByCombinations)
{
    EXPECT_EQ(NameLooks(Shipped(), LooksOf(GetParam().looks)), GetParam().named);
}

// GreedyNotTheFewestNames shows the price of the rule. Charcoal, Bloodred, Amel and Kastanie fit
// four combinations of two looks, and Blizzard stands first among them; it uses Amel and Charcoal,
// so Bloodred and Kastanie are left single. Pewter with Mandarin would need two names instead of
// three. In the same way Ice uses up Anery A before Blue can have it. Ultra and Ultramel do not
// count as Amel, so they complete neither Fire nor Snow.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, LookNames,
    ::testing::Values(
        NameRow{"Nothing", {}, "normal"}, NameRow{"OneLook", {"Hypo"}, "Hypo"},
        NameRow{"LargestCombinationFirst", {"Bloodred", "Anery A", "Amel"}, "Avalanche"},
        NameRow{"CombinationThenTheRest", {"Amel", "Anery A", "Hypo"}, "Snow, Hypo"},
        NameRow{"UltramelMakesNoAmelCombination", {"Anery A", "Ultramel"}, "Ultramel, Anery A"},
        NameRow{"UltraToo", {"Ultra", "Bloodred"}, "Ultra, Bloodred"},
        NameRow{"TieGoesToTheEarlierCombination", {"Hypo", "Caramel", "Amel"}, "Butter, Hypo"},
        NameRow{"NamedLooksAreNotReused", {"Amel", "Anery A", "Bloodred", "Lavender"}, "Avalanche, Lavender"},
        NameRow{"IceBeforeBlue", {"Dilute", "Lava", "Anery A"}, "Ice, Dilute"},
        NameRow{"TwoCombinations", {"Bloodred", "Lavender", "Anery A", "Hypo"}, "Ghost, Plasma"},
        NameRow{
            "GreedyNotTheFewestNames", {"Charcoal", "Bloodred", "Amel", "Kastanie"}, "Blizzard, Bloodred, Kastanie"},
        NameRow{"RepeatsIgnored", {"Tessera", "Tessera", "Kastanie", "Amel"}, "Mandarin, Tessera"}),
    [](const auto& info) { return info.param.name; });

// A small catalogue, changed one entry at a time into a malformed one.
const std::string kSmall = R"({
  "loci": [
    { "name": "Albino",
      "alleles": [ { "name": "Amel", "spellings": ["Amelanistic"], "mode": "recessive" },
                   { "name": "Ultra", "mode": "recessive" } ],
      "together": [ { "alleles": ["Amel", "Ultra"], "shows": "Ultramel" } ] },
    { "name": "Hypo", "alleles": [ { "name": "Hypo", "mode": "recessive" } ] },
    { "name": "Tessera", "alleles": [ { "name": "Tessera", "mode": "dominant", "homozygote_alike": true } ] }
  ],
  "combinations": [ { "name": "Sunglow", "looks": ["Amel", "Hypo"] } ],
  "disputed": [ { "names": ["Tessera"], "dispute": "Alike?", "taken": "Alike." } ]
})";

struct RefusalRow {
    std::string name;
    // Must occur in kSmall, and the first match is the one replaced, so a text that appears twice
    // needs enough around it to pick the right entry. The name Hypo stands at both a locus and its
    // allele; the mode after it selects the allele.
    std::string from;  // replaced once in kSmall
    // A misspelt member is still valid JSON and is refused, not passed over: with loci changed to
    // lock, the message speaks of the unknown member and not of the loci then missing.
    std::string to;
    std::string message;
};

class MalformedCatalogue : public ::testing::TestWithParam<RefusalRow> { };

TEST_P(MalformedCatalogue, IsRefusedNamingTheEntry)
{
    const RefusalRow& row = GetParam();
    std::string text = kSmall;
    const auto at = text.find(row.from);
    // A row whose text does not occur in kSmall fails here and prints that text, so an edit to
    // kSmall cannot leave a row testing the unchanged catalogue.
    ASSERT_NE(at, std::string::npos) << row.from;
    text.replace(at, row.from.size(), row.to);
    try {
        (void)ReadGeneticsCatalogue(text, "my.json");
        FAIL() << "accepted";
    } catch (const TCatalogueError& error) {
        // Compared as a prefix: a longer message passes and a shorter one fails. The row for
        // broken JSON needs this, since its expected text stops at the colon before the details.
        EXPECT_EQ(std::string(error.what()).substr(0, row.message.size()), row.message);
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
}

TEST(MalformedCatalogue, TheSmallOneItselfIsRead)
{
    // The base case for the table: since kSmall itself is accepted, a refusal there comes from the
    // row's change. This suite can share its name with the parameterised one because that one runs
    // as Catalogue/MalformedCatalogue.
    const TGeneticsCatalogue catalogue = ReadGeneticsCatalogue(kSmall, "my.json");
    // Amel, Ultra, Ultramel, Hypo and Tessera make five: the look of two alleles together counts,
    // the combination Sunglow does not.
    EXPECT_EQ(catalogue.Looks.size(), 5U);
    EXPECT_EQ(NameLooks(catalogue, {catalogue.FindLook("hypo"), catalogue.FindLook("amelanistic")}), "Sunglow");
}

// The rows hold three rules for the modes. A recessive allele carries neither super nor
// homozygote_alike; a dominant one must state homozygote_alike as true, since one whose homozygote
// differs is incomplete-dominant; an incomplete-dominant one needs a super name. Case does not
// separate names, so AMEL clashes with Amel. A pair in together has no order: Ultra with Amel
// repeats Amel with Ultra. The message gives an allele's position, counted from 1, when its name
// or an unknown member is at fault, and its name in the other rows.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, MalformedCatalogue,
    ::testing::Values(
        RefusalRow{"NotJson", R"("loci": [)", R"("loci": [[)", "my.json: not JSON: "},
        RefusalRow{"NoLoci", R"("loci")", R"("lock")", R"(my.json: unknown member "lock")"},
        RefusalRow{"UnknownMode", R"("name": "Ultra", "mode": "recessive")", R"("name": "Ultra", "mode": "recesive")",
                   R"(my.json: locus "Albino", allele "Ultra": unknown mode "recesive" (recessive, dominant or )"
                   R"(incomplete-dominant))"},
        RefusalRow{"NoMode", R"("name": "Hypo", "mode": "recessive")", R"("name": "Hypo")",
                   R"(my.json: locus "Hypo", allele "Hypo": no mode)"},
        RefusalRow{"UnknownMember", R"("spellings": ["Amelanistic"])", R"("spelings": ["Amelanistic"])",
                   R"(my.json: locus "Albino", allele 1: unknown member "spelings")"},
        RefusalRow{"SpellingOfTwoAlleles", R"("name": "Hypo", "mode")",
                   R"("name": "Hypo", "spellings": ["AMEL"], "mode")",
                   R"(my.json: locus "Hypo", allele "Hypo": "AMEL" names both allele "Amel" and allele "Hypo")"},
        RefusalRow{"CombinationNameIsALook", R"("name": "Sunglow")", R"("name": "Ultramel")",
                   R"(my.json: combination "Ultramel": "Ultramel" names both the look of "Amel" with "Ultra" and )"
                   R"(combination )"
                   R"("Ultramel")"},
        RefusalRow{"CombinationOfAnUnknownLook", R"(["Amel", "Hypo"])", R"(["Amel", "Hypoo"])",
                   R"(my.json: combination "Sunglow": no look "Hypoo" in the loci)"},
        RefusalRow{"CombinationOfOneLocus", R"(["Amel", "Hypo"])", R"(["Amel", "Ultra"])",
                   R"(my.json: combination "Sunglow": "Amel" and "Ultra" are looks of one locus, never shown )"
                   R"(together)"},
        RefusalRow{"CombinationOfOneLook", R"(["Amel", "Hypo"])", R"(["Amel"])",
                   R"(my.json: combination "Sunglow": a combination is made of two looks or more)"},
        RefusalRow{"AlleleWithoutAName", R"({ "name": "Ultra", "mode": "recessive" })", R"({ "mode": "recessive" })",
                   R"(my.json: locus "Albino", allele 2: no name)"},
        RefusalRow{"EmptyName", R"("name": "Ultra")", R"("name": "")",
                   R"(my.json: locus "Albino", allele 2: name is )"
                   R"(empty)"},
        RefusalRow{"NameWithAComma", R"("name": "Ultra")", R"("name": "Ultra, Amel")",
                   R"(my.json: locus "Albino", allele 2: name "Ultra, Amel" holds a comma, which separates words)"},
        RefusalRow{"NameWithSpacesAround", R"("name": "Ultra")", R"("name": "Ultra ")",
                   R"(my.json: locus "Albino", allele 2: name "Ultra " has spaces around it)"},
        RefusalRow{"NormalIsNoLook", R"("name": "Ultra")", R"("name": "Normal")",
                   R"(my.json: locus "Albino", allele 2: name "normal" is the word for no look)"},
        RefusalRow{"SuperOnARecessive", R"("name": "Hypo", "mode": "recessive")",
                   R"("name": "Hypo", "mode": "recessive", "super": "Super Hypo")",
                   R"(my.json: locus "Hypo", allele "Hypo": a "super" name on an allele that is not )"
                   R"(incomplete-dominant)"},
        RefusalRow{"SuperOnADominant", R"("homozygote_alike": true)", R"("homozygote_alike": true, "super": "Super T")",
                   R"(my.json: locus "Tessera", allele "Tessera": a "super" name on an allele that is not )"
                   R"(incomplete-dominant)"},
        RefusalRow{"IncompleteDominantWithoutSuper", R"("name": "Hypo", "mode": "recessive")",
                   R"("name": "Hypo", "mode": "incomplete-dominant")",
                   R"(my.json: locus "Hypo", allele "Hypo": an incomplete-dominant allele has no "super" name for )"
                   R"(its homozygote)"},
        RefusalRow{"DominantSaysNothingOfItsHomozygote", R"(, "homozygote_alike": true)", "",
                   R"(my.json: locus "Tessera", allele "Tessera": a dominant allele says whether its homozygote )"
                   R"(looks alike ("homozygote_alike": true))"},
        RefusalRow{"DominantHomozygoteNotAlike", R"("homozygote_alike": true)", R"("homozygote_alike": false)",
                   R"(my.json: locus "Tessera", allele "Tessera": a dominant allele whose homozygote looks different )"
                   R"(is incomplete-dominant, with a "super" name)"},
        RefusalRow{"AlikeOnARecessive", R"("name": "Hypo", "mode": "recessive")",
                   R"("name": "Hypo", "mode": "recessive", "homozygote_alike": true)",
                   R"(my.json: locus "Hypo", allele "Hypo": "homozygote_alike" on an allele that is not dominant)"},
        RefusalRow{"TwoAllelesWithoutTheirLookTogether",
                   R"(,
      "together": [ { "alleles": ["Amel", "Ultra"], "shows": "Ultramel" } ])",
                   "", R"(my.json: locus "Albino": no "together" entry says how "Amel" and "Ultra" look together)"},
        RefusalRow{"TogetherOfAnAlleleElsewhere", R"(["Amel", "Ultra"], "shows")", R"(["Amel", "Hypo"], "shows")",
                   R"(my.json: locus "Albino", together 1: no allele "Hypo" in this locus)"},
        RefusalRow{"TogetherOfOneAllele", R"(["Amel", "Ultra"], "shows")", R"(["Amel", "Amel"], "shows")",
                   R"(my.json: locus "Albino", together 1: "alleles" names "Amel" twice)"},
        RefusalRow{"TogetherStatedTwice", R"({ "alleles": ["Amel", "Ultra"], "shows": "Ultramel" })",
                   R"({ "alleles": ["Amel", "Ultra"], "shows": "Ultramel" }, { "alleles": ["Ultra", "Amel"], )"
                   R"("shows": "Amel" })",
                   R"(my.json: locus "Albino", together 2: a second entry for "Amel" with "Ultra")"},
        RefusalRow{"TwoLociOfOneName", R"({ "name": "Hypo", "alleles")", R"({ "name": "Albino", "alleles")",
                   R"(my.json: locus "Albino": a second locus of that name)"},
        RefusalRow{"LocusWithoutAlleles", R"("alleles": [ { "name": "Hypo", "mode": "recessive" } ])",
                   R"("alleles": [])", R"(my.json: locus "Hypo": no allele)"},
        RefusalRow{"AllelesNotAList", R"("alleles": [ { "name": "Hypo", "mode": "recessive" } ])",
                   R"("alleles": { "name": "Hypo", "mode": "recessive" })",
                   R"(my.json: locus "Hypo": "alleles" is not a list)"},
        RefusalRow{"ModeNotAText", R"("name": "Hypo", "mode": "recessive")", R"("name": "Hypo", "mode": 2)",
                   R"(my.json: locus "Hypo", allele "Hypo": mode is not a text)"},
        RefusalRow{"DisputedOfAnUnknownName", R"("names": ["Tessera"])", R"("names": ["Tesera"])",
                   R"(my.json: disputed entry 1: no locus, look or combination "Tesera")"},
        RefusalRow{"DisputedWithoutItsReading", R"(, "taken": "Alike.")", "",
                   R"(my.json: disputed entry 1 ("Tessera"): no "taken")"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace clutchcast
