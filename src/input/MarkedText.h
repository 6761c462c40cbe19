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
        const std::size_t before = text.size();
        AppendCut(text, std::string_view(from.text).substr(pos, count));
        marks.append(std::string_view(from.marks).substr(pos, text.size() - before));
    }
};
