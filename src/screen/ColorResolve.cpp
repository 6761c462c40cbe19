/*
 * Turns a cell's attribute word into drawing colours. The background bits pick a built-in colour
 * or the table's background, and the foreground bits pick built-in channels or table entries,
 * depending on useTableColors. Reverse video swaps the pair last. Extended colours are laid over
 * the result of the bits alone.
 */
#include "screen/ColorResolve.h"

#include "screen/Attributes.h"

#include <utility>

namespace {

// Built-in colours, used when the colour table is off.
constexpr std::uint8_t BUILTIN_CHANNEL = 210;
// Added to every lit channel of bold text when the table is off: bold red is 210 + 45 = 255.
constexpr std::uint8_t BOLD_STEP = 45;
constexpr Rgb BUILTIN_GREY{155, 155, 155};

Rgb BackgroundOf(std::uint32_t attr, const CColorTable& colors) {
    // Only one background bit, or a pair of them, gives a built-in colour; no bit or all three
    // falls to the table's background entry.
    switch (attr & ATTR_BG_MASK) {
    case ATTR_BG_RED:
        return {BUILTIN_CHANNEL, 0, 0};
    case ATTR_BG_GREEN:
        return {0, BUILTIN_CHANNEL, 0};
    case ATTR_BG_BLUE:
        return {0, 0, BUILTIN_CHANNEL};
    case ATTR_BG_RED | ATTR_BG_GREEN:
        return {BUILTIN_CHANNEL, BUILTIN_CHANNEL, 0};
    case ATTR_BG_GREEN | ATTR_BG_BLUE:
        return {0, BUILTIN_CHANNEL, BUILTIN_CHANNEL};
    case ATTR_BG_RED | ATTR_BG_BLUE:
        return {BUILTIN_CHANNEL, 0, BUILTIN_CHANNEL};
    default:
        return colors[CLR_BACKGROUND];
    }
}

// The table entry for the foreground bits, or -1 when none is set.
int TableIndexOf(std::uint32_t attr) {
    // Bold text uses the returned entry plus CLR_BOLD_OFFSET; only an exact combination of bits
    // maps, so no foreground bit gives -1.
    switch (attr & ATTR_FG_MASK) {
    case ATTR_FG_MASK:
        return CLR_WHITE;
    case ATTR_FG_GREEN | ATTR_FG_BLUE:
        return CLR_CYAN;
    case ATTR_FG_RED | ATTR_FG_GREEN:
        return CLR_YELLOW;
    case ATTR_FG_RED | ATTR_FG_BLUE:
        return CLR_MAGENTA;
    case ATTR_FG_RED:
        return CLR_RED;
    case ATTR_FG_GREEN:
        return CLR_GREEN;
    case ATTR_FG_BLUE:
        return CLR_BLUE;
    default:
        return -1;
    }
}

} // namespace

CellColors ResolveColors(std::uint32_t attr, bool useTableColors, const CColorTable& colors,
                         const CellColors& previous, const ExtendedColour* extended) {
    // A URL cell keeps its URL text and font from the bits-only result and takes only the extended
    // background.
    if (extended != nullptr && !extended->Empty()) {
        if (attr & ATTR_URL) {
            CellColors out = ResolveColors(attr, useTableColors, colors, previous);
            out.back = extended->back.value_or(out.back);
            return out;
        }
        // Reverse is removed before the call so that the swap happens once, after the overlay:
        // extended red text with reverse gives a red background.
        CellColors out = ResolveColors(attr & ~ATTR_REVERSE, useTableColors, colors, previous);
        out.text = extended->text.value_or(out.text);
        out.back = extended->back.value_or(out.back);
        if (attr & ATTR_REVERSE) {
            std::swap(out.text, out.back);
        }
        return out;
    }
    // Starting from previous lets a URL cell, or a table-coloured cell with no colour bit, keep
    // colours of the cell drawn before.
    CellColors out = previous;
    if (attr & ATTR_URL) {
        out.urlFont = true;
        out.text = URL_TEXT;
        return out;
    }
    out.urlFont = false;
    out.back = BackgroundOf(attr, colors);
    const bool bold = (attr & ATTR_BOLD) != 0;

    if (!useTableColors) {
        const std::uint8_t step = bold ? BOLD_STEP : 0;
        if (attr & ATTR_GREY) {
            out.text = BUILTIN_GREY;
        } else if (attr & ATTR_NORMAL) {
            // Channels wrap like bytes; reverse video does not apply to Normal text here.
            const Rgb& normal = colors[CLR_NORMAL];
            // A normal channel of 230 in bold gives 275, stored as 19.
            out.text = {static_cast<std::uint8_t>(normal.r + step),
                        static_cast<std::uint8_t>(normal.g + step),
                        static_cast<std::uint8_t>(normal.b + step)};
            return out;
        } else {
            const std::uint8_t on = static_cast<std::uint8_t>(BUILTIN_CHANNEL + step);
            // Each foreground bit lights its channel at 210, or at 255 when bold; a word with no
            // bit gives black here, not the previous text.
            out.text = {(attr & ATTR_FG_RED) ? on : std::uint8_t{0},
                        (attr & ATTR_FG_GREEN) ? on : std::uint8_t{0},
                        (attr & ATTR_FG_BLUE) ? on : std::uint8_t{0}};
        }
    } else if (attr & ATTR_GREY) {
        // With the table on, grey wins over the colour bits, and those win over Normal; a word
        // with none of them keeps the previous text colour.
        out.text = colors[CLR_GREY];
    } else if (const int index = TableIndexOf(attr); index >= 0) {
        out.text = colors[bold ? index + CLR_BOLD_OFFSET : index];
    } else if (attr & ATTR_NORMAL) {
        out.text = colors[bold ? CLR_BOLD_NORMAL : CLR_NORMAL];
    }

    if (attr & ATTR_REVERSE) {
        std::swap(out.text, out.back);
    }
    return out;
}
