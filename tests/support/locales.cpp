/*
 * Asks the C library to build the named locale and frees it at once, leaving the locale of the
 * process as it was.
 */
#include "locales.h"

#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale, freelocale are POSIX

namespace clutchcast::testing {

bool LocaleAvailable(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        return false;
    }
    freelocale(locale);
    return true;
}

}  // namespace clutchcast::testing
