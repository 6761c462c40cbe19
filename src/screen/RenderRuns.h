#pragma once

#include "screen/ColorResolve.h"

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

class CMudScreen;
class CZezConfig;

// What stays the same while one frame is painted.
struct CRunOptions {
    const CColorTable* colors = nullptr;
    bool tableColors = false; // ColorCheck
    bool perCell = false;     // Explicit: smiley pictures and hilite colours
    bool smileys = false;
};

// The options the settings ask for.
CRunOptions RunOptionsFor(const CZezConfig& config);

// What else a run is, besides its colours (the URL font is CellColors::urlFont).
inline constexpr unsigned RUN_SELECTED = 0x1;
// Painted in the colours of the hilite that matches its row.
inline constexpr unsigned RUN_HILITE = 0x2;
// One cell drawn as a smiley picture on the window background instead of its character;
// the cells after it move right.
inline constexpr unsigned RUN_SMILEY = 0x4;

// Cells next to each other on one row that are drawn alike.
struct CCellRun {
    int col = 0; // page column
    int length = 0;
    CellColors colors;
    unsigned flags = 0;
    std::uint32_t attr = 0; // the attribute word of its cells
    std::string_view text;  // its characters, valid while the buffer is unchanged
};

struct CRowRuns {
    int pageRow = 0;
    std::vector<CCellRun> runs;
};

// Page rows and columns to paint, both ends included; clipped to the page.
struct CPageArea {
    int firstRow = 0;
    int lastRow = INT_MAX;
    int firstCol = 0;
    int lastCol = INT_MAX;
};

// The runs of the non-empty cells of the page that meet area, row by row, top to bottom;
// rows without a run are left out. Runs are resolved in painting order because a URL cell
// and a cell without a colour bit keep colours of the run before them, across rows too.
// The fast mode starts at the area's first column; the per-cell mode takes whole rows,
// since a picture shifts everything after it.
std::vector<CRowRuns> ResolvePageRuns(const CMudScreen& screen, const CRunOptions& options,
                                      const CPageArea& area = {});
