/*
 * Finds addresses in one row of screen text by scanning for colons and testing each known prefix
 * that would put its colon there, then sets ATTR_URL from the prefix's first letter up to the next
 * white space. UrlAt reads an address back from those marks alone, widening the run of marked
 * cells around a column, so it depends on the attributes MarkUrls left on the same row.
 */
#include "screen/UrlMarker.h"

#include "screen/Attributes.h"

#include <array>
#include <cctype>

namespace {

// Every prefix holds one colon, at a fixed place: rows are searched for colons, which are
// rare in text, rather than for each prefix's first letter.
struct UrlPrefix {
    std::string_view text;
    std::size_t colon;
};
constexpr std::array<UrlPrefix, 3> URL_PREFIXES = {{
    {"http://", 4},
    {"ftp://", 3},
    {"mailto:", 6},
}};
constexpr std::size_t MAX_URL_LENGTH = 255;

void MarkUrlFrom(std::string_view rowText, std::uint32_t* rowAttr, std::size_t at,
                 std::size_t lastColumn) {
    // Stops before lastColumn, so in a row of 80 columns column 79 is never marked.
    for (std::size_t col = at; col < rowText.size() && col < lastColumn; ++col) {
        if (std::isspace(static_cast<unsigned char>(rowText[col]))) {
            break;
        }
        rowAttr[col] |= ATTR_URL;
    }
}

} // namespace

void MarkUrls(std::string_view rowText, std::uint32_t* rowAttr, int numCols) {
    const std::size_t lastColumn = static_cast<std::size_t>(numCols - 1);
    for (std::size_t colon = rowText.find(':'); colon != std::string_view::npos;
         colon = rowText.find(':', colon + 1)) {
        for (const UrlPrefix& prefix : URL_PREFIXES) {
            if (colon >= prefix.colon &&
                rowText.substr(colon - prefix.colon, prefix.text.size()) == prefix.text) {
                MarkUrlFrom(rowText, rowAttr, colon - prefix.colon, lastColumn);
            }
        }
    }
}

std::string_view UrlAt(std::string_view rowText, const std::uint32_t* rowAttr, int column) {
    const std::size_t col = static_cast<std::size_t>(column);
    if (column < 0 || col >= rowText.size() || (rowAttr[col] & ATTR_URL) == 0) {
        return {};
    }
    std::size_t first = col;
    while (first > 0 && (rowAttr[first - 1] & ATTR_URL) != 0) {
        --first;
    }
    std::size_t end = col + 1;
    // The run is widened in both directions from the cell, and the 255-character cap counts from
    // the run's first cell.
    while (end < rowText.size() && (rowAttr[end] & ATTR_URL) != 0) {
        ++end;
    }
    return rowText.substr(first, std::min(end - first, MAX_URL_LENGTH));
}
