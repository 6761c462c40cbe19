#pragma once

#include <array>
#include <cstdint>

// A colour as red, green, blue channels.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Indexes of the colour table: the sixteen "Mud colors", then Normal and Background.
enum ColorIndex : int {
    CLR_RED = 0,
    CLR_GREEN,
    CLR_BLUE,
    CLR_YELLOW,
    CLR_MAGENTA,
    CLR_CYAN,
    CLR_WHITE,
    CLR_GREY,
    CLR_BOLD_RED,
    CLR_BOLD_GREEN,
    CLR_BOLD_BLUE,
    CLR_BOLD_YELLOW,
    CLR_BOLD_MAGENTA,
    CLR_BOLD_CYAN,
    CLR_BOLD_WHITE,
    CLR_BOLD_NORMAL,
    CLR_NORMAL,
    CLR_BACKGROUND,
    CLR_COUNT
};

// Offset from a colour to its Bold variant in the table.
inline constexpr int CLR_BOLD_OFFSET = CLR_BOLD_RED - CLR_RED;
inline constexpr int CUSTOM_COLOR_COUNT = 16;

// The name the colour dialog gives an entry ("Bold Red", "Normal"); "" outside the table.
const char* ColorName(int index);

struct CColorTable {
    std::array<Rgb, CLR_COUNT> table{};
    // Kept for the system colour picker; not used for drawing.
    std::array<Rgb, CUSTOM_COLOR_COUNT> custom{};

    CColorTable() { ResetToDefaults(); }

    // Restores the eighteen table colours; the custom colours stay.
    void ResetToDefaults();

    const Rgb& operator[](int index) const { return table[static_cast<std::size_t>(index)]; }
    Rgb& operator[](int index) { return table[static_cast<std::size_t>(index)]; }
};
