/*
 * Pins down an exact fraction that works with GMP numbers: its reduced form, arithmetic, ordering,
 * refusals and conversion to double. Many results are compared through Text(), which shows the
 * reduced form and leaves out a denominator of 1. Several inputs sit at the edge of the 64-bit
 * range, where plain 64-bit sums and products would overflow. The out-of-memory case runs in a
 * forked child that reports its outcome to the parent as an exit code.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/odds/fraction.h"
#include "sanitizers.h"

namespace clutchcast {
namespace {

TEST(Fraction, KeepsLowestTermsWithAPositiveDenominator)
{
    EXPECT_EQ(TFraction(6, 8).Text(), "3/4");
    // The sign belongs to the numerator, so 3/-6 gives -1/2, and 0/-7 has to lose its sign
    // altogether.
    EXPECT_EQ(TFraction(3, -6).Text(), "-1/2");
    EXPECT_EQ(TFraction(-4, -2).Text(), "2");
    EXPECT_EQ(TFraction(0, -7).Text(), "0");
    EXPECT_EQ(TFraction(0, 5), TFraction());
    EXPECT_EQ(TFraction(1).Text(), "1");
}

struct ArithmeticRow {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    std::string name;
    // Computed while gtest builds the parameter list, before a test body runs; the body compares
    // the finished value.
    TFraction result;
    std::string expected;
};

class FractionArithmetic : public ::testing::TestWithParam<ArithmeticRow> { };

TEST_P(FractionArithmetic, IsExactAndReduced)
{
    EXPECT_EQ(GetParam().result.Text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fraction, FractionArithmetic,
    ::testing::Values(ArithmeticRow{"Sum", TFraction(1, 6) + TFraction(1, 3), "1/2"},
                      ArithmeticRow{"SumSharingAFactorOfTheCommonDenominator", TFraction(1, 12) + TFraction(1, 4),
                                    "1/3"},
                      ArithmeticRow{"SumToZero", TFraction(2, 9) + TFraction(-2, 9), "0"},
                      ArithmeticRow{"Difference", TFraction(1) - TFraction(5, 6), "1/6"},
                      ArithmeticRow{"Product", TFraction(2, 3) * TFraction(9, 4), "3/2"},
                      ArithmeticRow{"ProductWithZero", TFraction(0) * TFraction(9, 4), "0"},
                      ArithmeticRow{"Quotient", TFraction(1, 2) / TFraction(5, 6), "3/5"},
                      ArithmeticRow{"QuotientByNegative", TFraction(1, 2) / TFraction(-1, 4), "-2"},
                      // Near the top of the range: exact only if nothing is
                      // multiplied out before cancelling.
                      ArithmeticRow{"LargeProductCancels", TFraction(INT64_MAX, 3) * TFraction(3, INT64_MAX), "1"},
                      ArithmeticRow{"LargeSum", TFraction(INT64_MAX - 1, INT64_MAX) + TFraction(1, INT64_MAX), "1"}),
    [](const auto& info) { return info.param.name; });

TEST(Fraction, ComparesExactly)
{
    EXPECT_LT(TFraction(1, 3), TFraction(1, 2));
    EXPECT_GT(TFraction(-1, 3), TFraction(-1, 2));
    // Differ only far beyond a double's precision.
    EXPECT_LT(TFraction(INT64_MAX - 2, INT64_MAX - 1), TFraction(INT64_MAX - 1, INT64_MAX));
    EXPECT_EQ(TFraction(2, 4), TFraction(1, 2));
}

TEST(Fraction, RefusesAZeroDenominator)
{
    EXPECT_THROW(TFraction(1, 0), std::invalid_argument);
    EXPECT_THROW((void)(TFraction(1) / TFraction(0)), std::invalid_argument);
}

// A chance over a large family grows past 64 bits; it must stay exact.
TEST(Fraction, StaysExactBeyondSixtyFourBits)
{
    EXPECT_EQ((TFraction(INT64_MAX, 2) * TFraction(3)).Text(), "27670116110564327421/2");
    EXPECT_EQ((TFraction(1, INT64_MAX) + TFraction(1, INT64_MAX - 1)).Text(),
              "18446744073709551613/85070591730234615838173535747377725442");
    // The result is 2^63, one more than INT64_MAX, so the sign cannot be turned in 64-bit
    // arithmetic.
    EXPECT_EQ(TFraction(INT64_MIN, -1).Text(), "9223372036854775808");
    TFraction third(1, 3);
    TFraction power(1);
    for (int i = 0; i < 100; ++i) {
        power *= third;
    }
    // Gives exactly 3 because 3^-100 is kept without rounding and cancels out.
    EXPECT_EQ(power * TFraction(3) / power, TFraction(3));
    EXPECT_LT(power, TFraction(1, INT64_MAX));
    EXPECT_NEAR(power.ToDouble(), 1.9403252174826328e-48, 1e-60);
}

// GMP aborted the program when an allocation failed; a number too large for
// the memory left must be an exception like any other allocation's, after
// which GMP goes on working. In a child under a 256 MB address-space limit.
TEST(Fraction, ANumberTooLargeForMemoryThrowsBadAlloc)
{
    if (kAddressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
    }
    // Flushed before the fork so that the child inherits no buffered output that could appear
    // twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Set in the child, so the limit ends with it and the later tests keep their memory.
        const rlimit limit{256UL << 20U, 256UL << 20U};
        ::setrlimit(RLIMIT_AS, &limit);
        // Exit code 0 means bad_alloc came and 1/3 + 1/6 still gave 1/2; 4 means that sum went
        // wrong; 2 or 3 means the huge number was built without an exception.
        try {
            mpq_class huge(1);
            mpz_mul_2exp(huge.get_num_mpz_t(), huge.get_num_mpz_t(), 1UL << 34U);  // 2 GiB of digits
            ::_exit(TFraction(huge).IsZero() ? 3 : 2);
        } catch (const std::bad_alloc&) {
            ::_exit(TFraction(1, 3) + TFraction(1, 6) == TFraction(1, 2) ? 0 : 4);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An abort inside GMP would show here as a signal, not as an exit code.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

TEST(Fraction, ConvertsToTheNearestDouble)
{
    EXPECT_EQ(TFraction(3, 4).ToDouble(), 0.75);
    EXPECT_EQ(TFraction(2, 3).ToDouble(), 2.0 / 3.0);
}

}  // namespace
}  // namespace clutchcast
