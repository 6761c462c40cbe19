#pragma once

#include "input/Variables.h"
#include "screen/Gmcp.h"

#include <string>
#include <string_view>
#include <vector>

// Deepest nesting of arrays and objects a GMCP message's data may have.
inline constexpr std::size_t GMCP_MAX_DEPTH = 32;

// What one received GMCP message did to the variables.
struct GmcpApplyResult {
    std::string refused;            // why the message was not read; empty when it was
    std::vector<std::string> names; // the variables it set, in the order of the mapping
};

// Reads a received GMCP body ("Package.Message <json>") and sets the variable of every
// mapping entry whose path is the message name ('.') a key path inside its data: numbers
// that are whole and fit become Numeric variables, true and false 1 and 0, strings String
// variables holding server text (bytes that are not UTF-8 made '?'). Entries whose value
// is missing, null, an object or an array are left alone. Message names compare without
// case, keys exactly.
GmcpApplyResult ApplyGmcpMessage(std::string_view body, const std::vector<GmcpMapEntry>& map,
                                 UserVarList& vars);
