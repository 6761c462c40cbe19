#pragma once

#include <string>

struct MccpState;

// The statistics shown by the information command: the counts and the ratio while the
// decoder is compressing, else a line saying that compression is not active.
std::string MccpInfoText(const MccpState* state, bool mccpEnabled);
// The status bar pane: "MCCP" while compressed data is being decoded, blanks otherwise.
std::string MccpPaneText(const MccpState* state);
