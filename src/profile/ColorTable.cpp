/*
 * Names the eighteen colour-table entries for the colour dialog and fills the table with its
 * default colours, leaving the picker's custom colours untouched.
 */
#include "profile/ColorTable.h"

namespace {

constexpr std::array<const char*, CLR_COUNT> COLOR_NAMES = {
    "Red",          "Green",     "Blue",       "Yellow",      "Magenta",   "Cyan",
    "White",        "Grey",      "Bold Red",   "Bold Green",  "Bold Blue", "Bold Yellow",
    "Bold Magenta", "Bold Cyan", "Bold White", "Bold Normal", "Normal",    "Background",
};

} // namespace

// Any index below zero, or from CLR_COUNT upward, gives an empty string instead of indexing the
// name array.
const char* ColorName(int index) {
    return index >= 0 && index < CLR_COUNT ? COLOR_NAMES[static_cast<std::size_t>(index)] : "";
}

void CColorTable::ResetToDefaults() {
    // Entries follow ColorIndex order. Each Bold entry sits CLR_BOLD_OFFSET places after its plain
    // colour: for example, plain red {210, 0, 0} is followed eight places later by bold red {255,
    // 0, 0}.
    static constexpr std::array<Rgb, CLR_COUNT> defaults = {{
        {210, 0, 0},
        {0, 210, 0},
        {0, 0, 210},
        {210, 210, 0},
        {210, 0, 210},
        {0, 210, 210},
        {210, 210, 210},
        {128, 128, 128},
        {255, 0, 0},
        {0, 255, 0},
        {0, 0, 255},
        {255, 255, 0},
        {255, 0, 255},
        {0, 255, 255},
        {255, 255, 255},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 0},
    }};
    table = defaults;
}
