#pragma once

#include <string>
#include <string_view>
#include <vector>

// A chunk cut into lines: each runs up to and including an LF and every CR or LF right
// after it; the bytes after the last LF (a prompt, a partial line) are a last line.
std::vector<std::string_view> SplitLines(std::string_view text);

// A line is non-blank when it does not start with CR or LF.
inline bool IsNonBlankLine(std::string_view line) {
    return !line.empty() && line[0] != '\r' && line[0] != '\n';
}
