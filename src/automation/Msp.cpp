/*
 * Finds a sound or music tag in a server line and reads its file name and key=value options into
 * an MspItem. It also checks server-given names before they are joined to a cache path. Parsing is
 * one forward scan: first the file word after the parenthesis, then single-letter keys until the
 * closing parenthesis or the end of the line.
 */
#include "automation/Msp.h"

#include "common/CharClass.h"
#include "common/SafeFileName.h"
#include "profile/ZezConfig.h"

namespace {

constexpr std::string_view SOUND_TAG = "!!SOUND(";
constexpr std::string_view MUSIC_TAG = "!!MUSIC(";
constexpr char TAG_CLOSE = ')';
constexpr char ASSIGN = '=';
constexpr char DRIVE_SEPARATOR = ':';

// A word of the tag ends at a space, the closing parenthesis or the end of the line.
bool EndsWord(std::string_view line, std::size_t i) {
    return i >= line.size() || line[i] == ' ' || line[i] == TAG_CLOSE || IsLineEnd(line[i]);
}

// Returns i itself when i already ends a word, so an empty word yields an empty substring.
std::size_t WordEnd(std::string_view line, std::size_t i) {
    while (!EndsWord(line, i)) {
        ++i;
    }
    return i;
}

int* NumberField(MspItem& item, char key) {
    switch (key) {
    case 'V':
        return &item.V;
    case 'L':
        return &item.L;
    case 'P':
        return &item.P;
    case 'C':
        return &item.C;
    default:
        return nullptr;
    }
}

std::string* TextField(MspItem& item, char key) {
    switch (key) {
    case 'T':
        return &item.T;
    case 'U':
        return &item.U;
    default:
        return nullptr;
    }
}

} // namespace

std::optional<MspItem> ParseMspTag(std::string_view line) {
    if (line.empty()) {
        return std::nullopt;
    }
    MspItem item;
    // A sound tag anywhere in the line wins over a music tag, even a music tag that comes earlier.
    std::size_t tag = line.find(SOUND_TAG);
    if (tag == std::string_view::npos) {
        tag = line.find(MUSIC_TAG);
        if (tag == std::string_view::npos) {
            return std::nullopt;
        }
        item.kind = MspItem::KIND_MUSIC;
    }
    item.line.assign(line);
    // The tag text itself ends in "(", so this find cannot miss.
    std::size_t i = line.find('(', tag) + 1;
    const std::size_t fileEnd = WordEnd(line, i);
    item.file.assign(line.substr(i, fileEnd - i));
    i = fileEnd;
    while (i < line.size() && line[i] == ' ') {
        ++i;
    }
    while (i < line.size() && line[i] != TAG_CLOSE && !IsLineEnd(line[i])) {
        const char key = line[i];
        // A key counts only when "=" follows it directly and its value is not empty. For "V= L=2",
        // the bare "V=" is skipped one byte at a time, and L is then read as 2.
        const bool assigned =
            i + 1 < line.size() && line[i + 1] == ASSIGN && !EndsWord(line, i + 2);
        int* number = NumberField(item, key);
        std::string* text = TextField(item, key);
        // Lower-case letters and unknown letters are stepped over like any other byte.
        if (!assigned || (number == nullptr && text == nullptr)) {
            ++i;
            continue;
        }
        const std::size_t valueEnd = WordEnd(line, i + 2);
        const std::string_view value = line.substr(i + 2, valueEnd - (i + 2));
        if (number != nullptr) {
            *number = CZezConfig::AsInt(value);
        } else {
            text->assign(value);
        }
        i = valueEnd;
    }
    return item;
}

bool IsSafeMspName(std::string_view name) {
    // An empty name (no type, or no file) is allowed; the player decides what it means.
    if (name.empty()) {
        return true;
    }
    // "C:" and the like would name another drive on the server's side of things.
    if (name.size() >= 2 && IsLetter(name[0]) && name[1] == DRIVE_SEPARATOR) {
        return false;
    }
    return IsSafeFileName(name);
}
