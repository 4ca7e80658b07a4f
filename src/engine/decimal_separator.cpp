#include "engine/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale, freelocale are POSIX

#include "engine/utf8.h"

namespace clutchcast {

std::string UserDecimalSeparator()
{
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
