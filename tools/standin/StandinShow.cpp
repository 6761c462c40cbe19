/*
 * Builds the escape-coded text for the colour and character shows, and rewraps plain text to a
 * width. Widths come from Room, which takes the reported columns minus a two-space indent and caps
 * them at 72 cells, and from Swatch, which divides that room among a row of swatches. Each
 * coloured line ends with a reset before its CR LF, so the colour stops there.
 */
#include "StandinShow.h"

#include "Ansi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>

namespace {

// These follow the xterm 256-colour layout: 0-15 are the basic colours, 16-231 a 6x6x6 cube and
// 232-255 a run of greys.
constexpr int BASIC_COLOURS = 16;
constexpr int CUBE_FIRST = 16;
constexpr int CUBE_SIDE = 6;
constexpr int GREY_FIRST = 232;
constexpr int GREY_COUNT = 24;
constexpr int HUE_SECTORS = 6;
constexpr int CHANNEL_MAX = 255;

std::string Back256(int index) {
    return "\x1b[48;5;" + std::to_string(index) + "m";
}

std::string Cells(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// A fully saturated hue, position 0 .. steps-1 around the colour wheel.
std::array<int, 3> Hue(int position, int steps) {
    // Splits the wheel into six sectors of 255 steps each: rise climbs within a sector and fall
    // mirrors it. With steps 72, position 12 gives scaled 255, sector 1 and rise 0, so
    // {255,255,0}, while position 0 gives {255,0,0}.
    const int scaled = position * HUE_SECTORS * CHANNEL_MAX / steps;
    const int sector = scaled / CHANNEL_MAX;
    const int rise = scaled % CHANNEL_MAX;
    const int fall = CHANNEL_MAX - rise;
    switch (sector % HUE_SECTORS) {
    case 0:
        return {CHANNEL_MAX, rise, 0};
    case 1:
        return {fall, CHANNEL_MAX, 0};
    case 2:
        return {0, CHANNEL_MAX, rise};
    case 3:
        return {0, fall, CHANNEL_MAX};
    case 4:
        return {rise, 0, CHANNEL_MAX};
    default:
        return {CHANNEL_MAX, 0, fall};
    }
}

constexpr int INDENT = 2;
constexpr int FULL_WIDTH = 72;
// The widest swatch of each kind, when the client has room for it.
constexpr int BASIC_SWATCH = 4;
constexpr int CUBE_SWATCH = 2;
constexpr int GREY_SWATCH = 3;

// The cells a show may use beside its indent.
int Room(int columns) {
    // For example, 40 columns give 38, 0 or 200 give 72, and 2 give 1, so the result is never
    // zero.
    return columns > 0 ? std::clamp(columns - INDENT, 1, FULL_WIDTH) : FULL_WIDTH;
}

// How wide each of count swatches may be, between 1 and widest.
int Swatch(int columns, int count, int widest) {
    return std::clamp(Room(columns) / count, 1, widest);
}

std::string Rgb(const char* layer, const std::array<int, 3>& c) {
    return std::string("\x1b[") + layer + ";2;" + std::to_string(c[0]) + ";" +
           std::to_string(c[1]) + ";" + std::to_string(c[2]) + "m";
}

} // namespace

std::string PaletteShow(int columns) {
    // At the full room of 72 there are sixteen basic swatches of 4 cells, 36 cube swatches of 2
    // and 24 grey swatches of 3, so each row is 72 cells after the indent.
    const int swatch = Swatch(columns, BASIC_COLOURS, BASIC_SWATCH);
    const int cubeSwatch = Swatch(columns, CUBE_SIDE * CUBE_SIDE, CUBE_SWATCH);
    const int greySwatch = Swatch(columns, GREY_COUNT, GREY_SWATCH);
    std::string text = "  ";
    for (int i = 0; i < BASIC_COLOURS; ++i) {
        text += Back256(i) + Cells(swatch);
    }
    text += std::string(ansi::RESET) + "\r\n";
    for (int red = 0; red < CUBE_SIDE; ++red) {
        text += "  ";
        for (int green = 0; green < CUBE_SIDE; ++green) {
            for (int blue = 0; blue < CUBE_SIDE; ++blue) {
                // The cube index is 16 + red*36 + green*6 + blue, so red 1, green 2 and blue 3
                // give 67. Each of the six rows holds one red level.
                text +=
                    Back256(CUBE_FIRST + red * CUBE_SIDE * CUBE_SIDE + green * CUBE_SIDE + blue) +
                    Cells(cubeSwatch);
            }
        }
        text += std::string(ansi::RESET) + "\r\n";
    }
    text += "  ";
    for (int i = 0; i < GREY_COUNT; ++i) {
        text += Back256(GREY_FIRST + i) + Cells(greySwatch);
    }
    text += std::string(ansi::RESET) + "\r\n";
    // Orange, teal and violet have no name among the sixteen colours.
    text += "  A dyer calls out: \x1b[38;5;208morange\x1b[39m, \x1b[38;5;30mteal\x1b[39m and "
            "\x1b[38;5;93mviolet\x1b[39m, fresh today!" +
            std::string(ansi::RESET) + "\r\n";
    return text;
}

std::string TrueColourShow(int columns) {
    const int cells = Room(columns);
    std::string text = "  ";
    for (int i = 0; i < cells; ++i) {
        text += Rgb("48", Hue(i, cells)) + " ";
    }
    text += std::string(ansi::RESET) + "\r\n  ";
    for (int i = 0; i < cells; ++i) {
        // Runs from 0 at the first cell to 255 at the last, with blue falling as red rises. A
        // single cell would make cells-1 zero, so it takes 0.
        const int level = cells > 1 ? i * CHANNEL_MAX / (cells - 1) : 0;
        text += Rgb("48", {level, level / 2, CHANNEL_MAX - level}) + " ";
    }
    text += std::string(ansi::RESET) + "\r\n  ";
    const std::string_view line = "Sunlight pours through the glass in every shade at once.";
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Each character gets its own hue, spread over the line's length; the sentence is ASCII,
        // so one byte is one character.
        text += Rgb("38", Hue(static_cast<int>(i), static_cast<int>(line.size()))) + line[i];
    }
    text += std::string(ansi::RESET) + "\r\n";
    return text;
}

