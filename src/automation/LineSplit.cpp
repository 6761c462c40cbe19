/*
 * Returns views into the caller's text, so that text must outlive them; empty text gives no lines.
 */
#include "automation/LineSplit.h"

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        std::size_t end = lf + 1;
        // For "a\r\n\r\nb" this takes "a\r\n\r\n" then "b", so blank lines join the line before
        // them.
        while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) {
            ++end;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}
