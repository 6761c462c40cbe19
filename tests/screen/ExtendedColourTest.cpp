#include "ScreenFixture.h"

#include "screen/ColorResolve.h"
#include "screen/RenderRuns.h"

#include <cstdlib>
#include <optional>

namespace {

using Colour = std::optional<Rgb>;

struct ExtendedCase {
    const char* sequence;
    std::uint32_t attr; // m_curAttr afterwards without its colour number
    Colour text;
    Colour back;
};

ExtendedColour ColourOf(const ScreenHarness& h, std::uint32_t attr) {
    return h.screen->ExtendedColourOf(attr);
}

TEST(ExtendedColours, SgrFormsSetPaletteAndRgbColours) {
    const Rgb red{255, 0, 0};
    const ExtendedCase cases[] = {
        {"\x1b[38;5;196m", ATTR_NORMAL, red, {}},
        {"\x1b[48;5;21m", ATTR_NORMAL, {}, Rgb{0, 0, 255}},
        {"\x1b[38;5;3m", ATTR_NORMAL, Rgb{205, 205, 0}, {}},
        {"\x1b[38;5;12m", ATTR_NORMAL, Rgb{92, 92, 255}, {}},
        {"\x1b[38;5;16m", ATTR_NORMAL, Rgb{0, 0, 0}, {}},
        {"\x1b[38;5;110m", ATTR_NORMAL, Rgb{135, 175, 215}, {}},
        {"\x1b[38;5;244m", ATTR_NORMAL, Rgb{128, 128, 128}, {}},
        {"\x1b[38;5;255m", ATTR_NORMAL, Rgb{238, 238, 238}, {}},
        {"\x1b[38;2;1;2;3;48;2;250;251;252m", ATTR_NORMAL, Rgb{1, 2, 3}, Rgb{250, 251, 252}},
        {"\x1b[38:5:196m", ATTR_NORMAL, red, {}},
        {"\x1b[38:2::1:2:3m", ATTR_NORMAL, Rgb{1, 2, 3}, {}},
        {"\x1b[38:2:1:2:3m", ATTR_NORMAL, Rgb{1, 2, 3}, {}},
        {"\x1b[48:2:0:1:2:3m", ATTR_NORMAL, {}, Rgb{1, 2, 3}},
        // The colours live beside the attribute bits and leave them alone.
        {"\x1b[1;38;5;196;44m", ATTR_BOLD | ATTR_BG_BLUE, red, {}},
        {"\x1b[31;38;5;196m", ATTR_FG_RED, red, {}},
        {"\x1b[38;5;196m\x1b[39m", ATTR_NORMAL, {}, {}},
        {"\x1b[38;5;196;48;5;21;49m", ATTR_NORMAL, red, {}},
        {"\x1b[38;5;196m\x1b[0m", ATTR_NORMAL, {}, {}},
        {"\x1b[38;5;196;0m", ATTR_GREY, {}, {}},
        // Truncated and out-of-range colours set nothing, yet take their values along.
        {"\x1b[38;5m", ATTR_NORMAL, {}, {}},
        {"\x1b[38m", ATTR_NORMAL, {}, {}},
        {"\x1b[38;2;1;2m", ATTR_NORMAL, {}, {}},
        {"\x1b[38;5;256m", ATTR_NORMAL, {}, {}},
        {"\x1b[38;2;300;0;0;31m", ATTR_FG_RED, {}, {}},
        {"\x1b[38:2:1:2m", ATTR_NORMAL, {}, {}},
        {"\x1b[38;5;196m\x1b[38;5;999m", ATTR_NORMAL, red, {}},
        // An unknown mode goes with its 38; what follows counts again.
        {"\x1b[38;7;31m", ATTR_FG_RED, {}, {}},
        // Sub-parameters of other values are dropped with them.
        {"\x1b[4:3;31m", ATTR_FG_RED, {}, {}},
        {"\x1b[7:1m", ATTR_NORMAL | ATTR_REVERSE, {}, {}},
        // Colours past the sixteenth value of a sequence are not there.
        {"\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;38;2;1;2;3m", ATTR_NORMAL | ATTR_BOLD, {}, {}},
    };
    for (const ExtendedCase& c : cases) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.sequence + 1) + (byteByByte ? " byte by byte" : ""));
            ScreenHarness h;
            h.config.modern.ExtendedColours = 1;
            h.Feed(std::string(c.sequence) + "x", byteByByte);
            EXPECT_EQ(h.Row(0), "x");
            EXPECT_EQ(h.screen->m_curAttr & ~ATTR_EXT_MASK, c.attr);
            EXPECT_EQ(h.Attr(0, 0), h.screen->m_curAttr);
            const ExtendedColour colour = ColourOf(h, h.Attr(0, 0));
            EXPECT_EQ(colour.text, c.text);
            EXPECT_EQ(colour.back, c.back);
        }
    }
}

TEST(ExtendedColours, OffTheValuesMeanWhatTheyAlwaysMeant) {
    const struct {
        const char* sequence;
        std::uint32_t attr;
        const char* shown;
    } cases[] = {
        {"\x1b[38;5;31m", ATTR_FG_RED, "x"},        // 38 ignored, 5 blinks, 31 is red
        {"\x1b[38;2;0;0;0m", ATTR_GREY, "x"},       // a 0 among others is grey
        {"\x1b[48;5;196m", ATTR_NORMAL, "x"},       // nothing known
        {"\x1b[38:5:196m", ATTR_NORMAL, "5:196mx"}, // the colon ends the sequence
        {"\x1b[39;49m\x1b[31m", ATTR_FG_RED, "x"},  // defaults are unknown values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence + 1);
        ScreenHarness h;
        h.Feed(std::string(c.sequence) + "x");
        EXPECT_EQ(h.screen->m_curAttr, c.attr);
        EXPECT_EQ(h.Row(0), c.shown);
    }
}