std::string Utf8MapShow() {
    return "  "
           "\u250c\u2500\u2500\u2500\u2500\u2500\u2500\u252c\u2500\u2500\u2500\u2500\u2500\u2500"
           "\u2510\r\n"
           "  \u2502 Loft \u2502 Inn  \u2502  Thistlemere\r\n"
           "  "
           "\u251c\u2500\u2500\u2500\u2500\u2500\u2500\u253c\u2500\u2500\u2500\u2500\u2500\u2500"
           "\u2524\r\n"
           "  \u2502Green \u2502Bridge\u2550\u2550\u2550 Lodge \u2605\r\n"
           "  "
           "\u2514\u2500\u2500\u2500\u2500\u2500\u2500\u2534\u2500\u2500\u2500\u2500\u2500\u2500"
           "\u2518\r\n"
           "  The guest book: \u0414\u043c\u0438\u0442\u0440\u0438\u0439 "
           "(\u041a\u0438\u0435\u0432), "
           "\u0391\u03b8\u03b7\u03bd\u03ac (\u0391\u03b8\u03ae\u03bd\u03b1), "
           "\u5c71\u7530\u592a\u90ce (\u6771\u4eac), Jose\u0301 (Sevilla)\r\n";
}

std::string WrapText(std::string_view text, int width) {
    std::istringstream words{std::string(text)};
    std::string word;
    std::string out;
    std::size_t lineLength = 0;
    // Words split on any whitespace, so the input's CR LF and runs of spaces collapse to single
    // spaces. A width of 0 or less acts as 1, which puts each word on its own line. Lengths count
    // bytes.
    const auto limit = static_cast<std::size_t>(width > 0 ? width : 1);
    while (words >> word) {
        // With width 10, "the" (3) plus "quick" makes 3+1+5 = 9 and stays on the line; adding
        // "brown" would make 15, so a new line starts. Empty input returns just CR LF.
        if (lineLength > 0 && lineLength + 1 + word.size() > limit) {
            out += "\r\n";
            lineLength = 0;
        }
        if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
    }
    return out + "\r\n";
}
