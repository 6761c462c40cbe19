#pragma once

#include "screen/RenderRuns.h"

#include <string>
#include <vector>

class CMudScreen;

// The lines of `dump render`: every run of the page as a full repaint of the window
// resolves it, one `ROW COL LEN FG BG FLAGS STRING` line each.
std::vector<std::string> RenderRunLines(const CMudScreen& screen, const CRunOptions& options);

// The lines of `dump render ansi`: the page rows down to the cursor's row drawn with
// 24-bit terminal colours from the same runs, for a person at a terminal.
std::vector<std::string> RenderTerminalLines(const CMudScreen& screen, const CRunOptions& options);
