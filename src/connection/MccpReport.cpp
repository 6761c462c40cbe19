/*
 * Turns the decoder's state into the text shown by the information command and the status pane. It
 * reads that state only through MccpCompressing and MccpStats.
 */
#include "connection/MccpReport.h"

#include "connection/Mccp.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr double PERCENT = 100.0;
constexpr std::size_t INFO_TEXT_SIZE = 256;

} // namespace

std::string MccpInfoText(const MccpState* state, bool mccpEnabled) {
    if (!mccpEnabled || !MccpCompressing(state)) {
        return "MCCP Compression not active.";
    }
    const MccpCounts counts = MccpStats(state);
    // Right after the start sequence nothing has been read yet: no ratio to speak of.
    const double ratio = counts.compressedBytes == 0
                             ? 0.0
                             : static_cast<double>(counts.uncompressedBytes) /
                                   static_cast<double>(counts.compressedBytes) * PERCENT;
    char text[INFO_TEXT_SIZE];
    // Output longer than the 256-byte buffer is cut off by snprintf.
    std::snprintf(text, sizeof text,
                  "\r\nMCCP Compression Stats:\r\nCompressed bytes read: %" PRIu64
                  "\r\nUncompressed into: %" PRIu64 "\r\nSavings of %f%%",
                  counts.compressedBytes, counts.uncompressedBytes, ratio);
    return text;
}

std::string MccpPaneText(const MccpState* state) {
    // Both strings are four characters, so the pane keeps the same width either way.
    return MccpCompressing(state) ? "MCCP" : "    ";
}
