#include "input/GmcpVariables.h"

#include "common/CharClass.h"
#include "input/InputText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Json = nlohmann::json;

constexpr char KEY_SEPARATOR = '.';

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLower(x) == ToLower(y);
           });
}

// The deepest nesting of brackets outside strings; the parser's own work and the
// tree it builds stay small for anything this allows.
std::size_t NestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The length of the UTF-8 sequence at the start of text, or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t Utf8Length(std::string_view text) {
    constexpr unsigned CONTINUATION_MASK = 0xC0;
    constexpr unsigned CONTINUATION = 0x80;
    struct Lead {
        unsigned mask, value;
        std::size_t length;
        unsigned secondLow, secondHigh; // the range the byte after the lead must fall in
    };
    static constexpr Lead LEADS[] = {
        {0x80, 0x00, 1, 0, 0},       {0xE0, 0xC0, 2, 0x80, 0xBF}, {0xFF, 0xE0, 3, 0xA0, 0xBF},
        {0xFF, 0xED, 3, 0x80, 0x9F}, {0xF0, 0xE0, 3, 0x80, 0xBF}, {0xFF, 0xF0, 4, 0x90, 0xBF},
        {0xFF, 0xF4, 4, 0x80, 0x8F}, {0xFC, 0xF0, 4, 0x80, 0xBF},
    };
    const unsigned first = static_cast<std::uint8_t>(text[0]);
    constexpr unsigned LOWEST_TWO_BYTE_LEAD = 0xC2;
    constexpr unsigned HIGHEST_FOUR_BYTE_LEAD = 0xF4;
    if ((first >= CONTINUATION && first < LOWEST_TWO_BYTE_LEAD) || first > HIGHEST_FOUR_BYTE_LEAD) {
        return 0;
    }
    for (const Lead& lead : LEADS) {
        if ((first & lead.mask) != lead.value) {
            continue;
        }
        if (lead.length == 1) {
            return 1;
        }
        if (text.size() < lead.length) {
            return 0;
        }
        const unsigned second = static_cast<std::uint8_t>(text[1]);
        if (second < lead.secondLow || second > lead.secondHigh) {
            return 0;
        }
        for (std::size_t i = 2; i < lead.length; ++i) {
            if ((static_cast<std::uint8_t>(text[i]) & CONTINUATION_MASK) != CONTINUATION) {
                return 0;
            }
        }
        return lead.length;
    }
    return 0;
}

// The data with each byte that is not part of valid UTF-8 made a '?': servers that send
// another encoding still have the rest of their message read.
std::string ValidUtf8(std::string_view data) {
    std::string out;
    out.reserve(data.size());
    while (!data.empty()) {
        const std::size_t length = Utf8Length(data);
        if (length == 0) {
            out += '?';
            data.remove_prefix(1);
        } else {
            out.append(data.substr(0, length));
            data.remove_prefix(length);
        }
    }
    return out;
}

// The value at a key path ("a.b.2"): object keys, or an index into an array.
const Json* FindValue(const Json& root, std::string_view keyPath) {
    const Json* node = &root;
    while (node != nullptr) {
        const std::size_t end = keyPath.find(KEY_SEPARATOR);
        const std::string key(keyPath.substr(0, end));
        if (node->is_object()) {
            const auto found = node->find(key);
            node = found == node->end() ? nullptr : &*found;
        } else if (node->is_array() && !key.empty() &&
                   std::all_of(key.begin(), key.end(), [](char c) { return IsDigit(c); }) &&
                   key.size() < std::numeric_limits<std::size_t>::digits10) {
            const std::size_t index = std::stoul(key);
            node = index < node->size() ? &(*node)[index] : nullptr;
        } else {
            node = nullptr;
        }
        if (end == std::string_view::npos) {
            return node;
        }
        keyPath.remove_prefix(end + 1);
    }
    return nullptr;
}

// A variable's name as $var takes it: lower case, at most MAX_NAME characters.
std::string VariableName(std::string_view name) {
    std::string folded;
    for (const char c : name.substr(0, MAX_NAME)) {
        folded += ToLower(c);
    }
    return folded;
}

// Every character of a value the game sent is server text: @name inserts it as data, and
// the marks are kept with the profile like those of $var.
std::string AllServerText(std::string_view text) {
    return std::string(text.size(), 1);
}

bool SetFromValue(UserVarList& vars, const std::string& name, const Json& value) {
    if (value.is_boolean()) {
        SetVariable(vars, name, std::nullopt, value.get<bool>() ? 1 : 0);
        return true;
    }
    if (value.is_number()) {
        const double number = value.get<double>();
        constexpr double LOWEST = std::numeric_limits<int>::min();
        constexpr double HIGHEST = std::numeric_limits<int>::max();
        // Numeric variables hold an int; any other number keeps its JSON text.
        if (number >= LOWEST && number <= HIGHEST && std::trunc(number) == number) {
            SetVariable(vars, name, std::nullopt, static_cast<int>(number));
        } else {
            const std::string text = value.dump().substr(0, MAX_EXPANSION);
            SetVariable(vars, name, text, 0, AllServerText(text));
        }
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        const std::string_view shown = std::string_view(text).substr(0, MAX_EXPANSION);
        SetVariable(vars, name, shown, 0, AllServerText(shown));
        return true;
    }
    return false;
}

} // namespace

GmcpApplyResult ApplyGmcpMessage(std::string_view body, const std::vector<GmcpMapEntry>& map,
                                 UserVarList& vars) {
    GmcpApplyResult result;
    if (body.size() > GMCP_MAX_MESSAGE) {
        result.refused = "longer than " + std::to_string(GMCP_MAX_MESSAGE) + " bytes";
        return result;
    }
    const auto [message, data] = SplitGmcpMessage(body);
    // The key paths the mapping reads inside this message, with their variables.
    std::vector<std::pair<std::string_view, const GmcpMapEntry*>> wanted;
    for (const GmcpMapEntry& entry : map) {
        const std::string_view path = entry.path;
        if (path.size() > message.size() + 1 && path[message.size()] == KEY_SEPARATOR &&
            SameName(path.substr(0, message.size()), message)) {
            wanted.emplace_back(path.substr(message.size() + 1), &entry);
        }
    }
    if (wanted.empty()) {
        return result;
    }
    if (NestingDepth(data) > GMCP_MAX_DEPTH) {
        result.refused = "nested deeper than " + std::to_string(GMCP_MAX_DEPTH);
        return result;
    }
    const Json root = Json::parse(ValidUtf8(data), nullptr, false);
    if (root.is_discarded()) {
        result.refused = "not JSON";
        return result;
    }
    for (const auto& [keyPath, entry] : wanted) {
        const Json* value = FindValue(root, keyPath);
        const std::string name = VariableName(entry->name);
        if (value != nullptr && SetFromValue(vars, name, *value)) {
            result.names.push_back(name);
        }
    }
    return result;
}
