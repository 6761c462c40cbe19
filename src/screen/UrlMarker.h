#pragma once

#include <cstdint>
#include <string_view>

// Marks the cells of a row that belong to a web, ftp or mail address with ATTR_URL:
// from each occurrence of "http://", "ftp://" or "mailto:" up to the next white space,
// the end of the text or the last column (not included).
void MarkUrls(std::string_view rowText, std::uint32_t* rowAttr, int numCols);

// The address under a cell: the run of ATTR_URL cells around it, at most 255 characters;
// empty when the cell is not part of an address.
std::string_view UrlAt(std::string_view rowText, const std::uint32_t* rowAttr, int column);
