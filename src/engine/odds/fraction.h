#pragma once
// An exact rational number for chances: an arbitrary-size numerator and a
// positive denominator, always in lowest terms (GMP's mpq). The calculator's
// odds stay small, but a chance reckoned over a whole family of animals
// ("1/513", or a fraction of a hundred digits) must never be rounded or
// overflow on its way to the keeper.

#include <compare>
#include <cstdint>
#include <string>

#include <gmpxx.h>

namespace clutchcast {

class TFraction {
public:
    TFraction() = default;
    // Raises std::invalid_argument for a zero denominator.
    TFraction(std::int64_t numerator, std::int64_t denominator = 1);  // NOLINT(google-explicit-constructor)
    // Takes any rational; it is brought to lowest terms.
    explicit TFraction(mpq_class value);

    [[nodiscard]] const mpq_class& Value() const { return value_; }
    [[nodiscard]] const mpz_class& Num() const { return value_.get_num(); }
    [[nodiscard]] const mpz_class& Den() const { return value_.get_den(); }
    [[nodiscard]] bool IsZero() const { return sgn(value_) == 0; }
    [[nodiscard]] bool IsOne() const { return value_ == 1; }

    // The nearest double for numerators and denominators below 2^53; within
    // one unit in the last place beyond.
    [[nodiscard]] double ToDouble() const;
    // "3/4"; a whole number without denominator: "1", "0".
    [[nodiscard]] std::string Text() const;

    friend TFraction operator+(const TFraction& a, const TFraction& b);
    friend TFraction operator-(const TFraction& a, const TFraction& b);
    friend TFraction operator*(const TFraction& a, const TFraction& b);
    friend TFraction operator/(const TFraction& a, const TFraction& b);
    TFraction& operator+=(const TFraction& b);
    TFraction& operator-=(const TFraction& b);
    TFraction& operator*=(const TFraction& b);

    friend bool operator==(const TFraction& a, const TFraction& b) { return a.value_ == b.value_; }
    friend std::strong_ordering operator<=>(const TFraction& a, const TFraction& b);

private:
    mpq_class value_;
};

}  // namespace clutchcast
