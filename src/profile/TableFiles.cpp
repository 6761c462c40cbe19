// Readers and writers of the unversioned files: gags, hilites, nicks, the key and button
// tables, the AFK text, and the two binary files.
#include "profile/ListFileFormat.h"
#include "profile/ListFiles.h"
#include "profile/ProfileText.h"

namespace {

// A read that found nothing because the file had ended: the slot keeps its value.
bool NothingLeft(const std::string& field, const CTextReader& in) {
    return field.empty() && in.Eof();
}

// One colour takes four bytes: red, green, blue, then a zero pad byte.
void PutColor(std::string& bytes, std::size_t offset, const Rgb& color) {
    bytes[offset + 0] = static_cast<char>(color.r);
    bytes[offset + 1] = static_cast<char>(color.g);
    bytes[offset + 2] = static_cast<char>(color.b);
    bytes[offset + 3] = 0;
}

// The fourth byte is never read, so whatever the file holds there is ignored.
Rgb GetColor(const std::string& bytes, std::size_t offset) {
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[offset + at]); };
    return Rgb{byte(0), byte(1), byte(2)};
}

// The colours file layout: custom colours from byte 0, the sixteen game colours from 64 to 127,
// normal text at 128 and background at 132.
constexpr std::size_t COLOR_SIZE = 4;
constexpr std::size_t CUSTOM_OFFSET = 0;
constexpr std::size_t MUD_OFFSET = 64;
constexpr std::size_t NORMAL_OFFSET = 128;
constexpr std::size_t BACKGROUND_OFFSET = 132;
constexpr int MUD_COLOR_COUNT = 16;

} // namespace

// Records are added to whatever config.gags already holds, each at the front, so the last line of
// the file ends up first in the list. An empty line ends the list.
int ReadGags(CZezConfig& config, CTextReader& in) {
    int count = 0;
    while (!in.Eof()) {
        GagRec rec;
        rec.pattern = in.ReadField('\n', LINE_LIMIT);
        if (rec.pattern.empty()) {
            break;
        }
        config.gags.push_front(std::move(rec));
        ++count;
    }
    return count;
}

void WriteGags(const CZezConfig& config, CListWriter& out) {
    for (const GagRec& rec : config.gags) {
        // A pattern that would come out as an empty line would read back as the line that ends the
        // list, cutting off every gag after it.
        if (LineFieldPrefix(rec.pattern).empty()) {
            out.Skipped();
            continue;
        }
        out.Line(rec.pattern, LINE_LIMIT);
    }
}

int ReadHilites(CZezConfig& config, CTextReader& in) {
    int count = 0;
    while (!in.Eof()) {
        HiliteRec rec;
        // A colour line is two numbers, foreground then background; a missing or bad number reads
        // as 0. The rest of that line is skipped before the pattern line.
        rec.fgColor = static_cast<ColorRef>(in.ReadNumber().value_or(0));
        rec.bgColor = static_cast<ColorRef>(in.ReadNumber().value_or(0));
        in.SkipRestOfLine();
        rec.pattern = in.ReadField('\n', LINE_LIMIT);
        if (rec.pattern.empty()) {
            break;
        }
        config.hilites.push_front(std::move(rec));
        ++count;
    }
    return count;
}

void WriteHilites(const CZezConfig& config, CListWriter& out) {
    for (const HiliteRec& rec : config.hilites) {
        if (LineFieldPrefix(rec.pattern).empty()) {
            out.Skipped();
            continue;
        }
        // Each hilite is written as "fg bg" on one line, with the pattern on the next, as
        // ReadHilites expects.
        out.Unsigned(rec.fgColor);
        out.text += ' ';
        out.Unsigned(rec.bgColor);
        out.text += '\n';
        out.Line(rec.pattern, LINE_LIMIT);
    }
}

int ReadNicks(CZezConfig& config, CTextReader& in) {
    int count = 0;
    while (!in.Eof()) {
        NickRec rec;
        // The abbreviation is one line and its meaning is free text up to '#'. The meaning is read
        // even when the abbreviation turns out empty, and the loop then stops.
        rec.abbrev = in.ReadField('\n', LINE_LIMIT);
        rec.standsFor = in.ReadField('#', NICK_TEXT_LIMIT);
        if (rec.abbrev.empty()) {
            break;
        }
        config.nicks.push_front(std::move(rec));
        ++count;
        in.SkipRestOfLine();
    }
    return count;
}

void WriteNicks(const CZezConfig& config, CListWriter& out) {
    for (const NickRec& rec : config.nicks) {
        if (LineFieldPrefix(rec.abbrev).empty()) {
            out.Skipped();
            continue;
        }
        out.Line(rec.abbrev, LINE_LIMIT);
        out.FreeText(rec.standsFor, NICK_TEXT_LIMIT);
    }
}

// The slots are filled key by key, each key in the order plain, Shift, Ctrl, left Alt. A file
// holding five entries fills all four F1 slots and F2's plain slot, returns 5, and leaves the rest
// unchanged.
int ReadFKeys(CZezConfig& config, CTextReader& in) {
    int count = 0;
    for (auto& key : config.fkeys) {
        for (std::string& slot : key) {
            if (in.Eof()) {
                return count;
            }
            std::string text = in.ReadField('#', FKEY_TEXT_LIMIT);
            // An empty text that is not at the end of the file is stored, so an empty entry clears
            // its slot.
            if (NothingLeft(text, in)) {
                return count;
            }
            slot = std::move(text);
            ++count;
            in.SkipRestOfLine();
        }
    }
    return count;
}

