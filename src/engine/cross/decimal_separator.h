#pragma once
// The keeper's decimal separator, read from the one place both the window and
// the command-line tool take it: the C library's LC_NUMERIC category of the
// environment (LC_ALL, then LC_NUMERIC, then LANG). Qt's own locale tables can
// differ from the C library's (Persian: "٫" against "."), so the window does
// not ask Qt.

#include <string>

namespace clutchcast {

// "." when no locale is set, the locale does not exist, or its separator is
// not valid UTF-8.
[[nodiscard]] std::string UserDecimalSeparator();

}  // namespace clutchcast
