#include "input/GmcpVariables.h"

#include "common/CharClass.h"
#include "input/InputText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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
            SetVariable(vars, name, value.dump().substr(0, MAX_EXPANSION), 0, true);
        }
        return true;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        SetVariable(vars, name, std::string_view(text).substr(0, MAX_EXPANSION), 0, true);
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
    const Json root = Json::parse(data, nullptr, false);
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
