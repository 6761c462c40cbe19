/*
 * Checks the report text built from a decoder's byte counters. Compressing() starts a decoder and
 * then overwrites its counters, so each test controls the exact figures that MccpInfoText and
 * MccpPaneText print.
 */
#include "connection/Mccp.h"
#include "connection/MccpReport.h"

#include <gtest/gtest.h>

namespace {

// Feeds the first five bytes of START_V1 through MccpReceive, which the tests below treat as
// enough to switch a new decoder into compressing. The counters are set after the receive, so the
// figures are exactly the given ones.
std::unique_ptr<MccpState> Compressing(std::uint64_t compressed, std::uint64_t uncompressed) {
    auto state = MccpNew();
    const std::uint8_t start[] = {START_V1[0], START_V1[1], START_V1[2], START_V1[3], START_V1[4]};
    MccpReceive(state.get(), start, sizeof start);
    state->compressedBytes = compressed;
    state->uncompressedBytes = uncompressed;
    return state;
}

TEST(MccpInfo, StatisticsTextWhileCompressing) {
    const auto state = Compressing(1000, 5000);
    // 5000 bytes inflated from 1000 read prints as 500.000000%, the uncompressed count as a
    // percentage of the compressed count.
    EXPECT_EQ(MccpInfoText(state.get(), true),
              "\r\nMCCP Compression Stats:\r\nCompressed bytes read: 1000\r\n"
              "Uncompressed into: 5000\r\nSavings of 500.000000%");
    EXPECT_EQ(MccpPaneText(state.get()), "MCCP");
}

TEST(MccpInfo, NoRatioBeforeAnyCompressedByte) {
    const auto state = Compressing(0, 0);
    // With no compressed byte counted, the savings line prints 0 rather than dividing by zero.
    EXPECT_NE(MccpInfoText(state.get(), true).find("Savings of 0.000000%"), std::string::npos);
}

TEST(MccpInfo, NotActiveWithoutACompressingDecoder) {
    const auto compressing = Compressing(10, 20);
    const auto plain = MccpNew();
    // Passing false gives the not-active text even while compressing. A plain decoder and a null
    // state give it too, and the pane then shows four spaces instead of "MCCP".
    EXPECT_EQ(MccpInfoText(compressing.get(), false), "MCCP Compression not active.");
    EXPECT_EQ(MccpInfoText(plain.get(), true), "MCCP Compression not active.");
    EXPECT_EQ(MccpInfoText(nullptr, true), "MCCP Compression not active.");
    EXPECT_EQ(MccpPaneText(plain.get()), "    ");
    EXPECT_EQ(MccpPaneText(nullptr), "    ");
}

} // namespace
