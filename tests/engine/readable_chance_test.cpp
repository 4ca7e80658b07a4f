// A long fraction read as "≈ 1 in N": where the rule starts (six digits on
// either side), three significant digits rounded half up on the exact value,
// and the carry into the next power of ten.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/words/readable_chance.h"

namespace clutchcast {
namespace {

// Takes numbers of any length, since mpq_class holds numerator and denominator as GMP integers. It
// throws std::invalid_argument when the text is no rational number.
TFraction Parse(const std::string& text)
{
    return TFraction(mpq_class(text));
}

struct TReadableCase {
    std::string Name;
    std::string Chance;  // "num/den", any size
    std::string Separator;
    // Where this equals the fraction's own text, the case also states that the fraction is not a
    // long one.
    std::string Text;
};

class ReadableFractionCases : public testing::TestWithParam<TReadableCase> { };

TEST_P(ReadableFractionCases, ReadsAsTheKeeperDoes)
{
    const TFraction chance = Parse(GetParam().Chance);
    EXPECT_EQ(ReadableFraction(chance, GetParam().Separator), GetParam().Text);
    // The expected text settles the flag too: a chance is long exactly when its reading differs
    // from its plain fraction, so a short case must be written just as Text() gives it.
    EXPECT_EQ(IsLongFraction(chance), GetParam().Text != chance.Text());
}

// N is the denominator over the numerator. 1000000/1234999999 gives 1234.999999 and reads 1230;
// rounding to 1235 first would turn it into 1240. 2/1999999 gives 999999.5, which carries to a
// million and so takes the power form, while 999.500001 carries to a plain 1000. Trailing zeros
// stay when they are significant, as in 10.0 and 2.50.
INSTANTIATE_TEST_SUITE_P(
    Fractions, ReadableFractionCases,
    testing::Values(TReadableCase{"Zero", "0", ".", "0"}, TReadableCase{"Sure", "1", ".", "1"},
                    TReadableCase{"Small", "3/4", ".", "3/4"},
                    TReadableCase{"SixDigitsBothSides", "999998/999999", ".", "999998/999999"},
                    TReadableCase{"SixDigitDenominator", "1/999999", ".", "1/999999"},
                    TReadableCase{"SevenDigitDenominator", "1/1000000", ".", "\u2248 1 in 1.00 \u00d7 10\u2076"},
                    TReadableCase{"SevenDigitNumerator", "1000000/2500001", ".", "\u2248 1 in 2.50"},
                    TReadableCase{"CommaSeparator", "1000000/2500001", ",", "\u2248 1 in 2,50"},
                    TReadableCase{"NearlySure", "999999/1000000", ".", "\u2248 1 in 1.00"},
                    TReadableCase{"Tens", "123456/1234567", ".", "\u2248 1 in 10.0"},
                    TReadableCase{"Hundreds", "100000/12345678", ".", "\u2248 1 in 123"},
                    TReadableCase{"Thousands", "1000/12345678", ".", "\u2248 1 in 12300"},
                    TReadableCase{"Millions", "1/1234567", ".", "\u2248 1 in 1.23 \u00d7 10\u2076"},
                    TReadableCase{"BelowHalfRoundsDown", "1/1234999", ".", "\u2248 1 in 1.23 \u00d7 10\u2076"},
                    TReadableCase{"HalfRoundsUp", "1/1235000", ".", "\u2248 1 in 1.24 \u00d7 10\u2076"},
                    TReadableCase{"JustBelowHalfOnTheExactValue", "1000000/1234999999", ".", "\u2248 1 in 1230"},
                    TReadableCase{"RoundingCarriesToTheNextPower", "2/1999999", ".",
                                  "\u2248 1 in 1.00 \u00d7 10\u2076"},
                    TReadableCase{"CarryBelowAMillion", "1000000/999500001", ".", "\u2248 1 in 1000"},
                    TReadableCase{"HundredsOfDigits", "1/" + std::string("1") + std::string(120, '0'), ".",
                                  "\u2248 1 in 1.00 \u00d7 10\u00b9\u00b2\u2070"}),
    [](const auto& info) { return info.param.Name; });

// One value lies above 1 and one below 0; the bounds themselves are accepted in the table above.
TEST(ReadableFraction, RefusesWhatIsNoChance)
{
    EXPECT_THROW(static_cast<void>(ReadableFraction(TFraction(5, 4), ".")), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(ReadableFraction(TFraction(-1, 3), ".")), std::invalid_argument);
}

}  // namespace
}  // namespace clutchcast
