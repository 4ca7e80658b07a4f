#pragma once
// Whether this machine has a locale, so that a test of a regional setting can
// skip with a reason instead of failing where the locale was never generated.

namespace clutchcast::testing {

[[nodiscard]] bool LocaleAvailable(const char* name);

}  // namespace clutchcast::testing
