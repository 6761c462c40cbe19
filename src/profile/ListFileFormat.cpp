#include "profile/ListFileFormat.h"

#include <string>

std::string_view LineFieldPrefix(std::string_view field) {
    return field.substr(0, field.find('\n'));
}

void CListWriter::Version(int version) {
    text += 'V';
    text += std::to_string(version);
    text += '\n';
}

void CListWriter::Line(std::string_view field, std::size_t limit) {
    std::string_view kept = LineFieldPrefix(field);
    // The reader stops after limit-1 characters without taking the line end when the
    // field fills them all, so a line field keeps one character less than that.
    const std::size_t room = limit >= 2 ? limit - 2 : 0;
    if (kept.size() > room) {
        kept = kept.substr(0, room);
    }
    if (kept.size() != field.size()) {
        shortened = true;
    }
    text += kept;
    text += '\n';
}

void CListWriter::Int(long long value) {
    text += std::to_string(value);
    text += '\n';
}

void CListWriter::Unsigned(unsigned long value) {
    text += std::to_string(value);
}

void CListWriter::FreeText(std::string_view field, std::size_t limit) {
    std::string_view kept = field.substr(0, field.find('#'));
    const std::size_t room = limit >= 1 ? limit - 1 : 0;
    if (kept.size() > room) {
        kept = kept.substr(0, room);
    }
    if (kept.size() != field.size()) {
        shortened = true;
    }
    text += kept;
    text += "#\n";
}
