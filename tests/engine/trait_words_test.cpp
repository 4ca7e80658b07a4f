/*
 * Checks how comma-separated trait words become structured claims and how text is escaped for a
 * terminal. ReadTraitWords takes the words and a label for their source, and returns a TTraitWord
 * per trait item or throws a TTraitWordError quoting the bad item and the label. Tables cover
 * fixed spellings and messages, while the loops build words from the engine's own names and
 * prefixes and read them back. The TerminalSafe table at the end stands apart from the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/words/trait_words.h"
#include "test_support.h"

namespace clutchcast {
namespace {

using namespace test;  // NOLINT(google-build-using-namespace)

constexpr TBoxKind kV = TBoxKind::Visual;
constexpr TBoxKind kH = TBoxKind::Het;
constexpr THetCertainty kSure = THetCertainty::Certain;
constexpr THetCertainty k66 = THetCertainty::TwoThirds;
constexpr THetCertainty k50 = THetCertainty::Half;

// Builds an expected claim. The defaults fit a plain word such as "Amel" or "het Hypo", which is
// certain and has no percentage written. The fields are filled in another order than the
// parameters: certainty and percentage come before the text.
TTraitWord Word(TBoxKind kind, int trait, std::string text, THetCertainty certainty = kSure, bool percentage = false)
{
    return {kind, trait, certainty, percentage, std::move(text)};
}

// One input and its outcome. An empty error marks good words, so read is compared even when it is
// empty; with an error set, read plays no part.
struct ReadRow {
    std::string name;
    std::string words;
    std::vector<TTraitWord> read;
    std::string error;  // the whole message when the words are bad
};

class ReadTraitWordsTable : public ::testing::TestWithParam<ReadRow> { };

TEST_P(ReadTraitWordsTable, WordsOrMessage)
{
    const ReadRow& row = GetParam();
    if (row.error.empty()) {
        EXPECT_EQ(ReadTraitWords(row.words, "--female"), row.read);
        return;
    }
    try {
        (void)ReadTraitWords(row.words, "--female");
        // Reached when the call returns normally; without it, a bad word that was accepted would
        // pass the test unnoticed.
        FAIL() << "no error for " << row.words;
    } catch (const TTraitWordError& error) {
        EXPECT_EQ(error.what(), row.error);
    }
}

const std::string kWrite = R"(; write "66% het X", "50% het X" or "100% het X")";

// Outer blanks are trimmed but the inner spelling is kept, so " HET   caramel " gives trait 5 with
// the text "HET   caramel". Empty items and a bare "normal" yield nothing, while "het normal" is
// an error. "100% het" is as certain as "het" but sets the percentage flag. "Anery" fails because
// the name is "Anery A". One bad item fails the whole call, so "Amel, Xyz" does not return Amel. A
// second claim about the same gene is kept and not merged.
INSTANTIATE_TEST_SUITE_P(
    TraitWords, ReadTraitWordsTable,
    ::testing::Values(
        ReadRow{"TraitName", "Amel", {Word(kV, 0, "Amel")}, ""},
        ReadRow{"Caption", "Amelanistic", {Word(kV, 0, "Amelanistic")}, ""},
        ReadRow{"AnyCase", "aNERY a", {Word(kV, 1, "aNERY a")}, ""},
        ReadRow{"LongCaption", "anerytristic a", {Word(kV, 1, "anerytristic a")}, ""},
        ReadRow{"FullName", "Anerythristic A", {Word(kV, 1, "Anerythristic A")}, ""},
        ReadRow{"FullNameWithoutItsLetter", "het anerythristic", {Word(kH, 1, "het anerythristic")}, ""},
        ReadRow{"SurroundingSpacesAndTabs", " \tHypo  ", {Word(kV, 6, "Hypo")}, ""},
        ReadRow{"Het", "het Caramel", {Word(kH, 5, "het Caramel")}, ""},
        ReadRow{"HetAnyCaseExtraSpaces", " HET   caramel ", {Word(kH, 5, "HET   caramel")}, ""},
        ReadRow{"HetCaption", "Het Amelanistic", {Word(kH, 0, "Het Amelanistic")}, ""},
        ReadRow{"ComboStaysCombo", "Snow", {Word(kV, 12, "Snow")}, ""},
        ReadRow{"HetCombo", "het Ghost", {Word(kH, 15, "het Ghost")}, ""},
        ReadRow{"InOrderWithEmptyItems", ",Amel,, het Hypo ,", {Word(kV, 0, "Amel"), Word(kH, 6, "het Hypo")}, ""},
        ReadRow{"LaterWordForTheSameGeneIsKept",
                "Amel, 66% het Amel",
                {Word(kV, 0, "Amel"), Word(kH, 0, "66% het Amel", k66, true)},
                ""},
        ReadRow{"NothingAtAll", "", {}, ""}, ReadRow{"OnlyCommasAndSpaces", " , ,", {}, ""},
        ReadRow{"NormalIsNoTrait", "normal, NORMAL, Hypo", {Word(kV, 6, "Hypo")}, ""},
        ReadRow{"SixtySix", "66% het Amel", {Word(kH, 0, "66% het Amel", k66, true)}, ""},
        ReadRow{"Fifty", "50%het Hypo", {Word(kH, 6, "50%het Hypo", k50, true)}, ""},
        ReadRow{"HundredIsCertain", "100% het Amel", {Word(kH, 0, "100% het Amel", kSure, true)}, ""},
        ReadRow{"SpaceBeforePercent", "66 % het Amel", {Word(kH, 0, "66 % het Amel", k66, true)}, ""},
        ReadRow{"PossibleHetCombo", "50% het Snow", {Word(kH, 12, "50% het Snow", k50, true)}, ""},
        ReadRow{"Unknown", "Amel, Xyz", {}, R"(unknown trait word in --female: "Xyz")"},
        ReadRow{"HetAlone", "het", {}, R"(unknown trait word in --female: "het")"},
        ReadRow{"HetTwice", "het het Amel", {}, R"(unknown trait word in --female: "het het Amel")"},
        ReadRow{"HetName", "het. Amel", {}, R"(unknown trait word in --female: "het. Amel")"},
        ReadRow{"HetWithoutSpace", "hetAmel", {}, R"(unknown trait word in --female: "hetAmel")"},
        ReadRow{"PartOfName", "Anery", {}, R"(unknown trait word in --female: "Anery")"},
        ReadRow{"Code", "aa", {}, R"(unknown trait word in --female: "aa")"},
        ReadRow{"HetNormal", "het normal", {}, R"(unknown trait word in --female: "het normal")"},
        ReadRow{"PercentageAlone", "50%", {}, R"(unknown trait word in --female: "50%")"},
        ReadRow{"ControlCharacterEscaped", "Am\nel", {}, R"(unknown trait word in --female: "Am\x0ael")"},
        ReadRow{"OtherPercentage",
                "70% het Amel",
                {},
                R"(bad certainty in --female: "70% het Amel": a het may be 100%, 66% or 50%)" + kWrite},
        ReadRow{"PercentageWithDecimals",
                "66.67% het Amel",
                {},
                R"(bad certainty in --female: "66.67% het Amel": a het may be 100%, 66% or 50%)" + kWrite},
        ReadRow{"PercentageBeforeVisualWord",
                "66% Amel",
                {},
                R"(bad certainty in --female: "66% Amel": a percentage goes only before a het word)" + kWrite}),
    RowName{});

TEST(TraitWords, WhereNamesThePlace)
{
    try {
        (void)ReadTraitWords("Pearl", "line 3");
        FAIL();
    } catch (const TTraitWordError& error) {
        // Compares the characters; EXPECT_EQ on two char pointers would compare their addresses.
        EXPECT_STREQ(error.what(), R"(unknown trait word in line 3: "Pearl")");
    }
}

// Every trait by its name and its caption, visual and het.
TEST(TraitWords, EveryTraitReadsBack)
{
    for (int trait = 0; trait < kTraitCount; ++trait) {
        const auto index = static_cast<std::size_t>(trait);
        for (const std::string_view spelling : {TraitName[index], VisualCaption[index]}) {
            const std::string words = std::string(spelling) + ", het " + std::string(spelling);
            const std::vector<TTraitWord> read = ReadTraitWords(words, "--male");
            // Has to stop the test on a wrong size, since read[0] and read[1] below would
            // otherwise reach past the end.
            ASSERT_EQ(read.size(), 2U) << words;
            EXPECT_EQ(read[0].Trait, trait) << words;
            EXPECT_EQ(read[0].Kind, kV) << words;
            EXPECT_EQ(read[1].Trait, trait) << words;
            EXPECT_EQ(read[1].Kind, kH) << words;
        }
    }
}

TEST(CertaintyLabels, ChancesAndLabelsReadBack)
{
    for (const TCertaintyLabel& label : kCertaintyLabels) {
        EXPECT_EQ(CertaintyOfPercent(CertaintyPercent(label.Certainty)), label.Certainty);
    }
    EXPECT_EQ(CertaintyChance(kSure), TFraction(1));
    // The label 66% is rounded; the chance behind it is exactly 2/3 and not 66/100.
    EXPECT_EQ(CertaintyChance(k66), TFraction(2, 3));
    EXPECT_EQ(CertaintyChance(k50), TFraction(1, 2));
    EXPECT_EQ(CertaintyOfPercent("70"), std::nullopt);
    EXPECT_EQ(CertaintyOfPercent(""), std::nullopt);
}

// Every claim the program words begins so, and reads back as the same claim.
TEST(CertaintyLabels, HetPrefixReadsBack)
{
    // A certain het is worded without "100%". The prefixes end in a space, so a trait name can
    // follow directly, as in "66% het Hypo".
    const std::vector<std::pair<THetCertainty, std::string>> cases = {
        {kSure, "het "}, {k66, "66% het "}, {k50, "50% het "}};
    for (const auto& [certainty, prefix] : cases) {
        EXPECT_EQ(HetPrefix(certainty), prefix);
        const std::vector<TTraitWord> read = ReadTraitWords(HetPrefix(certainty) + "Hypo", "--female");
        ASSERT_EQ(read.size(), 1U) << prefix;
        EXPECT_EQ(read[0].Kind, TBoxKind::Het) << prefix;
        EXPECT_EQ(read[0].Certainty, certainty) << prefix;
    }
}

}  // namespace
}  // namespace clutchcast

namespace clutchcast {
namespace {

// What a record's text becomes on a terminal: every control character
// escaped (C0, DEL, C1), bytes that are no UTF-8 too, everything else kept.
struct TTerminalRow {
    // Becomes the test's name. RowName reads a field called name, so this suite passes its own
    // naming function.
    const char* Name;
    std::string Text;
    bool KeepLineBreaks;
    std::string Shown;
};

class TerminalSafeTable : public ::testing::TestWithParam<TTerminalRow> { };

TEST_P(TerminalSafeTable, EscapesEveryControlCharacter)
{
    EXPECT_EQ(TerminalSafe(GetParam().Text, GetParam().KeepLineBreaks), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalSafe, TerminalSafeTable,
    ::testing::Values(TTerminalRow{"Plain", "Caf\u00e9 \u00d7 Rosie", false, "Caf\u00e9 \u00d7 Rosie"},
                      TTerminalRow{"TitleAndClear", "\x1b]0;PWNED\a\x1b[2J", false, R"(\x1b]0;PWNED\x07\x1b[2J)"},
                      TTerminalRow{"C1ControlSequenceIntroducer", "a\u009b2Jb", false, R"(a\u009b2Jb)"},
                      TTerminalRow{"Delete", "a\x7f", false, R"(a\x7f)"},
                      TTerminalRow{"NotUtf8", "a\xff\xc3", false, R"(a\xff\xc3)"},
                      TTerminalRow{"LineBreakEscaped", "a\nb\r", false, R"(a\x0ab\x0d)"},
                      TTerminalRow{"LineBreakKept", "a\nb\r\n", true, "a\nb\\x0d\n"},
                      TTerminalRow{"LongTextWhole", std::string(500, 'x'), false, std::string(500, 'x')}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace clutchcast
