#pragma once

#include "input/InputText.h"

#include <string>
#include <string_view>

// A text being expanded, with a mark on each character that was inserted from a capture
// slot of server text. Marked characters are data: they never start a $ command, a $if
// condition or an @ variable, and never act as a quote, parenthesis or brace of one.
struct CMarkedText {
    std::string text;
    std::string marks; // same length as text; non-zero: literal

    CMarkedText() = default;
    explicit CMarkedText(std::string_view plain) : text(plain), marks(plain.size(), 0) {}

    std::size_t size() const { return text.size(); }
    bool IsLiteral(std::size_t i) const { return i < marks.size() && marks[i] != 0; }
    // The character at i when it is not literal, else 0 (so that it matches no syntax).
    char Syntax(std::size_t i) const { return i < text.size() && marks[i] == 0 ? text[i] : '\0'; }

    // Appends within MAX_EXPANSION.
    void Append(std::string_view s, bool literal) {
        const std::size_t before = text.size();
        AppendCut(text, s);
        marks.append(text.size() - before, literal ? 1 : 0);
    }
    void AppendFrom(const CMarkedText& from, std::size_t pos, std::size_t count) {
        AppendMarked(std::string_view(from.text).substr(pos, count),
                     std::string_view(from.marks).substr(pos, count));
    }
    // Appends s with its marks (shorter marks, or none: the rest is not literal).
    void AppendMarked(std::string_view s, std::string_view sMarks) {
        const std::size_t before = text.size();
        AppendCut(text, s);
        const std::size_t added = text.size() - before;
        const std::string_view kept = sMarks.substr(0, added);
        marks.append(kept);
        marks.append(added - kept.size(), 0);
    }
    bool AnyLiteral() const { return marks.find_first_not_of('\0') != std::string::npos; }
};

// The marks of a text, or an empty text when none is literal (how variables keep them).
inline std::string CompactMarks(std::string_view marks) {
    return marks.find_first_not_of('\0') == std::string_view::npos ? std::string()
                                                                   : std::string(marks);
}