TEST(ExtendedColours, ColonsOnlyReachColours) {
    ScreenHarness h;
    h.config.modern.ExtendedColours = 1;
    // The sub-parameter is no column: ESC [ 2:9 ; 3 H is ESC [ 2 ; 3 H.
    h.Feed("\x1b[2:9;3Hx");
    EXPECT_EQ(h.screen->m_cursorRow, 2);
    EXPECT_EQ(h.screen->m_cursorCol, 4);
}

TEST(ExtendedColours, PaintedExactlyAndSwappedByReverseVideo) {
    ScreenHarness h;
    h.config.modern.ExtendedColours = 1;
    h.config.ColorCheck = 1;
    h.Feed("\x1b[38;2;10;20;30ma\x1b[48;5;196mb\x1b[7mc\x1b[0;1;38;5;46md\x1b[0m\x1b[31me\r\n");
    const std::vector<CRowRuns> rows = ResolvePageRuns(*h.screen, RunOptionsFor(h.config));
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<CCellRun>& runs = rows[0].runs;
    ASSERT_EQ(runs.size(), 5u);
    const Rgb black = h.config.colors[CLR_BACKGROUND];
    EXPECT_EQ(runs[0].colors.text, (Rgb{10, 20, 30}));
    EXPECT_EQ(runs[0].colors.back, black);
    EXPECT_EQ(runs[1].colors.back, (Rgb{255, 0, 0}));
    EXPECT_EQ(runs[2].colors.text, (Rgb{255, 0, 0}));
    EXPECT_EQ(runs[2].colors.back, (Rgb{10, 20, 30}));
    EXPECT_EQ(runs[3].colors.text, (Rgb{0, 255, 0})); // bold does not brighten it
    EXPECT_EQ(runs[4].colors.text, h.config.colors[CLR_RED]);

    // A URL keeps its own text colour over an extended background.
    ExtendedColour back;
    back.back = Rgb{1, 1, 1};
    const CellColors url = ResolveColors(ATTR_URL, false, h.config.colors, CellColors{}, &back);
    EXPECT_TRUE(url.urlFont);
    EXPECT_EQ(url.text, URL_TEXT);
    EXPECT_EQ(url.back, (Rgb{1, 1, 1}));

    // A still copy of the screen paints the same.
    CMudScreen copy(h.config);
    copy.ApplyScrollLines();
    ASSERT_TRUE(copy.CopyFrom(*h.screen));
    EXPECT_EQ(copy.ExtendedColourOf(copy.RowAttr(0)[0]).text, (Rgb{10, 20, 30}));
}

std::string TrueColourCell(int n) {
    return "\x1b[38;2;" + std::to_string(n % 256) + ";" + std::to_string(n / 256) + ";7mx";
}

TEST(ExtendedColours, NumbersOfScrolledOffColoursAreReused) {
    // 20 rows of 10 cells hold 200 colours at most; 3000 different ones pass through.
    ScreenHarness h(20);
    h.config.modern.ExtendedColours = 1;
    constexpr int CELLS_PER_ROW = 10;
    constexpr int TOTAL = 3000;
    std::string text;
    for (int n = 0; n < TOTAL; ++n) {
        text += TrueColourCell(n);
        if (n % CELLS_PER_ROW == CELLS_PER_ROW - 1) {
            text += "\r\n";
        }
    }
    h.Feed(text);
    const int lastRow = h.screen->m_bufRow - 1;
    for (int col = 0; col < CELLS_PER_ROW; ++col) {
        const int n = TOTAL - CELLS_PER_ROW + col;
        EXPECT_EQ(ColourOf(h, h.Attr(lastRow, col)).text,
                  (Rgb{static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256), 7}));
    }
}

TEST(ExtendedColours, AFullTableGivesTheClosestColourAndKeepsTheCellsItHas) {
    ScreenHarness h(200);
    h.config.modern.ExtendedColours = 1;
    std::string text;
    for (int n = 0; n < static_cast<int>(EXT_INDEX_LIMIT) + 50; ++n) {
        text += TrueColourCell(n);
        if (n % 50 == 49) {
            text += "\r\n";
        }
    }
    h.Feed(text);
    // The first cells keep their colours; the ones past the table's end take a close one.
    EXPECT_EQ(ColourOf(h, h.Attr(0, 0)).text, (Rgb{0, 0, 7}));
    EXPECT_EQ(ColourOf(h, h.Attr(0, 49)).text, (Rgb{49, 0, 7}));
    const std::uint32_t last = h.screen->m_curAttr;
    const Rgb expected{static_cast<std::uint8_t>((EXT_INDEX_LIMIT + 49) % 256),
                       static_cast<std::uint8_t>((EXT_INDEX_LIMIT + 49) / 256), 7};
    const Rgb got = *ColourOf(h, last).text;
    EXPECT_LE(std::abs(got.r - expected.r) + std::abs(got.g - expected.g), 2);
}

} // namespace
