/*
 * Checks which decimal separator the user's locale variables lead to, and which byte strings count
 * as well-formed UTF-8. The separator tests share a fixture that clears the three variables before
 * a test and restores them afterwards, so a test sets just what it needs. The UTF-8 check is a
 * plain table of texts and verdicts.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/cross/decimal_separator.h"
#include "engine/words/utf8.h"
#include "locales.h"

namespace clutchcast {
namespace {

using testing::LocaleAvailable;

// Sets the locale variables of one case and puts the old ones back after it.
class UserDecimalSeparatorTest : public ::testing::Test {
protected:
    // Starting with no variable set keeps the locale of the machine out of the results.
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): tests run one thread
            // The value is copied before the variable is unset, since the pointer from getenv need
            // not stay valid after the environment changes. A variable that was not set is kept as
            // nullopt, apart from one set to an empty text.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                // A variable that did not exist before the test is removed again, not left with an
                // empty value.
                unsetenv(name);
            }
        }
    }
    static void RequireLocale(const char* name)
    {
        if (!LocaleAvailable(name)) {
            GTEST_SKIP() << name << " is not generated here (see scripts/install-deps.sh)";
        }
    }

private:
    // The names stand in order of precedence: LC_ALL beats LC_NUMERIC, which beats LANG.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(UserDecimalSeparatorTest, FullStopWithoutLocale)
{
    EXPECT_EQ(UserDecimalSeparator(), ".");
}

TEST_F(UserDecimalSeparatorTest, FullStopForALocaleThatDoesNotExist)
{
    setenv("LC_ALL", "xx_YY.UTF-8", 1);
    EXPECT_EQ(UserDecimalSeparator(), ".");
}

TEST_F(UserDecimalSeparatorTest, CommaFromLcNumericAndTheGlobalLocaleIsLeftAlone)
{
    RequireLocale("de_DE.UTF-8");
    // LANG names a locale with a full stop, so a comma can only have come from LC_NUMERIC.
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    // A null locale asks for the current one without changing it. The answer is copied because a
    // later setlocale call may overwrite its buffer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    EXPECT_EQ(UserDecimalSeparator(), ",");
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

TEST_F(UserDecimalSeparatorTest, LcAllOverridesLcNumeric)
{
    RequireLocale("de_DE.UTF-8");
    setenv("LC_ALL", "C", 1);
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(UserDecimalSeparator(), ".");
}

// Qt's tables give Persian the Arabic decimal separator "٫"; the C library,
// which both the window and the command-line tool follow, gives ".".
TEST_F(UserDecimalSeparatorTest, PersianFollowsTheCLibrary)
{
    RequireLocale("fa_IR.UTF-8");
    setenv("LC_ALL", "fa_IR.UTF-8", 1);
    EXPECT_EQ(UserDecimalSeparator(), ".");
}

struct Utf8Row {
    const char* name;
    std::string text;
    bool valid;
};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes,
// which may not be valid text.
void PrintTo(const Utf8Row& row, std::ostream* os)
{
    *os << row.name;
}

class Utf8Check : public ::testing::TestWithParam<Utf8Row> { };

TEST_P(Utf8Check, AcceptsOnlyWellFormedText)
{
    EXPECT_EQ(IsUtf8(GetParam().text), GetParam().valid);
}

// The refused rows each break one rule: a lead byte without its followers, a follower without a
// lead, a character written longer than needed, a surrogate, and a value above the last Unicode
// code point.
INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Check,
    ::testing::Values(Utf8Row{"Ascii", "Amel, het Hypo", true}, Utf8Row{"Empty", "", true},
                      Utf8Row{"ArabicDecimalSeparator", "\xd9\xab", true},
                      Utf8Row{"FourBytes", "\xf0\x9f\x90\x8d", true}, Utf8Row{"Latin1Byte", "\xe9", false},
                      Utf8Row{"StrayContinuation", "\x80", false}, Utf8Row{"CutSequence", "\xe2\x80", false},
                      Utf8Row{"OverlongSlash", "\xc0\xaf", false}, Utf8Row{"OverlongThreeBytes", "\xe0\x80\xaf", false},
                      Utf8Row{"Surrogate", "\xed\xa0\x80", false}, Utf8Row{"BeyondUnicode", "\xf4\x90\x80\x80", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace clutchcast
