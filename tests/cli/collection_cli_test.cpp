// The companion's collection commands on a real collection file in a
// temporary folder: a keeper's session, the chances it reports, and bad
// input as a table of cases.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "collection_cli.h"
#include "collection_cli_fixture.h"

namespace clutchcast::cli {
namespace {

// Collects the helpers that the record-based tests and two of the parameterized suites below
// share. The lookups run a real command with --json and return the chance as the text it printed,
// so a test compares exact fractions such as "1/24" and no rounding can hide an error. An absent
// entry gives "", which differs from a chance printed as text.
class CollectionCommands : public TCollectionCliTest {
protected:
    // The chance list shows of an animal's het for a gene, "" when none.
    std::string HetChance(std::string_view name, std::string_view trait)
    {
        // The parsed document is held in a named variable because the loop below walks a reference
        // into it; looping over a member of the temporary itself could leave that reference
        // dangling.
        const nlohmann::json list = Json({"list", "--json"});
        for (const auto& animal : list["animals"]) {
            if (animal["name"] == std::string(name)) {
                for (const auto& het : animal["hets"]) {
                    if (het["trait"] == std::string(trait)) {
                        // An entry without a probability returns its whole JSON text, so the
                        // failing comparison prints what the entry held instead of an empty
                        // string.
                        return het.value("probability", het.dump());
                    }
                }
            }
        }
        // Reached both when the animal is missing and when it has no such het; the two cases look
        // the same to the caller.
        return "";
    }

    // The chance of one look in the pair odds, "" when it cannot occur.
    std::string LookChance(std::string_view female, std::string_view male, std::string_view looks)
    {
        // The female must come first: the command refuses a male in that place, as the
        // PairWithTheMaleFirst row below checks.
        const nlohmann::json odds = Json({"pair", female, male, "--json"});
        for (const auto& phenotype : odds["phenotypes"]) {
            if (phenotype["looks"] == std::string(looks)) {
                // The JSON value is converted to a string here, so a probability written as a
                // number would throw and fail the test rather than compare loosely.
                return phenotype["probability"];
            }
        }
        return "";
    }

