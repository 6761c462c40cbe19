#include "profile/ColorTable.h"

void CColorTable::ResetToDefaults() {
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
