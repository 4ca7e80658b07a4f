#include "engine/fraction.h"

#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace clutchcast {

namespace {

// Products of two 64-bit values are formed in 128 bits, so nothing is lost
// before the range check.
__extension__ using Wide = __int128;
__extension__ using UWide = unsigned __int128;

constexpr Wide kMin64 = INT64_MIN;
constexpr Wide kMax64 = INT64_MAX;

std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? 0U - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// A numerator and a positive denominator in lowest terms, or an overflow
// error when either does not fit 64 bits.
TFraction FromReduced(Wide num, Wide den)
{
    if (num < kMin64 || num > kMax64 || den > kMax64) {
        throw std::overflow_error("Fraction does not fit 64 bits");
    }
    return {static_cast<std::int64_t>(num), static_cast<std::int64_t>(den)};
}

}  // namespace

TFraction::TFraction(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0) {
        throw std::invalid_argument("Fraction with a zero denominator");
    }
    const std::uint64_t g = std::gcd(Magnitude(numerator), Magnitude(denominator));
    Wide num = static_cast<Wide>(numerator) / static_cast<Wide>(g);
    Wide den = static_cast<Wide>(denominator) / static_cast<Wide>(g);
    if (den < 0) {
        num = -num;
        den = -den;
    }
    if (num < kMin64 || num > kMax64 || den > kMax64) {
        throw std::overflow_error("Fraction does not fit 64 bits");
    }
    num_ = static_cast<std::int64_t>(num);
    den_ = static_cast<std::int64_t>(den);
}

double TFraction::ToDouble() const
{
    return static_cast<double>(num_) / static_cast<double>(den_);
}

std::string TFraction::Text() const
{
    std::string text = std::to_string(num_);
    if (den_ != 1) {
        text += '/';
        text += std::to_string(den_);
    }
    return text;
}

TFraction operator*(const TFraction& a, const TFraction& b)
{
    if (a.IsZero() || b.IsZero()) {
        return {};
    }
    // Cancelling crosswise first leaves a product in lowest terms.
    const auto g1 = static_cast<std::int64_t>(std::gcd(Magnitude(a.num_), Magnitude(b.den_)));
    const auto g2 = static_cast<std::int64_t>(std::gcd(Magnitude(b.num_), Magnitude(a.den_)));
    return FromReduced(static_cast<Wide>(a.num_ / g1) * (b.num_ / g2), static_cast<Wide>(a.den_ / g2) * (b.den_ / g1));
}

TFraction operator/(const TFraction& a, const TFraction& b)
{
    if (b.IsZero()) {
        throw std::invalid_argument("Fraction divided by zero");
    }
    const TFraction reciprocal(b.den_, b.num_);
    return a * reciprocal;
}

TFraction operator+(const TFraction& a, const TFraction& b)
{
    // Over the common denominator a.den / g * b.den; only a factor of g can
    // be shared with the new numerator, so the gcd stays within 64 bits.
    const std::uint64_t g = std::gcd(Magnitude(a.den_), Magnitude(b.den_));
    const auto gs = static_cast<std::int64_t>(g);
    const Wide num = static_cast<Wide>(a.num_) * (b.den_ / gs) + static_cast<Wide>(b.num_) * (a.den_ / gs);
    if (num == 0) {
        return {};
    }
    const UWide magnitude = num < 0 ? static_cast<UWide>(-num) : static_cast<UWide>(num);
    const auto g2 = static_cast<std::int64_t>(std::gcd(static_cast<std::uint64_t>(magnitude % g), g));
    return FromReduced(num / g2, static_cast<Wide>(a.den_ / gs) * (b.den_ / g2));
}

TFraction operator-(const TFraction& a, const TFraction& b)
{
    if (b.num_ == INT64_MIN) {
        throw std::overflow_error("Fraction does not fit 64 bits");
    }
    return a + TFraction(-b.num_, b.den_);
}

std::strong_ordering operator<=>(const TFraction& a, const TFraction& b)
{
    return static_cast<Wide>(a.num_) * b.den_ <=> static_cast<Wide>(b.num_) * a.den_;
}

}  // namespace clutchcast
