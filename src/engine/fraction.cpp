#include "engine/fraction.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace clutchcast {

namespace {

// Below 2^53 a whole number converts to double exactly, so one division
// rounds the quotient correctly.
bool FitsDoubleExactly(const mpz_class& value)
{
    // In base 2 the size is the exact bit count, sign left out, so 2^53 - 1 passes and 2^53 does
    // not.
    return mpz_sizeinbase(value.get_mpz_t(), 2) <= 53;
}

}  // namespace

TFraction::TFraction(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0) {
        throw std::invalid_argument("Fraction with a zero denominator");
    }
    static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's long takes a 64-bit value");
    value_.get_num() = static_cast<long>(numerator);
    value_.get_den() = static_cast<long>(denominator);
    // Brings the two parts into lowest terms with a positive denominator: 2 and -4 become -1/2.
    value_.canonicalize();
}

TFraction::TFraction(mpq_class value) : value_(std::move(value))
{
    // Must come before canonicalize, as GMP answers a zero denominator with a division trap, not
    // an exception.
    if (sgn(value_.get_den()) == 0) {
        throw std::invalid_argument("Fraction with a zero denominator");
    }
    value_.canonicalize();
}

double TFraction::ToDouble() const
{
    if (FitsDoubleExactly(Num()) && FitsDoubleExactly(Den())) {
        return Num().get_d() / Den().get_d();
    }
    return value_.get_d();
}

std::string TFraction::Text() const
{
    return value_.get_str();
}

TFraction operator+(const TFraction& a, const TFraction& b)
{
    TFraction sum;
    sum.value_ = a.value_ + b.value_;
    return sum;
}

TFraction operator-(const TFraction& a, const TFraction& b)
{
    TFraction difference;
    difference.value_ = a.value_ - b.value_;
    return difference;
}

TFraction operator*(const TFraction& a, const TFraction& b)
{
    TFraction product;
    product.value_ = a.value_ * b.value_;
    return product;
}

TFraction operator/(const TFraction& a, const TFraction& b)
{
    // Tested first for the same reason: GMP's own division by zero cannot be caught as an
    // exception.
    if (b.IsZero()) {
        throw std::invalid_argument("Fraction divided by zero");
    }
    TFraction quotient;
    quotient.value_ = a.value_ / b.value_;
    return quotient;
}

TFraction& TFraction::operator+=(const TFraction& b)
{
    value_ += b.value_;
    return *this;
}

TFraction& TFraction::operator-=(const TFraction& b)
{
    value_ -= b.value_;
    return *this;
}

TFraction& TFraction::operator*=(const TFraction& b)
{
    value_ *= b.value_;
    return *this;
}

std::strong_ordering operator<=>(const TFraction& a, const TFraction& b)
{
    // Only the sign of cmp's result has a meaning, so it is mapped to an ordering by sign.
    const int order = cmp(a.value_, b.value_);
    if (order < 0) {
        return std::strong_ordering::less;
    }
    return order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace clutchcast
