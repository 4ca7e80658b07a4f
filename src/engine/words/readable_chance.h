#pragma once
// A chance's fraction as the keeper reads it. Chances reckoned over a family
// can have numerators and denominators of hundreds of digits; every table and
// text shows such a fraction as "≈ 1 in N" beside its percentage, while JSON,
// tooltips and copies keep the exact fraction (TFraction::Text).

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/odds/fraction.h"

namespace clutchcast {

// The most digits a numerator or a denominator may have and still be shown.
inline constexpr std::size_t kReadableFractionDigits = 6;

// Whether the numerator or the denominator passes kReadableFractionDigits.
[[nodiscard]] bool IsLongFraction(const TFraction& chance);

// "3/4", "1/1026"; for a long fraction "≈ 1 in N", N being one over the
// chance to three significant digits, rounded half up on the exact value:
// "≈ 1 in 2.50", "≈ 1 in 12.3", "≈ 1 in 123000", and from a million on
// "≈ 1 in 1.23 × 10⁹". Raises std::invalid_argument for a value outside 0..1.
[[nodiscard]] std::string ReadableFraction(const TFraction& chance, std::string_view decimalSeparator);

}  // namespace clutchcast
