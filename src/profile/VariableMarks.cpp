/*
 * Stores, per profile, which characters of each String variable are marked, in a settings section
 * of its own. A marks string holds one byte per character of the value, and any non-zero byte
 * marks that character. Encode turns the runs of marked bytes into half-open "from-to" ranges
 * behind a checksum of the value. Decode checks that checksum against the current value and
 * rebuilds the byte string. Write and Read move these forms between the store and the variable
 * list, keyed by the hex of each name.
 */
#include "profile/VariableMarks.h"

#include "platform/SettingsStore.h"

#include <cstdint>
#include <set>

namespace variable_marks {

namespace {

constexpr char HEX_DIGITS[] = "0123456789abcdef";
constexpr char SUM_END = ':';
constexpr char RANGE_SEPARATOR = ',';
constexpr char RANGE_DASH = '-';
constexpr std::uint64_t FNV_OFFSET = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;
constexpr int NIBBLE_BITS = 4;
constexpr int SUM_DIGITS = 16;
constexpr unsigned NIBBLE_MASK = 0xf;

// Each byte becomes two lowercase hex digits, so any name (spaces, '=', '[') makes a key of plain
// [0-9a-f]: "hp" gives "6870".
std::string Hex(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += HEX_DIGITS[byte >> NIBBLE_BITS];
        out += HEX_DIGITS[byte & NIBBLE_MASK];
    }
    return out;
}

// FNV-1a over the value's bytes, printed as exactly 16 hex digits with the most significant nibble
// first and leading zeros kept. A zero sum would read "0000000000000000".
std::string CheckSum(std::string_view value) {
    std::uint64_t sum = FNV_OFFSET;
    for (const char c : value) {
        sum = (sum ^ static_cast<unsigned char>(c)) * FNV_PRIME;
    }
    std::string out(SUM_DIGITS, '0');
    for (int i = SUM_DIGITS - 1; i >= 0; --i, sum >>= NIBBLE_BITS) {
        out[static_cast<std::size_t>(i)] = HEX_DIGITS[sum & NIBBLE_MASK];
    }
    return out;
}

// A decimal position no larger than limit, or nothing.
bool ReadPosition(std::string_view text, std::size_t limit, std::size_t& position) {
    // Refusing any text with more digits than limit has keeps value*10 from overflowing. The final
    // compare still applies: with limit 12, "123" fails on length, and "99" passes the length test
    // but fails 99 <= 12.
    if (text.empty() || text.size() > std::to_string(limit).size()) {
        return false;
    }
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    position = value;
    return value <= limit;
}

} // namespace

std::string Section(std::string_view profile) {
    return std::string(profile) + SECTION_SUFFIX;
}

std::string Key(std::string_view name) {
    return "v" + Hex(name);
}

std::string Encode(std::string_view value, std::string_view marks) {
    std::string ranges;
    // Marks beyond the end of the value are ignored.
    const std::size_t n = std::min(value.size(), marks.size());
    for (std::size_t i = 0; i < n;) {
        if (marks[i] == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        // A run covers [i, end). For "abcde" with marks 0,1,1,0,1 this gives "1-3,4-5".
        while (end < n && marks[end] != 0) {
            ++end;
        }
        if (!ranges.empty()) {
            ranges += RANGE_SEPARATOR;
        }
        ranges += std::to_string(i) + RANGE_DASH + std::to_string(end);
        i = end;
    }
    // No marked character means no stored form, and Write then stores no key for that variable.
    return ranges.empty() ? std::string() : CheckSum(value) + SUM_END + ranges;
}

std::string Decode(std::string_view value, std::string_view stored) {
    const std::size_t colon = stored.find(SUM_END);
    // A missing ':' or a checksum that no longer matches the value gives all-ones marks rather
    // than none.
    if (colon == std::string_view::npos || stored.substr(0, colon) != CheckSum(value)) {
        return std::string(value.size(), 1);
    }
    std::string marks(value.size(), 0);
    std::string_view rest = stored.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(RANGE_SEPARATOR), rest.size());
        const std::string_view range = rest.substr(0, comma);
        rest = rest.substr(std::min(comma + 1, rest.size()));
        const std::size_t dash = range.find(RANGE_DASH);
        std::size_t from = 0;
        std::size_t to = 0;
        // ReadPosition caps both ends at value.size(), so the replace below stays in bounds. from
        // == to is allowed and marks nothing.
        if (dash == std::string_view::npos ||
            !ReadPosition(range.substr(0, dash), value.size(), from) ||
            !ReadPosition(range.substr(dash + 1), value.size(), to) || from > to) {
            // A damaged entry cannot say what is safe: all of it is data.
            return std::string(value.size(), 1);
        }
        marks.replace(from, to - from, to - from, 1);
    }
    // "sum:" with no ranges, or ranges that are all empty, returns "" the same as unmarked, which
    // matches Encode's empty form.
    return marks.find_first_not_of('\0') == std::string::npos ? std::string() : marks;
}

void Write(SettingsStore& store, std::string_view profile, const std::list<UserVarRec>& vars) {
    const std::string section = Section(profile);
    // The whole section is dropped first, so variables that were deleted or are no longer marked
    // leave no stale key behind.
    store.RemoveSection(section);
    // The set holds views into the names in vars, which stay valid because vars is not changed
    // during the loop. Later duplicates and Numeric variables are skipped.
    std::set<std::string_view> seen;
    for (const UserVarRec& var : vars) {
        if (!seen.insert(var.name).second || var.type != UserVarRec::TYPE_STRING) {
            continue;
        }
        const std::string stored = Encode(var.strValue, var.marks);
        if (!stored.empty()) {
            store.SetString(section, Key(var.name), stored);
        }
    }
    // The store is flushed once, after every key has been set.
    store.Flush();
}

void Read(const SettingsStore& store, std::string_view profile, std::list<UserVarRec>& vars) {
    const std::string section = Section(profile);
    std::set<std::string_view> seen;
    for (UserVarRec& var : vars) {
        // Every variable is cleared first, duplicates and Numeric ones included, so none keeps
        // marks that this read does not give it.
        var.marks.clear();
        if (!seen.insert(var.name).second || var.type != UserVarRec::TYPE_STRING) {
            continue;
        }
        if (const std::optional<std::string> stored = store.GetString(section, Key(var.name))) {
            var.marks = Decode(var.strValue, *stored);
        }
    }
}

} // namespace variable_marks
