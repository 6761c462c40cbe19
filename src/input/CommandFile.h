#pragma once

#include <string>
#include <string_view>

// The contents of a command file that hands a command line to the copy running another
// profile: the command and one line feed. A command that holds server text is written
// after a first line that is exactly LITERAL_LINE; the receiving copy then sends that
// command as plain text (no script commands, splitting, repeat counts or aliases). A
// command typed by a player never begins with a line holding only this control
// character, and a copy that does not know the mark reads only the first line, so it
// sends that character and never runs the command.
namespace command_file {

inline constexpr std::string_view LITERAL_LINE = "\x01";

inline std::string Contents(std::string_view command, bool literal) {
    std::string text;
    if (literal) {
        text.append(LITERAL_LINE);
        text += '\n';
    }
    text.append(command);
    text += '\n';
    return text;
}

} // namespace command_file
