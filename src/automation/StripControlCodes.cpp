#include "automation/StripControlCodes.h"

#include "common/CharClass.h"
#include "common/PlainText.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char ESC = 27;
constexpr unsigned char IAC = 255;
constexpr unsigned char FIRST_LINE_CONTROL = 10; // LF, VT, FF, CR pass
constexpr unsigned char LAST_LINE_CONTROL = 13;
constexpr unsigned char FIRST_KEPT = 28;
constexpr unsigned char LAST_KEPT = 127;
// A telnet command is taken as three bytes, whatever its kind.
constexpr std::size_t TELNET_COMMAND_LENGTH = 3;

constexpr bool IsKept(unsigned char c) {
    return (c >= FIRST_LINE_CONTROL && c <= LAST_LINE_CONTROL) ||
           (c >= FIRST_KEPT && c <= LAST_KEPT);
}

// With keepHigh, bytes above 127 are kept as well (IAC is a telnet command either way).
constexpr std::array<bool, 256> MakeKeptTable(bool keepHigh) {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < table.size(); ++c) {
        table[c] = IsKept(static_cast<unsigned char>(c)) || (keepHigh && c > LAST_KEPT && c != IAC);
    }
    return table;
}
constexpr std::array<bool, 256> KEPT = MakeKeptTable(false);
constexpr std::array<bool, 256> KEPT_WITH_HIGH = MakeKeptTable(true);

bool IsParameter(char c) {
    return IsDigit(c) || c == ';';
}

} // namespace

int StripControlCodes(std::string& text, bool keepHigh) {
    if (text.empty()) {
        return -1;
    }
    const std::array<bool, 256>& kept = keepHigh ? KEPT_WITH_HIGH : KEPT;
    const std::size_t n = text.size();
    std::size_t out = 0;
    std::size_t i = 0;
    // An incomplete sequence at the end ends the scan: the rest is dropped.
    while (i < n) {
        // A run of kept bytes (neither ESC nor IAC is one) moves as one piece.
        std::size_t run = SkipPlainText(reinterpret_cast<const std::uint8_t*>(text.data()), i, n);
        while (run < n && kept[static_cast<unsigned char>(text[run])]) {
            ++run;
        }
        if (run > i) {
            if (out != i) {
                std::memmove(&text[out], &text[i], run - i);
            }
            out += run - i;
            i = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ESC) {
            if (i + 1 >= n) {
                break;
            }
            const char next = text[i + 1];
            if (next == 'N' || next == 'O') {
                i += 1;
                continue;
            }
            if (next != '[') {
                i += 2;
                continue;
            }
            std::size_t end = i + 2;
            while (end < n && IsParameter(text[end])) {
                ++end;
            }
            if (end >= n) {
                break;
            }
            i = end + 1;
            continue;
        }
        if (c == IAC) {
            if (i + TELNET_COMMAND_LENGTH > n || text[i + 1] == '\0' || text[i + 2] == '\0') {
                break;
            }
            i += TELNET_COMMAND_LENGTH;
            continue;
        }
        ++i;
    }
    text.resize(out);
    return 1;
}
