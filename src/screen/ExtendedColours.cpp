/*
 * Maps xterm palette numbers to RGB and keeps a screen's numbered table of extended colour pairs.
 * Find looks a pair up by a 64-bit key, Add hands out a freed number or else the next one, and
 * Collect frees the numbers no cell uses. Nearest picks an existing number for a pair that cannot
 * get its own. Add needs Full to be false, so a full table must first be collected or fall back to
 * Nearest.
 */
#include "screen/ExtendedColours.h"

#include "screen/Attributes.h"

#include <array>
#include <limits>

namespace {

constexpr std::array<Rgb, 16> TERMINAL_COLOURS{{
    {0, 0, 0},
    {205, 0, 0},
    {0, 205, 0},
    {205, 205, 0},
    {0, 0, 238},
    {205, 0, 205},
    {0, 205, 205},
    {229, 229, 229},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {92, 92, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
// Channel values of the six steps along each side of the colour cube.
constexpr std::array<std::uint8_t, 6> CUBE_LEVELS{0, 95, 135, 175, 215, 255};
constexpr unsigned CUBE_FIRST = 16;
constexpr unsigned CUBE_SIDE = 6;
constexpr unsigned GREY_FIRST = 232;
constexpr unsigned GREY_BASE = 8;
constexpr unsigned GREY_STEP = 10;

// The text colour fills the key's upper 32 bits and the background the lower.
constexpr int KEY_SHIFT = 32;
// Marks a set colour so that black {0,0,0} and no colour give different keys.
constexpr std::uint32_t PRESENT = 1u << 24;
constexpr int RED_SHIFT = 16;
constexpr int GREEN_SHIFT = 8;

std::uint32_t Packed(const std::optional<Rgb>& colour) {
    if (!colour) {
        return 0;
    }
    return PRESENT | (std::uint32_t{colour->r} << RED_SHIFT) |
           (std::uint32_t{colour->g} << GREEN_SHIFT) | colour->b;
}

long Distance(const std::optional<Rgb>& a, const std::optional<Rgb>& b) {
    if (a.has_value() != b.has_value()) {
        // A colour set on only one side counts as very far, so Nearest prefers entries with the
        // same colours present.
        return std::numeric_limits<int>::max();
    }
    if (!a) {
        return 0;
    }
    const auto square = [](int d) { return static_cast<long>(d) * d; };
    return square(a->r - b->r) + square(a->g - b->g) + square(a->b - b->b);
}

} // namespace

Rgb XtermPaletteColour(std::uint8_t index) {
    if (index < CUBE_FIRST) {
        return TERMINAL_COLOURS[index];
    }
    if (index < GREY_FIRST) {
        // Index 196 gives cube 180: 180 / 36 = 5 (255), 180 / 6 % 6 = 0, 180 % 6 = 0, so pure red
        // {255, 0, 0}.
        const unsigned cube = index - CUBE_FIRST;
        return {CUBE_LEVELS[cube / (CUBE_SIDE * CUBE_SIDE)],
                CUBE_LEVELS[cube / CUBE_SIDE % CUBE_SIDE], CUBE_LEVELS[cube % CUBE_SIDE]};
    }
    // Index 232 gives grey 8 and index 255 gives 8 + 23 * 10 = 238.
    const auto grey = static_cast<std::uint8_t>(GREY_BASE + (index - GREY_FIRST) * GREY_STEP);
    return {grey, grey, grey};
}

std::uint64_t CExtendedColourTable::Key(const ExtendedColour& colour) {
    return (std::uint64_t{Packed(colour.text)} << KEY_SHIFT) | Packed(colour.back);
}

std::optional<std::uint32_t> CExtendedColourTable::Find(const ExtendedColour& colour) const {
    if (colour.Empty()) {
        // The empty pair is always number 0 and never goes into the map.
        return 0;
    }
    const auto found = m_numbers.find(Key(colour));
    if (found == m_numbers.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool CExtendedColourTable::Full() const {
    // Full only when no freed number is waiting and all 1024 numbers, 0 included, exist.
    return m_free.empty() && m_entries.size() >= EXT_INDEX_LIMIT;
}

std::uint32_t CExtendedColourTable::Add(const ExtendedColour& colour) {
    std::uint32_t number = 0;
    if (!m_free.empty()) {
        number = m_free.back();
        m_free.pop_back();
        // A freed number is used again before the vector grows.
        m_entries[number] = colour;
    } else {
        number = static_cast<std::uint32_t>(m_entries.size());
        m_entries.push_back(colour);
    }
    // If the pair already had a number, the map now points at this new one.
    m_numbers[Key(colour)] = number;
    return number;
}

void CExtendedColourTable::Collect(const std::vector<bool>& used) {
    for (std::uint32_t number = 1; number < m_entries.size(); ++number) {
        // Number 0 is skipped, numbers past the end of used count as unused, and already-freed
        // empty entries are skipped so that no number is pushed onto the free list twice.
        if ((number < used.size() && used[number]) || m_entries[number].Empty()) {
            continue;
        }
        m_numbers.erase(Key(m_entries[number]));
        m_entries[number] = {};
        m_free.push_back(number);
    }
}

std::uint32_t CExtendedColourTable::Nearest(const ExtendedColour& colour) const {
    // Stays 0 (no colours) when only number 0 exists.
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::uint32_t number = 1; number < m_entries.size(); ++number) {
        const long distance = Distance(m_entries[number].text, colour.text) +
                              Distance(m_entries[number].back, colour.back);
        if (distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    return best;
}

const ExtendedColour& CExtendedColourTable::At(std::uint32_t index) const {
    // Any number past the end gives entry 0, the empty pair.
    return index < m_entries.size() ? m_entries[index] : m_entries[0];
}
