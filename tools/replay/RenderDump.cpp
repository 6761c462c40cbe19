/*
 * Formats a screen's resolved cell runs in two ways for the replay tool. RenderRunLines writes one
 * space-separated record per run: page row, column, length, text and background RGB, flag list and
 * the run's characters. RenderTerminalLines paints the rows down to the cursor with 24-bit ANSI
 * escapes, for viewing in a terminal. Both take their runs from ResolvePageRuns. When the screen
 * has code cells, both read the characters back from the screen as UTF-8 through CellsUtf8 rather
 * than using the run's own text.
 */
#include "RenderDump.h"

#include "ScenarioText.h"

#include "screen/MudScreen.h"

#include <algorithm>
#include <cstdio>

namespace {

struct RunFlagName {
    unsigned flag;
    std::string_view name;
};

// This order sets the order in which names appear in the flags field, after any url.
constexpr RunFlagName RUN_FLAG_NAMES[] = {
    {RUN_SELECTED, "sel"},
    {RUN_HILITE, "hilite"},
    {RUN_SMILEY, "smiley"},
};

constexpr std::string_view NO_FLAGS = "-";
constexpr std::string_view URL_FLAG = "url";
constexpr std::string_view TERMINAL_RESET = "\x1b[0m";
constexpr char DEL = 127;

std::string RgbText(const Rgb& color) {
    return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b);
}

// A URL-font run with the hilite bit gives "url,hilite". A run with no flags gives "-", so the
// field is never empty and every record keeps the same number of space-separated fields before the
// text.
std::string FlagsText(const CCellRun& run) {
    std::string text;
    const auto add = [&text](std::string_view name) {
        text += text.empty() ? "" : ",";
        text += name;
    };
    if (run.colors.urlFont) {
        add(URL_FLAG);
    }
    for (const RunFlagName& entry : RUN_FLAG_NAMES) {
        if (run.flags & entry.flag) {
            add(entry.name);
        }
    }
    return text.empty() ? std::string(NO_FLAGS) : text;
}

// The 4 or 24 code sets underline on or off explicitly for each run, so one run's underline never
// carries into the next. After it, 38;2 and 48;2 set the truecolour text and background.
std::string TrueColor(const CellColors& colors) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\x1b[%s38;2;%d;%d;%d;48;2;%d;%d;%dm",
                  colors.urlFont ? "4;" : "24;", colors.text.r, colors.text.g, colors.text.b,
                  colors.back.r, colors.back.g, colors.back.b);
    return buffer;
}

// The characters a terminal can show; others are a '?'.
std::string Printable(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(),
        [](char c) {
            // Bytes below space and bytes 127 and above each become '?', so a multi-byte character
            // in a byte-based screen turns into several '?'.
            return static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 127;
        },
        '?');
    return out;
}

// The same on a screen with code cells, whose characters are whole UTF-8 sequences.
std::string PrintableUtf8(const CMudScreen& screen, int pageRow, const CCellRun& run) {
    // The run's page coordinates are shifted by m_baseCol and m_baseRow to address the screen's
    // cells.
    const int first = run.col + screen.m_baseCol;
    std::string out = screen.CellsUtf8(pageRow + screen.m_baseRow, first, first + run.length);
    std::replace_if(
        out.begin(), out.end(),
        [](char c) { return static_cast<unsigned char>(c) < ' ' || c == DEL; }, '?');
    return out;
}

// A run's characters: its bytes, or on a screen with code cells their UTF-8.
std::string RunText(const CMudScreen& screen, int pageRow, const CCellRun& run) {
    if (!screen.HasCodeCells()) {
        return QuoteString(run.text);
    }
    const int first = run.col + screen.m_baseCol;
    return QuoteUtf8(screen.CellsUtf8(pageRow + screen.m_baseRow, first, first + run.length));
}

} // namespace

std::vector<std::string> RenderRunLines(const CMudScreen& screen, const CRunOptions& options) {
    std::vector<std::string> lines;
    for (const CRowRuns& row : ResolvePageRuns(screen, options)) {
        for (const CCellRun& run : row.runs) {
            lines.push_back(std::to_string(row.pageRow) + " " + std::to_string(run.col) + " " +
                            std::to_string(run.length) + " " + RgbText(run.colors.text) + " " +
                            RgbText(run.colors.back) + " " + FlagsText(run) + " " +
                            RunText(screen, row.pageRow, run));
        }
    }
    return lines;
}

std::vector<std::string> RenderTerminalLines(const CMudScreen& screen, const CRunOptions& options) {
    // The smaller of the cursor row's offset from m_baseRow and the last visible row. For example,
    // m_bufRow 30, m_baseRow 20 and VisRows 25 give lastRow 10, so 11 lines. When m_bufRow is
    // below m_baseRow, the result is negative and the max below makes zero lines.
    const int lastRow = std::min(screen.m_bufRow - screen.m_baseRow, screen.VisRows - 1);
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(lastRow + 1, 0)));
    // The window's own colours: normal text on the background colour, without the URL font.
    const CellColors window{(*options.colors)[CLR_NORMAL], (*options.colors)[CLR_BACKGROUND],
                            false};
    CPageArea area;
    area.lastRow = lastRow;
    for (const CRowRuns& row : ResolvePageRuns(screen, options, area)) {
        // Each resolved row writes into the line for its page row. A row with no runs keeps an
        // empty line, apart from the reset added at the end.
        std::string& line = lines[static_cast<std::size_t>(row.pageRow)];
        int col = 0;
        for (const CCellRun& run : row.runs) {
            // A gap between the previous run's end and this run's column is filled with spaces in
            // window colours. Cells after the last run of a row are not painted at all.
            if (run.col > col) {
                // Empty cells show the window.
                line +=
                    TrueColor(window) + std::string(static_cast<std::size_t>(run.col - col), ' ');
            }
            line += TrueColor(run.colors) + (screen.HasCodeCells()
                                                 ? PrintableUtf8(screen, row.pageRow, run)
                                                 : Printable(run.text));
            // col tracks the end of the previous run, so a run at column 5 after one covering
            // columns 0 to 2 gets a two-space gap.
            col = run.col + run.length;
        }
    }
    // Every line, empty ones included, ends with a reset, so colours do not bleed into whatever
    // the terminal prints next.
    for (std::string& line : lines) {
        line += TERMINAL_RESET;
    }
    return lines;
}
