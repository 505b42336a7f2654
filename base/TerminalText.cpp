/*
 * Escapes bytes that would drive or forge terminal output. EscapeControlCharacters walks the text
 * one step at a time: ASCII bytes are handled directly, and each byte of 0x80 or above goes to
 * PrintableSequenceLength. That function decodes one sequence with Utf8Length and keeps it only
 * when its code point lies past the C1 range. A refused sequence is written out byte by byte as
 * \xHH.
 */
#include "base/TerminalText.h"

#include <algorithm>

namespace {

void AppendHex(std::string& out, unsigned char byte)
{
    // The high nibble comes first, then the low one, in lower case: ESC (0x1B) becomes "\x1b".
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// The length of the valid UTF-8 sequence at the start of `text` (overlong
// forms, surrogates and code points past U+10FFFF refused), 0 when invalid;
// `code` receives its code point.
std::size_t Utf8Length(std::string_view text, char32_t& code)
{
    // The caller must pass non-empty text. Leads 0x80–0xC1 and 0xF5–0xFF get no length: they are
    // continuation bytes, overlong two-byte leads, or leads of code points past U+10FFFF.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    // A sequence cut short at the end of the text counts as invalid.
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For C3 A9: 0x03 << 6 | 0x29 = 0xE9.
        code = code << 6 | (next & 0x3F);
    }
    // This is the smallest code point each length may carry. E0 80 80 decodes to 0, which is below
    // 0x800, so that overlong form is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

std::size_t PrintableSequenceLength(std::string_view text)
{
    char32_t code = 0;
    const std::size_t length = text.empty() ? 0 : Utf8Length(text, code);
    // The test code > 0x9F refuses C1 controls even when they are well formed. C2 9B decodes to
    // 0x9B, so it returns 0 and is escaped.
    return length != 0 && code > 0x9F ? length : 0;
}

std::string EscapeControlCharacters(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t taken = 1;
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte == '\t' || byte == '\n' || byte == '\r') {
            out += byte == '\t' ? "\\t" : byte == '\n' ? "\\n" : "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendHex(out, byte);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            char32_t code = 0;
            taken = PrintableSequenceLength(text);
            if (taken == 0) {  // invalid, or a C1 control
                // A C1 control has its whole valid sequence escaped, so C2 9B gives "\xc2\x9b". An
                // invalid byte escapes alone, and the next step starts again at the following
                // byte.
                taken = std::max<std::size_t>(Utf8Length(text, code), 1);
                for (std::size_t k = 0; k < taken; ++k)
                    AppendHex(out, static_cast<unsigned char>(text[k]));
            } else {
                out.append(text.substr(0, taken));
            }
        }
        text.remove_prefix(taken);
    }
    return out;
}
