#include "engine/odds/fraction.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace clutchcast {

namespace {

// GMP's own allocators print a line and abort the program when memory runs
// out, which would end the window with the keeper's work in it. Ours throw
// std::bad_alloc like operator new, so a reckoning too large for the machine
// ends as that one answer's "out of memory". GMP calls the allocators from C
// frames, which the unwinder passes through by their unwind tables (on every
// platform Debian builds GMP for); GMP gives an integer its new block only
// after the allocator returns, so every value stays whole enough to destroy,
// and what a half-done operation had taken for itself is lost with the
// answer. They keep malloc's blocks, so the order of installing them against
// other static objects does not matter.
void* GmpAllocate(std::size_t size)
{
    void* block = std::malloc(size);  // NOLINT(cppcoreguidelines-no-malloc): GMP frees with free
    if (block == nullptr && size != 0) {
        throw std::bad_alloc();
    }
    return block;
}

void* GmpReallocate(void* block, std::size_t /*oldSize*/, std::size_t newSize)
{
    void* moved = std::realloc(block, newSize);  // NOLINT(cppcoreguidelines-no-malloc)
    if (moved == nullptr && newSize != 0) {
        throw std::bad_alloc();
    }
    return moved;
}

void GmpFree(void* block, std::size_t /*size*/)
{
    std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}

[[maybe_unused]] const bool kGmpThrowsBadAlloc = [] {
    mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
    return true;
}();

// Below 2^53 a whole number converts to double exactly, so one division
// rounds the quotient correctly.
bool FitsDoubleExactly(const mpz_class& value)
{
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
    value_.canonicalize();
}

TFraction::TFraction(mpq_class value) : value_(std::move(value))
{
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
    const int order = cmp(a.value_, b.value_);
    if (order < 0) {
        return std::strong_ordering::less;
    }
    return order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace clutchcast
