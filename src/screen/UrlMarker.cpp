#include "screen/UrlMarker.h"

#include "screen/Attributes.h"

#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 3> URL_PREFIXES = {"http://", "ftp://", "mailto:"};
constexpr std::size_t MAX_URL_LENGTH = 255;

} // namespace

void MarkUrls(std::string_view rowText, std::uint32_t* rowAttr, int numCols) {
    const std::size_t lastColumn = static_cast<std::size_t>(numCols - 1);
    for (std::string_view prefix : URL_PREFIXES) {
        for (std::size_t at = rowText.find(prefix); at != std::string_view::npos;
             at = rowText.find(prefix, at + 1)) {
            for (std::size_t col = at; col < rowText.size() && col < lastColumn; ++col) {
                if (std::isspace(static_cast<unsigned char>(rowText[col]))) {
                    break;
                }
                rowAttr[col] |= ATTR_URL;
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
    while (end < rowText.size() && (rowAttr[end] & ATTR_URL) != 0) {
        ++end;
    }
    return rowText.substr(first, std::min(end - first, MAX_URL_LENGTH));
}
