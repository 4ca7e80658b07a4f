#pragma once
// Reading UTF-8 safely: text from the environment and the command line is
// checked here before it is shown or used.

#include <cstddef>
#include <string_view>

namespace clutchcast {

// The length in bytes (1 to 4) of the well-formed UTF-8 character that starts
// at text[at], or 0 when the bytes there are no such character (a stray
// continuation byte, a cut or overlong sequence, a surrogate, or a code point
// beyond U+10FFFF).
[[nodiscard]] std::size_t Utf8CharLength(std::string_view text, std::size_t at);

[[nodiscard]] bool IsUtf8(std::string_view text);

}  // namespace clutchcast
