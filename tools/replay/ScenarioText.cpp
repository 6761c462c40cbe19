/*
 * Turns byte strings into the escaped form that scenarios and output use, and reads a quoted one
 * back. The four writers share AppendEscaped and differ only in whether a double quote is escaped
 * and whether bytes from 128 up pass through raw. ParseString accepts every escape they produce,
 * so a QuoteString result parses back to the same bytes.
 */
#include "ScenarioText.h"

#include <cstdio>

namespace {

constexpr char ESC = 27;

constexpr unsigned char FIRST_HIGH = 128;

// Named escapes win over the hex form. A quote is escaped only when the text sits inside quotes,
// so EscapeText leaves it bare.
void AppendEscaped(std::string& out, unsigned char byte, bool escapeQuote, bool utf8 = false) {
    switch (byte) {
    case '\r':
        out += "\\r";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case ESC:
        out += "\\e";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '"':
        out += escapeQuote ? "\\\"" : "\"";
        return;
    default:
        break;
    }
    // With utf8, bytes from 128 up pass through raw, but byte 127 still falls to the hex branch
    // below.
    if (utf8 && byte >= FIRST_HIGH) {
        out += static_cast<char>(byte);
        return;
    }
    // Example: byte 7 becomes \x07, which is four characters plus the terminating NUL and so fills
    // the five-byte buffer exactly.
    if (byte < 32 || byte > 126) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        out += hex;
        return;
    }
    out += static_cast<char>(byte);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string QuoteString(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        AppendEscaped(out, static_cast<unsigned char>(c), true);
    }
    out += '"';
    return out;
}

std::string EscapeText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        AppendEscaped(out, static_cast<unsigned char>(c), false);
    }
    return out;
}

std::string QuoteUtf8(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        AppendEscaped(out, static_cast<unsigned char>(c), true, true);
    }
    out += '"';
    return out;
}

std::string EscapeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        AppendEscaped(out, static_cast<unsigned char>(c), false, true);
    }
    return out;
}

// On any failure pos is left where it was; only a closing quote moves it. The \0 escape is
// accepted here, though the writers emit \x00 instead.
std::optional<std::string> ParseString(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i >= text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'e':
            out += ESC;
            break;
        case '0':
            out += '\0';
            break;
        case 'x': {
            // Both hex digits must exist, and the check also wants one more character after them,
            // which the closing quote supplies. Letters of either case are read, so \x1B gives 27.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Reaching the end without a closing quote fails.
    return std::nullopt;
}