void WriteFKeys(const CZezConfig& config, CListWriter& out) {
    for (const auto& key : config.fkeys) {
        for (const std::string& slot : key) {
            out.FreeText(slot, FKEY_TEXT_LIMIT);
        }
    }
}

// One line for each key, in the order digits 0..9, then '-', then '+'. Keys after the end of the
// file keep their values.
int ReadNumPadKeys(CZezConfig& config, CTextReader& in) {
    int count = 0;
    for (std::string& slot : config.npkeys) {
        if (in.Eof()) {
            break;
        }
        std::string text = in.ReadField('\n', LINE_LIMIT);
        if (NothingLeft(text, in)) {
            break;
        }
        slot = std::move(text);
        ++count;
    }
    return count;
}

void WriteNumPadKeys(const CZezConfig& config, CListWriter& out) {
    for (const std::string& slot : config.npkeys) {
        out.Line(slot, LINE_LIMIT);
    }
}

int ReadCustomButtons(CZezConfig& config, CTextReader& in) {
    int count = 0;
    for (CustButRec& button : config.cbuts) {
        if (in.Eof()) {
            break;
        }
        // Each button is a label line followed by its action as free text up to '#'. Buttons after
        // the end of the file keep their label and action.
        std::string label = in.ReadField('\n', LINE_LIMIT);
        if (NothingLeft(label, in)) {
            break;
        }
        button.label = std::move(label);
        button.action = in.ReadField('#', LINE_LIMIT);
        in.SkipRestOfLine();
        ++count;
    }
    return count;
}

void WriteCustomButtons(const CZezConfig& config, CListWriter& out) {
    for (const CustButRec& button : config.cbuts) {
        out.Line(button.label, LINE_LIMIT);
        out.FreeText(button.action, LINE_LIMIT);
    }
}

int ReadAfk(CZezConfig& config, CTextReader& in) {
    // An empty text read at the end of the file leaves the current AFK text in place and returns
    // 0.
    std::string text = in.ReadField('#', LINE_LIMIT);
    if (NothingLeft(text, in)) {
        return 0;
    }
    config.afkText = std::move(text);
    return 1;
}

void WriteAfk(const CZezConfig& config, CListWriter& out) {
    out.FreeText(config.afkText, LINE_LIMIT);
}

std::string ColorsBytes(const CZezConfig& config) {
    // The image starts zeroed, so any bytes not covered by a colour stay zero.
    std::string bytes(COLORS_FILE_SIZE, '\0');
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
        PutColor(bytes, CUSTOM_OFFSET + COLOR_SIZE * i, config.colors.custom[i]);
    }
    for (int i = 0; i < MUD_COLOR_COUNT; ++i) {
        PutColor(bytes, MUD_OFFSET + COLOR_SIZE * i, config.colors[i]);
    }
    PutColor(bytes, NORMAL_OFFSET, config.colors[CLR_NORMAL]);
    PutColor(bytes, BACKGROUND_OFFSET, config.colors[CLR_BACKGROUND]);
    return bytes;
}

void ReadColors(CZezConfig& config, std::string_view file) {
    // A short file replaces only the bytes it holds.
    std::string bytes = ColorsBytes(config);
    // A file longer than the image is cut to the image's size. A 100-byte file sets everything
    // before byte 64 and game colours 0 to 8 (the last of these ends at byte 99); game colours 9
    // to 15, normal and background keep their current values.
    bytes.replace(0, std::min(file.size(), bytes.size()), file.substr(0, bytes.size()));
    for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i) {
        config.colors.custom[i] = GetColor(bytes, CUSTOM_OFFSET + COLOR_SIZE * i);
    }
    for (int i = 0; i < MUD_COLOR_COUNT; ++i) {
        config.colors[i] = GetColor(bytes, MUD_OFFSET + COLOR_SIZE * i);
    }
    config.colors[CLR_NORMAL] = GetColor(bytes, NORMAL_OFFSET);
    config.colors[CLR_BACKGROUND] = GetColor(bytes, BACKGROUND_OFFSET);
}

// Fonts are packed one after another, RECORD_SIZE bytes each, so FONTS_FILE_SIZE must hold
// fonts.size() records.
std::string FontsBytes(const CZezConfig& config) {
    std::string bytes(FONTS_FILE_SIZE, '\0');
    for (std::size_t i = 0; i < config.fonts.size(); ++i) {
        config.fonts[i].Encode(
            reinterpret_cast<std::uint8_t*>(bytes.data() + i * FontSpec::RECORD_SIZE));
    }
    return bytes;
}

void ReadFonts(CZezConfig& config, std::string_view file) {
    std::string bytes = FontsBytes(config);
    // As with colours, a short file replaces only a prefix of the image. A record it cuts through
    // decodes from part file bytes and part current bytes.
    bytes.replace(0, std::min(file.size(), bytes.size()), file.substr(0, bytes.size()));
    for (std::size_t i = 0; i < config.fonts.size(); ++i) {
        config.fonts[i] = FontSpec::Decode(
            reinterpret_cast<const std::uint8_t*>(bytes.data() + i * FontSpec::RECORD_SIZE));
    }
}
