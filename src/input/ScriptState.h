#pragma once

#include <string_view>

// The state of one expansion's script commands.
struct ScriptState {
    bool stop = false; // set by break: the rest of the text is dropped
};

// A script command's argument text and, parallel to it, the literal marks of its
// characters (empty when none is literal).
struct ScriptArgs {
    std::string_view text;
    std::string_view marks;

    bool AnyLiteral() const { return marks.find_first_not_of('\0') != std::string_view::npos; }
};
