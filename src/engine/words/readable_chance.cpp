/*
 * Writes a chance as its exact fraction while both parts are short, and otherwise as one over the
 * chance to three significant digits. The steps are to invert the chance, find its power of ten,
 * scale it to a three-digit integer and place the separator by the exponent. All of it uses GMP
 * integers and rationals, so huge fractions lose nothing before the one rounding.
 */
#include "engine/words/readable_chance.h"

#include <array>
#include <stdexcept>

namespace clutchcast {

namespace {

std::size_t Digits(const mpz_class& value)
{
    // get_str puts a minus sign before a negative number, which is no digit.
    return value.get_str().size() - (sgn(value) < 0 ? 1 : 0);
}

std::string Superscript(unsigned long exponent)
{
    static constexpr std::array<std::string_view, 10> kDigits = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                                                 "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
    std::string text;
    for (const char digit : std::to_string(exponent)) {
        text += kDigits.at(static_cast<std::size_t>(digit - '0'));
    }
    return text;
}

}  // namespace

bool IsLongFraction(const TFraction& chance)
{
    return Digits(chance.Num()) > kReadableFractionDigits || Digits(chance.Den()) > kReadableFractionDigits;
}

std::string ReadableFraction(const TFraction& chance, std::string_view decimalSeparator)
{
    if (chance < TFraction(0) || chance > TFraction(1)) {
        throw std::invalid_argument("Not a chance: " + chance.Text());
    }
    if (!IsLongFraction(chance)) {
        return chance.Text();
    }
    // A long fraction is never zero: its numerator or denominator has digits.
    const mpq_class odds(chance.Den(), chance.Num());  // N >= 1
    // The exponent e with 10^e <= N < 10^(e+1), from the whole part's digits.
    const mpz_class whole = odds.get_num() / odds.get_den();
    // The chance is at most 1, so the whole part is at least 1 and the exponent cannot drop below
    // 0. A whole part of 12345678 has 8 digits and gives 7.
    unsigned long exponent = Digits(whole) - 1;
    // Three significant digits: round N / 10^(e-2) half up to 100..1000.
    const auto scaled = [&odds](unsigned long e) {
        mpz_class power;
        mpq_class value = odds;
        if (e >= 2) {
            mpz_ui_pow_ui(power.get_mpz_t(), 10, e - 2);
            value /= power;
        } else {
            mpz_ui_pow_ui(power.get_mpz_t(), 10, 2 - e);
            value *= power;
        }
        // Adds one half and rounds down, in integers alone: 12.25 scaled to 245/2 gives (490 + 2)
        // / 4 = 123.
        return mpz_class((2 * value.get_num() + value.get_den()) / (2 * value.get_den()));
    };
    mpz_class digits = scaled(exponent);
    // Rounding can carry into a fourth digit. 999.6 gives 1000 at exponent 2; at exponent 3 it is
    // scaled to 99.96 and gives 100, which is written as "1000".
    if (digits >= 1000) {
        ++exponent;
        digits = scaled(exponent);
    }
    const std::string three = digits.get_str();  // "123"
    std::string number;
    if (exponent >= 6) {
        number =
            three.substr(0, 1) + std::string(decimalSeparator) + three.substr(1) + " \u00d7 10" + Superscript(exponent);
    } else if (exponent >= 2) {
        number = three + std::string(exponent - 2, '0');
    } else {
        number = three.substr(0, exponent + 1) + std::string(decimalSeparator) + three.substr(exponent + 1);
    }
    return "\u2248 1 in " + number;
}

}  // namespace clutchcast