    // A 66 % het Amel founder, a normal male, and two of their babies.
    void RecordSiblings()
    {
        // Peach's hatch year matters beyond this helper: the bad-input rows on dates rely on 2020
        // being her year, and on these four names and sexes. Change them together.
        Ok({"add", "Peach", "--sex", "female", "--hets", "66% het Amel", "--hatched", "2020"});
        // Bolt makes no claim, so he counts as not carrying Amel. That leaves Peach as the one
        // source of the gene for both babies.
        Ok({"add", "Bolt", "--sex", "male"});
        // The dam and sire must already be recorded when a baby names them, so the parents are
        // added first. Ann and Bob get no looks or hets of their own; their chances come from
        // Peach alone.
        Ok({"add", "Ann", "--sex", "female", "--dam", "Peach", "--sire", "Bolt"});
        Ok({"add", "Bob", "--sex", "male", "--dam", "Peach", "--sire", "Bolt"});
    }
};

TEST_F(CollectionCommands, SiblingsOfAPossibleHetGiveOneInTwentyFour)
{
    // Peach is het with chance 2/3 and passes the allele on half the time, so each baby stands at
    // 2/3 x 1/2 = 1/3. For an Amel baby of Ann and Bob, Peach must be het (2/3), both must have
    // inherited the allele (1/2 x 1/2) and both must pass it on (1/4): 2/3 x 1/4 x 1/4 = 1/24.
    // Treating the siblings as independent would give 1/36.
    RecordSiblings();
    EXPECT_EQ(HetChance("Peach", "Amel"), "2/3");
    EXPECT_EQ(HetChance("Ann", "Amel"), "1/3");
    // Both depend on the same mother: not 1/3 x 1/3 x 1/4.
    EXPECT_EQ(LookChance("Ann", "Bob", "Amel"), "1/24");
}

TEST_F(CollectionCommands, NormalBabiesWithAnAmelMaleClearTheMotherAndHerBabies)
{
    RecordSiblings();
    Ok({"add", "Red", "--sex", "male", "--looks", "Amel"});
    // A het mother would give a normal baby half the time with an Amel male, so ten normals weigh
    // 2/3 x 1/1024 against 1/3 for a mother without the gene. That is 1 to 512, or 1/513; Ann
    // holds half of it, 1/1026. The two eggs without a counted baby do not enter the sum.
    Ok({"clutch", "Peach", "Red", "--laid", "2025-05-02", "--eggs", "12", "--babies", "10 normal"});
    EXPECT_EQ(HetChance("Peach", "Amel"), "1/513");
    EXPECT_EQ(HetChance("Ann", "Amel"), "1/1026");

    const nlohmann::json show = Json({"show", "Peach", "--json"});
    // The size is asserted before the first entry is read, since indexing a missing element of a
    // const JSON array is undefined behaviour.
    ASSERT_EQ(show["genes"].size(), 1U);
    EXPECT_EQ(show["genes"][0]["before"], "2/3");
    EXPECT_EQ(show["genes"][0]["now"], "1/513");
    ASSERT_FALSE(show["genes"][0]["moved_by"].empty());
    // "without" is the chance when this one piece of evidence is left out. The clutch with Red is
    // the one that moves Peach, so dropping it gives back her starting 2/3.
    EXPECT_EQ(show["genes"][0]["moved_by"][0]["without"], "2/3");
    // Bolt is a mate through the parents of Ann and Bob alone, Red through a recorded clutch, so
    // the list must draw on both kinds of record. Two plain strings in braces build a JSON array
    // here, so the order is checked as well.
    EXPECT_EQ(show["mates"], nlohmann::json({"Bolt", "Red"}));
    EXPECT_EQ(show["offspring"], nlohmann::json({"Ann", "Bob"}));
}

TEST_F(CollectionCommands, PairOfUnrelatedAnimalsMatchesTheOddsOfTheirWords)
{
    Ok({"add", "Peach", "--sex", "female", "--hets", "66% het Amel, het Hypo"});
    Ok({"add", "Bolt", "--sex", "male", "--looks", "Hypo", "--hets", "het Amel"});
    // The same cross is asked for in two ways: by recorded names, then by the words themselves.
    // With no relatives or clutches to tie the animals together, the two outputs must agree byte
    // for byte.
    const Result pair = Cli({"pair", "Peach", "Bolt", "--clutch", "15"});
    std::ostringstream out;
    std::ostringstream err;
    // This goes straight to Run, because the Cli helper would put --collection in front and turn
    // the cross into a collection command.
    ASSERT_EQ(cli::Run({"--female", "66% het Amel, het Hypo", "--male", "het Amel, Hypo", "--odds", "--clutch", "15"},
                       out, err, "."),
              kExitOk);
    EXPECT_EQ(pair.status, kExitOk) << pair.err;
    EXPECT_EQ(pair.out, out.str());
}

// Notes typed or imported with escape sequences would set the terminal's
// title and clear it when shown; they show escaped, their lines indented.
TEST_F(CollectionCommands, ShowEscapesControlCharactersOfTheNotes)
{
    // The notes mix one-byte controls with U+009B, a control character that takes two bytes in
    // UTF-8, and one real line break. The break is the one control the text output may act on.
    Ok({"add", "Peach", "--sex", "female", "--notes", "\x1b]0;PWNED\a\x1b[2J\u009b2J\nfed \x7fweekly"});
    const Result shown = Cli({"show", "Peach"});
    ASSERT_EQ(shown.status, kExitOk) << shown.err;
    EXPECT_NE(shown.out.find("Notes: \\x1b]0;PWNED\\x07\\x1b[2J\\u009b2J\n       fed \\x7fweekly\n"), std::string::npos)
        << shown.out;
    // The raw bytes must be gone, not merely accompanied by their escaped form. The message prints
    // the number of the character so that a failing test does not send the control itself to the
    // terminal.
    for (const char control : {'\x1b', '\a', '\x7f'}) {
        EXPECT_EQ(shown.out.find(control), std::string::npos) << static_cast<int>(control);
    }
    // Searched as a string because it is two bytes long and no single char can match it.
    EXPECT_EQ(shown.out.find("\u009b"), std::string::npos);
    // The JSON keeps the notes exactly, escaped by JSON's own rules.
    EXPECT_EQ(Json({"show", "Peach", "--json"})["notes"], "\x1b]0;PWNED\a\x1b[2J\u009b2J\nfed \x7fweekly");
}

// "Café" with a composed é and with e and a combining accent is one name.
TEST_F(CollectionCommands, NamesAreOneInEitherUnicodeForm)
{
    Ok({"add", "Caf\u00e9", "--sex", "female"});
    // The second spelling differs in bytes from the first, so a plain comparison of names would
    // let it in as another animal.
    const Result again = Cli({"add", "Cafe\u0301", "--sex", "female"});
    EXPECT_NE(again.status, kExitOk);
    EXPECT_NE(again.err.find("is already taken"), std::string::npos) << again.err;
    const Result shown = Cli({"show", "Cafe\u0301"});
    EXPECT_EQ(shown.status, kExitOk) << shown.err;
    // The animal is asked for by the combining spelling, yet the output begins with the composed
    // one. Comparing rfind at position 0 with 0 tests that the text starts with the given words;
    // the tests below use the same idiom.
    EXPECT_EQ(shown.out.rfind("Caf\u00e9: female", 0), 0U) << shown.out;
}

TEST_F(CollectionCommands, ExportAndImportGiveTheSameCollection)
{
    RecordSiblings();
    // The semicolon and the quotes in the notes are there to catch a writer or reader that fails
    // to escape them.
    Ok({"add", "Red", "--sex", "male", "--looks", "Snow", "--notes", "from a show; \"calm\""});
    Ok({"clutch", "Ann", "Red", "--babies", "3 normal; 1 Amel"});
    const std::string exported = (folder_ / "export.json").string();
    Ok({"export", exported});
    const std::string copy = (folder_ / "copy.sqlite").string();
    // The copy's path names a file that does not exist yet, so the import also has to create the
    // collection. The five animals are the four of RecordSiblings and Red.
    const Result imported = Cli({"import", exported}, copy);
    ASSERT_EQ(imported.status, kExitOk) << imported.err;
    EXPECT_EQ(imported.out, "imported 5 animals and 1 clutches\n");
    // The list compares what is worked out from the records, such as het chances; the export on
    // the next line compares the records themselves. A lost parent link or clutch would show in
    // one or the other.
    EXPECT_EQ(Cli({"list", "--json"}, copy).out, Cli({"list", "--json"}).out);
    EXPECT_EQ(Cli({"export"}, copy).out, Cli({"export"}).out);
}

TEST_F(CollectionCommands, EditRenamesAndKeepsLinks)
{
    RecordSiblings();
    Ok({"edit", "Peach", "--name", "Apricot", "--notes", "renamed"});
    // Ann was recorded with "Peach" as her dam. Reading "Apricot" here shows that the link follows
    // the animal and not the name that was typed.
    const nlohmann::json show = Json({"show", "Ann", "--json"});
    EXPECT_EQ(show["dam"], "Apricot");
}

TEST_F(CollectionCommands, ListsMarkRecordsThatCannotBeTrueAndKeepTheirAnswers)
{
    RecordSiblings();
    // Ann's year and the clutch are valid at first: 2021 comes after Peach's 2020, and two babies
    // fit in four eggs. Both have to pass the checks of the commands before they can be spoiled
    // below.
    Ok({"edit", "Ann", "--hatched", "2021"});
    Ok({"clutch", "Peach", "Bolt", "--laid", "2021-05-02", "--eggs", "4", "--babies", "2 normal"});
    // The answer is taken while the records are still good, to be compared after they are changed.
    // The clean list must hold no '!' at all, or finding the mark later would prove nothing.
    const std::string before = HetChance("Ann", "Amel");
    const std::string cleanList = Cli({"list"}).out;
    EXPECT_EQ(cleanList.find('!'), std::string::npos) << cleanList;
    // As an older program kept them, before the rules that refuse them.
    sqlite3* db = nullptr;
    // Writing through SQLite directly goes around the checks of the add, edit and clutch commands,
    // which would refuse both values.
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE animal SET hatched = 2019 WHERE name = 'Ann';"
                           "UPDATE clutch SET eggs = 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The handle is closed before the next command opens the same file, so no connection of the
    // test's own can stand in its way.
    sqlite3_close(db);

    const Result list = Cli({"list"});
    ASSERT_EQ(list.status, kExitOk) << list.err;
    EXPECT_NE(list.out.find("Ann !"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("  \"Ann\": it hatched in 2019, before its dam \"Peach\" (2020)\n"), std::string::npos)
        << list.out;
    // The mark is a warning only: the impossible year changes neither the exit status nor the
    // chance reckoned for Ann.
    EXPECT_EQ(HetChance("Ann", "Amel"), before);
    // Index 2 is Ann because the animals are listed in the order they were added: Peach, Bolt,
    // Ann, Bob. A helper that added another animal first would break this line.
    EXPECT_EQ(Json({"list", "--json"})["animals"][2]["cannot_be_true"],
              R"(it hatched in 2019, before its dam "Peach" (2020))");
    const Result clutches = Cli({"clutches"});
    EXPECT_NE(clutches.out.find("2 normal !"), std::string::npos) << clutches.out;
    EXPECT_NE(
        clutches.out.find("the clutch of \"Peach\" and \"Bolt\" laid 2021-05-02: 2 babies are counted from 1 egg"),
        std::string::npos)
        << clutches.out;
}

TEST_F(CollectionCommands, PlanFindsSnowThroughSiblingHoldbacks)
{
    Ok({"add", "Ember", "--sex", "female", "--looks", "Anery A"});
    Ok({"add", "Bolt", "--sex", "male", "--looks", "Amel"});
    // The blanks around the target are deliberate: the answer must give it back trimmed. No
    // --clutch is given, so the 15 checked below is the default size.
    const nlohmann::json plan = Json({"plan", " Snow ", "--json"});
    EXPECT_EQ(plan["target"], "Snow");
    EXPECT_EQ(plan["clutch"], 15);
    // Ember carries no Amel and Bolt no Anery A, so no pairing of recorded animals gives a Snow at
    // once, and the answer has to come from a plan over two generations.
    EXPECT_TRUE(plan["pairings"].empty());
    ASSERT_EQ(plan["plans"].size(), 1U);
    const nlohmann::json& best = plan["plans"][0];
    EXPECT_EQ(best["female"], "Ember");
    EXPECT_EQ(best["male"], "Bolt");
    // Pairs in braces whose first part is a string build a JSON object, so this compares both
    // members of the holdback whatever their order.
    EXPECT_EQ(best["holdback"], nlohmann::json({{"sex", "male"}, {"looks", "normal"}}));
    EXPECT_EQ(best["partner"], "sibling holdback");
    EXPECT_EQ(best["partner_looks"], "normal");
    // The babies of Ember and Bolt look normal and carry both genes. Two of them give a Snow when
    // both recessives meet: 1/4 x 1/4 = 1/16 per egg.
    EXPECT_EQ(best["probability"], "1/16");
    EXPECT_GT(best["holdback_chance"].get<double>(), 0.99);
    // A brother and a sister among 15 eggs, then a Snow among their 15.
    EXPECT_NEAR(best["plan_chance"].get<double>(), (1 - std::pow(0.5, 14)) * (1 - std::pow(15.0 / 16, 15)), 1e-12);
    const Result table = Cli({"plan", "Snow"});
    EXPECT_NE(table.out.find("Plan gives one  Per egg  Chance  Holdback chance  First pairing"), std::string::npos)
        << table.out;
}

TEST_F(CollectionCommands, PlanListsDirectPairingsAsTheOddsDo)
{
    Ok({"add", "Peach", "--sex", "female", "--hets", "66% het Amel"});
    Ok({"add", "Bolt", "--sex", "male", "--looks", "Amel"});
    const nlohmann::json plan = Json({"plan", "Amel", "--clutch", "10", "--json"});
    ASSERT_EQ(plan["pairings"].size(), 1U);
    // Peach is het with chance 2/3 and passes Amel on half the time, so both commands should say
    // 1/3. This line also guards the loop below: if the odds held no Amel look, LookChance would
    // give "" and fail here, while the loop would pass without comparing anything.
    EXPECT_EQ(plan["pairings"][0]["probability"], LookChance("Peach", "Bolt", "Amel"));
    const nlohmann::json odds = Json({"pair", "Peach", "Bolt", "--clutch", "10", "--json"});
    for (const auto& phenotype : odds["phenotypes"]) {
        if (phenotype["looks"] == "Amel") {
            EXPECT_EQ(plan["pairings"][0]["at_least_one"], phenotype["at_least_one"]);
        }
    }
    const Result table = Cli({"plan", "Amel", "--clutch", "10"});
    EXPECT_EQ(table.status, kExitOk) << table.err;
    EXPECT_EQ(table.out.substr(0, table.out.find('\n')), "%       Chance  At least one  Female  Male");
}

TEST_F(CollectionCommands, ProveTellsTheEggsAndTheChanceAfterNone)
{
    Ok({"add", "Peach", "--sex", "female", "--hets", "66% het Amel"});
    Ok({"add", "Bolt", "--sex", "male", "--looks", "Amel"});
    Ok({"add", "Rex", "--sex", "male", "--hets", "het Amel"});
    // Old would be as good a mate as Bolt, but he is sold. The size of 2 checked below shows that
    // only active animals are offered.
    Ok({"add", "Old", "--sex", "male", "--looks", "Amel", "--status", "sold"});
    const nlohmann::json proof = Json({"prove", "Peach", "Amel", "--clutch", "10", "--json"});
    EXPECT_EQ(proof["animal"], "Peach");
    EXPECT_EQ(proof["trait"], "Amel");
    EXPECT_EQ(proof["probability"], "2/3");
    EXPECT_EQ(proof["clutch"], 10);
    ASSERT_EQ(proof["mates"].size(), 2U);
    EXPECT_EQ(proof["mates"][0]["mate"], "Bolt");
    // The chance that Peach is het stands outside the bracket because it is one fact shared by the
    // whole clutch: 2/3 x (1 - (1/2)^10). Reckoning each egg on its own at 1/3 would give a far
    // higher and wrong figure.
    EXPECT_NEAR(proof["mates"][0]["proof_chance"].get<double>(), 2.0 / 3 * (1 - 1.0 / 1024), 1e-12);
    // These count the eggs a het Peach needs to show it. With an Amel mate each egg fails half the
    // time: five leave 1/32, under 5 %, where four leave 1/16; seven leave 1/128, under 1 %, where
    // six leave 1/64.
    EXPECT_EQ(proof["mates"][0]["eggs_95"], 5);
    EXPECT_EQ(proof["mates"][0]["eggs_99"], 7);
    // Ten eggs without an Amel baby leave the same 1/513 as ten recorded normals do in the clutch
    // test above.
    EXPECT_EQ(proof["mates"][0]["after_none"], "1/513");
    EXPECT_EQ(proof["mates"][1]["mate"], "Rex");
    // With a het mate each egg fails three times in four, so proof takes longer: (3/4)^11 is about
    // 0.042 and (3/4)^17 about 0.0075, while one egg fewer misses each limit, the second narrowly
    // at 0.01002.
    EXPECT_EQ(proof["mates"][1]["eggs_95"], 11);
    EXPECT_EQ(proof["mates"][1]["eggs_99"], 17);
}

TEST_F(CollectionCommands, ProveRefusesAShowingAnimalAndAMissingMate)
{
    Ok({"add", "Peach", "--sex", "female", "--looks", "Amel"});
    Ok({"add", "Ann", "--sex", "female", "--hets", "50% het Amel"});
    // A visual Amel already has both copies, so there is no question left, and the command treats
    // it as a wrong request rather than as an answer of 1.
    const Result shows = Cli({"prove", "Peach", "Amel"});
    EXPECT_EQ(shows.status, kExitUsage);
    EXPECT_EQ(shows.err, "clutchcast-cli: Peach shows Amel: nothing to prove (see clutchcast-cli help)\n");
    // Ann's het is open, but the collection holds no male at all, so there is nobody to prove her
    // with.
    const Result alone = Cli({"prove", "Ann", "Amel"});
    EXPECT_EQ(alone.status, kExitUsage);
    EXPECT_NE(alone.err.find("no active male"), std::string::npos) << alone.err;
}

// Twenty-one normal babies with an Amel male leave a 66 % het Amel female
// 1/(1 + 2^20) het: a seven-digit denominator reads "≈ 1 in N" in every text
// and table, and stays exact in the JSON.
TEST_F(CollectionCommands, LongFractionsReadAsOneInNAndStayExactInJson)
{
    Ok({"add", "Peach", "--sex", "female", "--hets", "66% het Amel"});
    Ok({"add", "Red", "--sex", "male", "--looks", "Amel"});
    // Twenty-one normals weigh 2/3 x (1/2)^21 against 1/3, which is 1 to 2^20. The number was
    // picked to reach a seven-digit denominator.
    Ok({"clutch", "Peach", "Red", "--babies", "21 normal"});

    const Result show = Cli({"show", "Peach"});
    EXPECT_NE(show.out.find("now <0.01% (\u2248 1 in 1.05 \u00d7 10\u2076)\n"), std::string::npos) << show.out;
    // Looks for the exact denominator anywhere in the text, so a second place that still printed
    // the long fraction would be caught.
    EXPECT_EQ(show.out.find("1048577"), std::string::npos) << show.out;
    EXPECT_EQ(Json({"show", "Peach", "--json"})["genes"][0]["now"], "1/1048577");

    const Result pair = Cli({"pair", "Peach", "Red"});
    EXPECT_NE(pair.out.find("\u2248 1 in 2.10 \u00d7 10\u2076  Amel"), std::string::npos) << pair.out;
    // An Amel baby needs Peach to be het and to pass the allele on, which halves her chance: 1/(2
    // x 1048577) = 1/2097154, shown as 1 in 2.10 million.
    EXPECT_EQ(LookChance("Peach", "Red", "Amel"), "1/2097154");

    const Result prove = Cli({"prove", "Peach", "Amel"});
    EXPECT_EQ(prove.out.rfind("Peach: <0.01% (\u2248 1 in 1.05 \u00d7 10\u2076) het Amel\n", 0), 0U) << prove.out;
    EXPECT_EQ(Json({"prove", "Peach", "Amel", "--json"})["probability"], "1/1048577");

    // The plan's table prints through the same short form, and its JSON must agree with the exact
    // fraction that the pair odds gave.
    const Result plan = Cli({"plan", "Amel"});
    EXPECT_NE(plan.out.find("\u2248 1 in 2.10 \u00d7 10\u2076  "), std::string::npos) << plan.out;
    EXPECT_EQ(Json({"plan", "Amel", "--json"})["pairings"][0]["probability"], "1/2097154");
}

// Two founders with no claim whose clutch gave an Amel baby: the Amel
// records clash. The answer names the gene once and has a status of its own,
// apart from bad arguments.
TEST_F(CollectionCommands, AClashNamesTheGeneOnceAndHasItsOwnStatus)
{
    Ok({"add", "Maple", "--sex", "female"});
    Ok({"add", "Blaze", "--sex", "male"});
    Ok({"clutch", "Maple", "Blaze", "--laid", "2025-05-02", "--babies", "3 normal; 1 Amel"});

    // Neither founder claims Amel, so both count as not carrying it and an Amel baby has chance 0.
    // No odds can be built on that, so nothing goes to standard output and the reason is a single
    // line of error.
    const Result pair = Cli({"pair", "Maple", "Blaze"});
    EXPECT_EQ(pair.status, kExitNoAnswer);
    EXPECT_TRUE(pair.out.empty()) << pair.out;
    EXPECT_EQ(pair.err.rfind("clutchcast-cli: the pair's odds cannot be reckoned: Amel: these records cannot all "
                             "be true: ",
                             0),
              0U)
        << pair.err;
    EXPECT_EQ(std::count(pair.err.begin(), pair.err.end(), '\n'), 1) << pair.err;

    // Prove asks about one gene, so its message starts with the gene itself, without the words
    // about the pair's odds.
    const Result prove = Cli({"prove", "Blaze", "Amel"});
    EXPECT_EQ(prove.status, kExitNoAnswer);
    EXPECT_EQ(prove.err.rfind("clutchcast-cli: Amel: these records cannot all be true: ", 0), 0U) << prove.err;

    // Show still succeeds: it can print the rest of the animal and puts the clash where the chance
    // would stand, with the clutch that causes it.
    const Result show = Cli({"show", "Blaze"});
    EXPECT_EQ(show.status, kExitOk) << show.err;
    EXPECT_NE(show.out.find("now these records cannot all be true: 1 Amel baby from Maple \u00d7 Blaze, 2025-05-02\n"),
              std::string::npos)
        << show.out;
    // A gene's name put in front of a message that already starts with it would read "Amel: Amel".
    // The three results are checked on both streams, since show reports the clash on one and the
    // others on the other.
    for (const Result* result : {&pair, &prove, &show}) {
        EXPECT_EQ(result->out.find("Amel: Amel"), std::string::npos) << result->out;
        EXPECT_EQ(result->err.find("Amel: Amel"), std::string::npos) << result->err;
    }
    const Result help = Cli({"help"});
    EXPECT_NE(help.out.find("4 the records give no answer"), std::string::npos) << help.out;
}

// Motley and Stripe are alleles of one gene in the collection too: Motley x
// Stripe babies are Motley het Stripe, and two of them give Stripe babies.
TEST_F(CollectionCommands, MotleyShowsOverStripe)
{
    Ok({"add", "Dot", "--sex", "female", "--looks", "Motley"});
    Ok({"add", "Dash", "--sex", "male", "--looks", "Stripe"});
    Ok({"add", "Pip", "--sex", "female", "--dam", "Dot", "--sire", "Dash", "--looks", "Motley"});
    Ok({"add", "Pod", "--sex", "male", "--dam", "Dot", "--sire", "Dash", "--looks", "Motley"});
    // Dot gives Motley and Dash gives Stripe to each baby, and Motley shows over Stripe. That also
    // settles Pip: she looks Motley but must hold one Stripe allele, so her chance is a certain 1.
    EXPECT_EQ(LookChance("Dot", "Dash", "Motley"), "1");
    EXPECT_EQ(HetChance("Pip", "Stripe"), "1");
    // Two Motley/Stripe parents give 1/4 Motley twice, 1/2 one of each and 1/4 Stripe twice. The
    // first two look Motley, hence 3/4 against 1/4.
    EXPECT_EQ(LookChance("Pip", "Pod", "Motley"), "3/4");
    EXPECT_EQ(LookChance("Pip", "Pod", "Stripe"), "1/4");
    // A target of both is one genotype of their locus, Motley/Stripe: all of
    // Dot x Dash, half of Pip x Pod (Motley from one, Stripe from the other).
    const auto plan = Json({"plan", "Motley, het Stripe", "--json"});
    EXPECT_EQ(plan["pairings"][0]["female"], "Dot");
    EXPECT_EQ(plan["pairings"][0]["male"], "Dash");
    EXPECT_EQ(plan["pairings"][0]["probability"], "1");
    // The flag makes sure the pairing was met. Without it, a plan that left out Pip and Pod would
    // pass, because the check inside the loop would not run.
    bool pipAndPod = false;
    for (const auto& pairing : plan["pairings"]) {
        if (pairing["female"] == "Pip" && pairing["male"] == "Pod") {
            EXPECT_EQ(pairing["probability"], "1/2");
            pipAndPod = true;
        }
    }
    EXPECT_TRUE(pipAndPod);
    // A baby of theirs that shows neither cannot be.
    Ok({"clutch", "Dot", "Dash", "--laid", "2025-05-02", "--babies", "1 normal"});
    // The impossible baby belongs to the parents' clutch, yet it stops the odds of Pip and Pod
    // too, since theirs are reckoned from Dot and Dash. The message names the locus by both of its
    // alleles.
    const Result pair = Cli({"pair", "Pip", "Pod"});
    EXPECT_EQ(pair.status, kExitNoAnswer);
    EXPECT_EQ(pair.err.rfind("clutchcast-cli: the pair's odds cannot be reckoned: Motley/Stripe: these records "
                             "cannot all be true: ",
                             0),
              0U)
        << pair.err;
}

// A bought-in male with no claim sires an Amel baby with a het female: the
// records prove he carries Amel. The answer says so, names the clutch, and
// gives the one command that records it; that command ends the clash.
TEST_F(CollectionCommands, ASurpriseHetIsProvenAndTheFixIsOneCommand)
{
    Ok({"add", "Maple", "--sex", "female", "--hets", "het Amel"});
    Ok({"add", "Blaze", "--sex", "male", "--hets", "66% het Hypo"});
    Ok({"clutch", "Maple", "Blaze", "--laid", "2025-05-02", "--babies", "3 normal; 2 Amel"});
    Ok({"add", "Pip", "--sex", "female", "--dam", "Maple", "--sire", "Blaze"});

    const std::string proof = "Amel: Blaze must carry Amel: his clutch with Maple, 2025-05-02, gave Amel babies";
    // The command repeats Blaze's earlier 66% het Hypo beside the new het Amel, so following it
    // does not drop a claim he already had. It also names the collection file, so it acts on the
    // same records.
    const std::string fix = "clutchcast-cli --collection " + file_ + " edit Blaze --hets 'het Amel, 66% het Hypo'";
    const Result show = Cli({"show", "Pip"});
    // substr(6) cuts off "Amel: ", because show prints the sentence under the gene's own heading.
    // Pip is asked about, but the cause and the command concern her sire.
    EXPECT_NE(show.out.find("now " + proof.substr(6) + "\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("  to record it: " + fix + "\n"), std::string::npos) << show.out;
    EXPECT_EQ(show.out.find("recorded as not carrying"), std::string::npos) << show.out;
    EXPECT_EQ(Json({"show", "Pip", "--json"})["genes"][0]["fix"], nlohmann::json::array({fix}));

    const Result pair = Cli({"pair", "Maple", "Blaze"});
    EXPECT_EQ(pair.status, kExitNoAnswer);
    // The whole error is compared, so the cause and the command must share one line, with nothing
    // before or after.
    EXPECT_EQ(pair.err,
              "clutchcast-cli: the pair's odds cannot be reckoned: " + proof + "; to record it: " + fix + "\n");

    // The command as printed, word by word as a shell would split it.
    Ok({"edit", "Blaze", "--hets", "het Amel, 66% het Hypo"});
    EXPECT_EQ(HetChance("Blaze", "Amel"), "1");
    // The status was kExitNoAnswer before the edit; kExitOk now shows that the one command was
    // enough.
    EXPECT_EQ(Cli({"pair", "Maple", "Blaze"}).status, kExitOk);
}

// A founder's "het" is the seller's word: list and show say "(claimed)"
// beside it, JSON gains "claimed" and keeps its members; a het the records
// or a test prove (an animal with parents) reads as before.
TEST_F(CollectionCommands, AFoundersHetReadsAsClaimed)
{
    Ok({"add", "Maple", "--sex", "female", "--hets", "het Amel, 66% het Hypo"});
    Ok({"add", "Blaze", "--sex", "male"});
    Ok({"add", "Pip", "--sex", "female", "--dam", "Maple", "--sire", "Blaze", "--hets", "het Amel"});

    const Result list = Cli({"list"});
    ASSERT_EQ(list.status, kExitOk) << list.err;
    // The certain het is marked as claimed, while the 66% one is not: its percentage already says
    // that it is open. The list prints the reckoned 66.67%, where show below repeats the words of
    // the claim, 66%.
    EXPECT_NE(list.out.find("het Amel (claimed), 66.67% het Hypo"), std::string::npos) << list.out;
    // Counting the opening brackets covers the whole list at once: the single one belongs to
    // Maple, so a mark on Pip's het would make it two.
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '('), 1) << list.out;  // not Pip's proven het

    const Result show = Cli({"show", "Maple"});
    EXPECT_NE(show.out.find("Maple: female, normal, het Amel (claimed), 66% het Hypo, active\n"), std::string::npos)
        << show.out;
    EXPECT_NE(show.out.find("het Amel: 100.00% (claimed) from its claims or parents alone, now 100.00% (claimed)\n"),
              std::string::npos)
        << show.out;
    const Result pip = Cli({"show", "Pip"});
    EXPECT_EQ(pip.out.find("claimed"), std::string::npos) << pip.out;

    const nlohmann::json json = Json({"list", "--json"});
    const nlohmann::json& maple = json["animals"][0]["hets"];
    EXPECT_EQ(maple[0], nlohmann::json({{"trait", "Amel"}, {"probability", "1"}, {"claimed", true}}));
    // Equality covers the whole object, so this line also proves that the Hypo entry has no
    // "claimed" member.
    EXPECT_EQ(maple[1], nlohmann::json({{"trait", "Hypo"}, {"probability", "2/3"}}));
    EXPECT_EQ(json["animals"][0]["claims"], "het Amel, 66% het Hypo");
    // Pip is at index 2 as the third animal added. She has recorded parents, so her certain het
    // does not rest on a seller's word.
    EXPECT_FALSE(json["animals"][2]["hets"][0].contains("claimed"));
}

// One refused command and what it must answer. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores. The arguments are views and stay
// valid because the table fills them from string literals.
struct BadRow {
    std::string name;
    std::vector<std::string_view> args;
    int status;
    std::string error;  // a part of the one line on stderr
};

class CollectionBadInput : public CollectionCommands, public ::testing::WithParamInterface<BadRow> { };

// The export is taken before and after the bad command, and equal text means that no record
// changed. The siblings are recorded first so that rows about taken names, parents and dates have
// something to clash with.
TEST_P(CollectionBadInput, SaysWhatIsWrongAndChangesNothing)
{
    RecordSiblings();
    const std::string before = Cli({"export"}).out;
    const Result result = Cli(GetParam().args);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_NE(result.err.find(GetParam().error), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(Cli({"export"}).out, before);
}

// The rows lean on RecordSiblings. OwnAncestor would make Ann the dam of her own mother;
// RemoveAParent must name Ann, who would lose her dam; the two hatching rows use 2019 against
// Peach's 2020. The year 2999 stands for a day after today whenever the tests run. A new row needs
// its own name, since the function at the end turns it into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Companion, CollectionBadInput,
    ::testing::Values(
        BadRow{"UnknownCommand", {"breed", "Peach"}, kExitUsage, "unknown command \"breed\""},
        BadRow{"AddWithoutSex", {"add", "Rex"}, kExitUsage, "add needs --sex"},
        BadRow{"UnknownSex", {"add", "Rex", "--sex", "boy"}, kExitUsage, "unknown sex \"boy\""},
        BadRow{"UnknownTraitWord", {"add", "Rex", "--sex", "male", "--looks", "Amle"}, kExitUsage, "\"Amle\""},
        BadRow{"PercentOnABredAnimal",
               {"add", "Rex", "--sex", "male", "--dam", "Peach", "--sire", "Bolt", "--hets", "66% het Hypo"},
               kExitUsage,
               "66%"},
        BadRow{"MaleDam", {"add", "Rex", "--sex", "male", "--dam", "Bolt", "--sire", "Bob"}, kExitUsage, "Bolt"},
        BadRow{"OneParent", {"add", "Rex", "--sex", "male", "--dam", "Peach"}, kExitUsage, "--dam and --sire"},
        BadRow{"TakenName", {"add", "Peach", "--sex", "female"}, kExitUsage, "Peach"},
        BadRow{"RemoveAParent", {"remove", "Peach"}, kExitUsage, "Ann"},
        BadRow{"OwnAncestor", {"edit", "Peach", "--dam", "Ann", "--sire", "Bob"}, kExitUsage, "Peach"},
        BadRow{"NameNotInTheCollection", {"show", "Nobody"}, kExitUsage, "no animal named \"Nobody\""},
        BadRow{"PairWithTheMaleFirst", {"pair", "Bolt", "Peach"}, kExitUsage, "\"Bolt\" is not a female"},
        BadRow{"BadClutchSize", {"pair", "Peach", "Bolt", "--clutch", "0"}, kExitUsage, "clutch size \"0\""},
        BadRow{"OddsAndJson", {"pair", "Peach", "Bolt", "--odds", "--json"}, kExitUsage, "--odds and --json"},
        BadRow{"BadBabies", {"clutch", "Peach", "Bolt", "--babies", "many Amel"}, kExitUsage, "\"many Amel\""},
        BadRow{"BadLaidDate", {"clutch", "Peach", "Bolt", "--laid", "2025-02-30"}, kExitUsage, "2025-02-30"},
        BadRow{"UnknownOption", {"list", "--csv"}, kExitUsage, "unknown option for list: --csv"},
        BadRow{"RepeatedOption", {"list", "--json", "--json"}, kExitUsage, "more than once"},
        BadRow{"MissingArgument", {"pair", "Peach"}, kExitUsage, "usage: pair FEMALE MALE"},
        BadRow{"PlanUnknownTargetWord", {"plan", "Snwo"}, kExitUsage, "\"Snwo\""},
        BadRow{"PlanNoGene", {"plan", "normal"}, kExitUsage, "names no gene"},
        BadRow{"ProveUnknownTrait", {"prove", "Peach", "Amle"}, kExitUsage, "\"Amle\""},
        BadRow{"ProveTwoGenes", {"prove", "Peach", "Snow"}, kExitUsage, "one gene"},
        BadRow{"ProveNameNotInTheCollection", {"prove", "Nobody", "Amel"}, kExitUsage, "no animal named \"Nobody\""},
        BadRow{"MoreBabiesThanEggs",
               {"clutch", "Peach", "Bolt", "--eggs", "5", "--babies", "6 normal"},
               kExitUsage,
               "6 babies are counted from 5 eggs"},
        BadRow{"LaidAfterToday", {"clutch", "Peach", "Bolt", "--laid", "2999-01-01"}, kExitUsage, "after today"},
        BadRow{"LaidBeforeTheDamHatched",
               {"clutch", "Peach", "Bolt", "--laid", "2019-01-01"},
               kExitUsage,
               "it was laid in 2019, before its dam \"Peach\" hatched (2020)"},
        BadRow{"HatchedBeforeItsDam",
               {"add", "Rex", "--sex", "male", "--dam", "Peach", "--sire", "Bolt", "--hatched", "2019"},
               kExitUsage,
               "it hatched in 2019, before its dam \"Peach\" (2020)"},
        BadRow{"NameInAnotherCase",
               {"add", "peach", "--sex", "female"},
               kExitUsage,
               "differs from \"Peach\" only in case"},
        BadRow{"ImportOfAMissingFile", {"import", "/nonexistent/file.json"}, kExitUsage, "cannot read"}),
    [](const auto& info) { return info.param.name; });

// The content is a std::string so that it can hold zero bytes, and it is both what the file starts
// with and what it must still be afterwards.
struct ForeignRow {
    std::string name;
    std::string content;
    std::string error;
};

class ForeignFile : public CollectionCommands, public ::testing::WithParamInterface<ForeignRow> { };

// A file that is not a collection of ours is refused and left as it was.
TEST_P(ForeignFile, IsRefusedAndLeftUntouched)
{
    {
        // The inner block closes the stream, which writes the content out before the command opens
        // the file. Binary mode keeps the line endings as given, so the later comparison is of the
        // same bytes.
        std::ofstream file(file_, std::ios::binary);
        file << GetParam().content;
    }
    // A command that writes is used on purpose: it is the kind that could overwrite the file. The
    // status differs from that of bad arguments, since the words are right and the file is not.
    const Result result = Cli({"add", "Rex", "--sex", "male"});
    EXPECT_EQ(result.status, kExitCollection);
    EXPECT_NE(result.err.find(GetParam().error), std::string::npos) << result.err;
    std::ifstream file(file_, std::ios::binary);
    // The extra brackets around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, GetParam().content);
}

// The length 16 is given for the binary row because a string built from the bare literal would end
// at its first zero byte and lose the second half.
INSTANTIATE_TEST_SUITE_P(Companion, ForeignFile,
                         ::testing::Values(ForeignRow{"Text", "my snakes\nPeach, Amel\n", "not a"},
                                           ForeignRow{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                                      "not a"}),
                         [](const auto& info) { return info.param.name; });

// The loci in the collection: an Ultramel's normal babies carry one of its
// two alleles; a Tessera of two Tessera parents is a third homozygous, and
// five Tessera babies with a normal mate leave 1/(1 + 2 (1/2)^5) = 16/17.
TEST_F(CollectionCommands, UltramelAndTesseraThroughTheirLoci)
{
    Ok({"add", "Una", "--sex", "female", "--looks", "Ultramel"});
    Ok({"add", "Ned", "--sex", "male"});
    Ok({"add", "Tia", "--sex", "female", "--looks", "Tessera"});
    Ok({"add", "Tom", "--sex", "male", "--looks", "Tessera"});
    Ok({"add", "Tess", "--sex", "female", "--looks", "Tessera", "--dam", "Tia", "--sire", "Tom"});
    const nlohmann::json pair = Json({"pair", "Una", "Ned", "--json"});
    // Amel and Ultra are alleles of one locus, so Una passes on exactly one of them and each baby
    // of Ned looks normal. The two hets stand at 1/2 each and exclude each other, so there is no
    // baby without either.
    ASSERT_EQ(pair["phenotypes"].size(), 1U);
    EXPECT_EQ(pair["phenotypes"][0]["looks"], "normal");
    EXPECT_EQ(pair["phenotypes"][0]["hets"], nlohmann::json::parse(R"([{"trait": "Amel", "probability": "1/2"},
                                         {"trait": "Ultra", "probability": "1/2"}])"));
    // Tia and Tom count as holding one copy each, as no homozygous claim was made: 1/4 of the
    // babies get two copies and 1/2 get one, and both show it.
    EXPECT_EQ(LookChance("Tia", "Tom", "Tessera"), "3/4");

    // Returns the stored entry as text, "null" when the animal has none and "" when Tess herself
    // is missing, so the two failures can be told apart. Keys come out in alphabetical order,
    // which is why "probability" stands first below.
    const auto homozygous = [this] {
        const nlohmann::json list = Json({"list", "--json"});
        for (const auto& animal : list["animals"]) {
            if (animal["name"] == "Tess") {
                return animal.value("homozygous", nlohmann::json()).dump();
            }
        }
        return std::string();
    };
    // Tess shows Tessera, which rules out the quarter with no copy. Of the rest, one part in three
    // has two copies.
    EXPECT_EQ(homozygous(), R"([{"probability":"1/3","trait":"Tessera"}])");
    Ok({"clutch", "Tess", "Ned", "--laid", "2026-06-01", "--babies", "5 Tessera"});
    EXPECT_EQ(homozygous(), R"([{"probability":"16/17","trait":"Tessera"}])");
    const nlohmann::json proof = Json({"prove", "Tess", "homozygous Tessera", "--json"});
    EXPECT_EQ(proof["question"], "homozygous");
    EXPECT_EQ(proof["probability"], "16/17");
    EXPECT_EQ(proof["mates"][0]["mate"], "Ned");
    // With one copy, half of her eggs by Ned would come out normal and settle the question, so the
    // counts are those of a recessive het with a visual mate: 1/32 after five, 1/128 after seven.
    EXPECT_EQ(proof["mates"][0]["eggs_95"], 5);
    EXPECT_EQ(proof["mates"][0]["eggs_99"], 7);
    const Result show = Cli({"show", "Tess"});
    EXPECT_NE(show.out.find("homozygous Tessera: 33.33% (1/3) from its claims or parents alone, now 94.12% (16/17)\n"
                            "  5 Tessera babies from Tess \u00d7 Ned, 2026-06-01 (without it 33.33%)\n"),
              std::string::npos)
        << show.out;
    // One normal baby means that Tess passed on an allele other than Tessera, so she cannot hold
    // two copies, whatever the earlier five suggested.
    Ok({"clutch", "Tess", "Ned", "--laid", "2026-07-01", "--babies", "1 normal"});
    EXPECT_EQ(homozygous(), "null");  // a chance of 0 is no possible answer

    // A founder claimed homozygous reads back so, and survives the file.
    Ok({"add", "Buster", "--sex", "male", "--looks", "Tessera, Anery A", "--hets", "homozygous Tessera, het Ultra"});
    const Result exported = Cli({"export"});
    // The looks were typed as "Tessera, Anery A" and the hets with the homozygous word first. The
    // export gives both in another order, so it writes the words anew from what was understood and
    // does not echo the input.
    EXPECT_NE(exported.out.find(R"("looks": "Anery A, Tessera",)"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find(R"("hets": "het Ultra, homozygous Tessera",)"), std::string::npos) << exported.out;
    const nlohmann::json plan = Json({"plan", "Ultramel", "--json"});
    ASSERT_FALSE(plan["pairings"].empty());
    EXPECT_EQ(plan["pairings"][0]["female"], "Una");
    EXPECT_EQ(plan["pairings"][0]["male"], "Buster");
    // Each parent passes the needed allele half the time, 1/2 x 1/2. Buster also gives every baby
    // a Tessera copy, and that extra look does not count against the target.
    EXPECT_EQ(plan["pairings"][0]["probability"], "1/4");  // her Amel, his Ultra
}

// Like the bad-input rows but with no status, as the test expects kExitUsage for each of them. The
// error is the whole message between the program's name and the pointer to the help, not a part of
// it.
struct TRefusedWordsRow {
    std::string name;
    std::vector<std::string_view> args;
    std::string error;
};

// Builds on the plain fixture, since it needs neither the chance lookups nor the siblings.
class RefusedWords : public TCollectionCliTest, public ::testing::WithParamInterface<TRefusedWordsRow> { };

// Words no snake can be, or no command can use, are refused by name and
// nothing is written.
TEST_P(RefusedWords, NameTheWordsAndWriteNothing)
{
    Ok({"add", "Tia", "--sex", "female", "--looks", "Tessera"});
    Ok({"add", "Ned", "--sex", "male"});
    const Result result = Cli(GetParam().args);
    EXPECT_EQ(result.status, kExitUsage);
    EXPECT_EQ(result.err, "clutchcast-cli: " + GetParam().error + " (see clutchcast-cli help)\n");
    EXPECT_EQ(Json({"list", "--json"})["animals"].size(), 2U);
}

// The rows cover words that contradict each other or the command. A hidden Tessera cannot be, as
// one copy already shows; Motley with Stripe would show Motley; two looks of one locus cannot both
// be seen. Prove takes a homozygous question only for a dominant allele, and only for an animal
// that shows it, so Ned is refused. A target says what to breed, so a percentage has no meaning
// there.
INSTANTIATE_TEST_SUITE_P(
    Companion, RefusedWords,
    ::testing::Values(
        TRefusedWordsRow{"HetOfADominantGene",
                         {"add", "Rex", "--sex", "male", "--hets", "het Tessera"},
                         "impossible words in --looks and --hets: het Tessera on a normal-looking animal: it would "
                         "show Tessera"},
        TRefusedWordsRow{"NormalHetMotleyHetStripe",
                         {"add", "Rex", "--sex", "male", "--hets", "het Motley, het Stripe"},
                         "impossible words in --looks and --hets: het Motley with het Stripe on a normal-looking "
                         "animal: Motley with Stripe shows Motley"},
        TRefusedWordsRow{"ALookInTheHets",
                         {"add", "Rex", "--sex", "male", "--hets", "Amel"},
                         "a visual word in --hets: \"Amel\" (what an animal shows goes in looks)"},
        TRefusedWordsRow{"TwoLooksOfOneLocus",
                         {"add", "Rex", "--sex", "male", "--looks", "Amel, Ultramel"},
                         "clashing words in --looks: \"Amel\" and \"Ultramel\" are two looks of Albino"},
        TRefusedWordsRow{"ProveARecessiveTwice",
                         {"prove", "Ned", "homozygous Amel"},
                         "impossible words in prove: homozygous Amel: only a dominant allele's homozygote looks like "
                         "one copy"},
        TRefusedWordsRow{"ProveTwoGenes",
                         {"prove", "Tia", "Snow"},
                         "prove takes one gene, such as \"Amel\" or \"homozygous Tessera\": not \"Snow\""},
        TRefusedWordsRow{"ProveHomozygousOfNone",
                         {"prove", "Ned", "homozygous Tessera"},
                         "Ned does not show Tessera: it holds no copy to prove twice"},
        TRefusedWordsRow{"TargetOfAChance",
                         {"plan", "66% het Ultra"},
                         "a target names genes to show or carry, not a chance: \"66% het Ultra\""}),
    [](const auto& info) { return info.param.name; });

// Needs no collection file, so it uses no fixture. The command word counts even behind
// --collection and its value, an option in first place means a cross in words, and an empty
// command line is not a collection command.
TEST(CollectionCommandWords, TellCommandsFromACross)
{
    EXPECT_TRUE(IsCollectionCommand({"list"}));
    EXPECT_TRUE(IsCollectionCommand({"--collection", "x.sqlite", "list"}));
    EXPECT_FALSE(IsCollectionCommand({"--female", "Amel"}));
    EXPECT_FALSE(IsCollectionCommand({}));
}

}  // namespace
}  // namespace clutchcast::cli
