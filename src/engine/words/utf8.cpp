/*
 * Decodes one UTF-8 character from its lead byte and the continuation bytes after it, and walks a
 * whole text with that same step, stopping at the first 0.
 */
#include "engine/words/utf8.h"

namespace clutchcast {

std::size_t Utf8CharLength(std::string_view text, std::size_t at)
{
    if (at >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80U) {
        return 1;
    }
    // C0 and C1 could start only overlong forms, so the range begins at C2 and the overlong test
    // below needs no two-byte case.
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return 0;
    }
    // at is below size() here, so the subtraction cannot wrap.
    if (length > text.size() - at) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0U) != 0x80U) {
            return 0;
        }
        code = (code << 6U) | (next & 0x3FU);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused.
    const bool overlong = (length == 3 && code < 0x800U) || (length == 4 && code < 0x10000U);
    if (overlong || code > 0x10FFFFU || (code >= 0xD800U && code <= 0xDFFFU)) {
        return 0;
    }
    return length;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8CharLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace clutchcast
