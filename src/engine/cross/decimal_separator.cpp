#include "engine/cross/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale, freelocale are POSIX

#include <cstdlib>
#include <string_view>

#include "engine/words/utf8.h"

namespace clutchcast {

namespace {

// The name the C library would pick for LC_NUMERIC: the first one set of
// LC_ALL, LC_NUMERIC and LANG, or "" for none.
std::string_view NumericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);  // NOLINT(concurrency-mt-unsafe): nothing here sets the environment
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

}  // namespace

std::string UserDecimalSeparator()
{
    // The C locale's separator is ".", in every codeset ("C.UTF-8"), and
    // building a locale object for C.UTF-8 costs fifty times more than for
    // any other: the window asks on every calculation.
    const std::string_view name = NumericLocaleName();
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) {
        return ".";
    }
    // A locale object of its own: the process's global locale stays as it is,
    // and no other thread's formatting changes under it.
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        return ".";
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    std::string separator = radix != nullptr ? radix : "";
    freelocale(user);
    if (separator.empty() || !IsUtf8(separator)) {
        return ".";
    }
    return separator;
}

}  // namespace clutchcast
