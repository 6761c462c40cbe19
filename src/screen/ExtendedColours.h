#pragma once

#include "profile/ColorTable.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// The colours a cell takes from SGR 38 and 48 beyond what its attribute bits say.
struct ExtendedColour {
    std::optional<Rgb> text;
    std::optional<Rgb> back;

    bool Empty() const { return !text && !back; }
    friend bool operator==(const ExtendedColour&, const ExtendedColour&) = default;
};

// Entry n of the xterm 256-colour palette: the sixteen terminal colours, the 6x6x6 cube,
// then 24 greys.
Rgb XtermPaletteColour(std::uint8_t index);

// A screen's extended colours, numbered for the attribute words of its cells (number 0 is
// none). Numbers no cell uses any more are taken back when the table fills up.
class CExtendedColourTable {
public:
    // The number of this pair, or nullopt when it has none yet.
    std::optional<std::uint32_t> Find(const ExtendedColour& colour) const;
    bool Full() const;
    // A new number for the pair; the table must not be full.
    std::uint32_t Add(const ExtendedColour& colour);
    // Frees every number whose used flag is clear (used holds EXT_INDEX_LIMIT flags).
    void Collect(const std::vector<bool>& used);
    // The number whose colours lie closest to the pair, for a table full of used ones.
    std::uint32_t Nearest(const ExtendedColour& colour) const;
    // The pair of a number; an unknown number gives none.
    const ExtendedColour& At(std::uint32_t index) const;

private:
    static std::uint64_t Key(const ExtendedColour& colour);

    std::vector<ExtendedColour> m_entries{ExtendedColour{}}; // number 0 stays empty
    std::vector<std::uint32_t> m_free;
    std::unordered_map<std::uint64_t, std::uint32_t> m_numbers;
};
