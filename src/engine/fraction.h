#pragma once
// An exact rational number for the offspring odds: a 64-bit numerator and a
// positive 64-bit denominator, always in lowest terms. Every operation is
// exact; a result that does not fit 64 bits raises std::overflow_error rather
// than wrapping. Nine genes with two-thirds certainty on both parents stay far
// below the limit (denominators of at most 16^9).

#include <compare>
#include <cstdint>
#include <string>

namespace clutchcast {

class TFraction {
public:
    constexpr TFraction() = default;
    // Raises std::invalid_argument for a zero denominator.
    TFraction(std::int64_t numerator, std::int64_t denominator = 1);  // NOLINT(google-explicit-constructor)

    [[nodiscard]] constexpr std::int64_t Num() const { return num_; }
    [[nodiscard]] constexpr std::int64_t Den() const { return den_; }
    [[nodiscard]] constexpr bool IsZero() const { return num_ == 0; }
    [[nodiscard]] constexpr bool IsOne() const { return num_ == 1 && den_ == 1; }

    // The nearest double (numerator and denominator below 2^53 convert exactly).
    [[nodiscard]] double ToDouble() const;
    // "3/4"; a whole number without denominator: "1", "0".
    [[nodiscard]] std::string Text() const;

    friend TFraction operator+(const TFraction& a, const TFraction& b);
    friend TFraction operator-(const TFraction& a, const TFraction& b);
    friend TFraction operator*(const TFraction& a, const TFraction& b);
    friend TFraction operator/(const TFraction& a, const TFraction& b);
    TFraction& operator+=(const TFraction& b) { return *this = *this + b; }
    TFraction& operator*=(const TFraction& b) { return *this = *this * b; }

    friend constexpr bool operator==(const TFraction&, const TFraction&) = default;
    friend std::strong_ordering operator<=>(const TFraction& a, const TFraction& b);

private:
    std::int64_t num_ = 0;
    std::int64_t den_ = 1;
};

}  // namespace clutchcast
