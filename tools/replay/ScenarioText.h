#pragma once

#include <optional>
#include <string>
#include <string_view>

// Quoting of byte strings in scenarios and in the runner's output.

// A STRING as output: in double quotes, with \\ \" \r \n \t \e and \xHH escapes.
std::string QuoteString(std::string_view bytes);
// A TEXT as output: raw, with the same escapes for bytes below 32, '\' and above 126.
std::string EscapeText(std::string_view bytes);
// The same for text that is UTF-8 (the cells of a UTF-8 screen): bytes above 127 are
// written as they are.
std::string QuoteUtf8(std::string_view text);
std::string EscapeUtf8(std::string_view text);

// Reads a STRING that starts at text[pos] (the opening quote); on success returns the
// bytes and moves pos past the closing quote.
std::optional<std::string> ParseString(std::string_view text, std::size_t& pos);
