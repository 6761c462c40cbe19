/*
 * Finds the first web-window tag in the line, skips blanks after it, and copies everything up to
 * the next '>' into address. For example, "x<!Zez!  a.b> y" gives "a.b".
 */
#include "automation/WebTag.h"

#include "common/CharClass.h"

namespace {

constexpr std::string_view WEB_TAG = "<!Zez!";
constexpr char TAG_END = '>';

} // namespace

bool FindWebWindowTag(std::string_view line, std::string& address) {
    const std::size_t tag = line.find(WEB_TAG);
    if (tag == std::string_view::npos) {
        return false;
    }
    std::size_t start = tag + WEB_TAG.size();
    while (start < line.size() && IsBlank(line[start])) {
        ++start;
    }
    // A tag followed only by blanks has no address, so the result is false and address is left as
    // it was.
    if (start >= line.size()) {
        return false;
    }
    const std::size_t end = line.find(TAG_END, start);
    if (end == std::string_view::npos) {
        return false;
    }
    address.assign(line.substr(start, end - start));
    return true;
}
