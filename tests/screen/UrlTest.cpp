/*
 * Tests that the screen sets ATTR_URL on the cells of web and mail addresses once a line is
 * completed, that UrlAware 0 turns this off, that an address cut by the end of a row stops before
 * the last column, and that UrlAt returns the address under a cell. A final test checks that a
 * hilite lookup match sets ATTR_HILITE on the first cell of its row only.
 */
#include "ScreenFixture.h"

#include "screen/UrlMarker.h"

namespace {

// The columns of row 0 that carry ATTR_URL, as a string of '^' and '.'.
std::string UrlMap(const ScreenHarness& h) {
    // The map's own length is the column index, so the map gets one character for each cell of row
    // 0.
    std::string map;
    for (char c : h.Row(0)) {
        (void)c;
        map += (h.Attr(0, static_cast<int>(map.size())) & ATTR_URL) ? '^' : '.';
    }
    return map;
}

// "http:/" is not marked and neither is "9:15". A port such as ":80/" stays inside the address,
// while a colon before "mailto" is left out, and a tab ends an address.
TEST(Urls, AddressesAreMarkedWhenTheLineIsCompleted) {
    struct {
        const char* text;
        const char* map;
    } cases[] = {
        {"see http://a.org/x now", "....^^^^^^^^^^^^^^...."},
        {"ftp://f\tmailto:me@x", "^^^^^^^.^^^^^^^^^^^"},
        {"nothing here", "............"},
        {"http:/ not", ".........."},
        {"at 9:15 http://x:80/ :mailto:y", "........^^^^^^^^^^^^..^^^^^^^^"},
    };
    for (const auto& c : cases) {
        ScreenHarness h;
        h.Feed(std::string(c.text) + "\r\n");
        EXPECT_EQ(UrlMap(h), c.map) << c.text;
    }
    ScreenHarness off;
    off.config.UrlAware = 0;
    off.Feed("see http://a.org/x\r\n");
    EXPECT_EQ(UrlMap(off), "..................");
}

TEST(Urls, AnAddressToTheLastColumnStopsBeforeIt) {
    ScreenHarness h;
    h.config.AutoWrap = 0;
    // With AutoWrap off, 207 characters land on one row; marking reaches column 130 and stops
    // before column 131.
    h.Feed("http://" + std::string(200, 'a'));
    EXPECT_TRUE(h.Attr(0, 130) & ATTR_URL);
    EXPECT_FALSE(h.Attr(0, 131) & ATTR_URL);
}

TEST(Urls, TheAddressUnderACell) {
    ScreenHarness h;
    h.Feed("go http://x.y/z now\r\n");
    // Column 8 lies inside the address, which starts at column 3, so the whole address comes back;
    // column 1 gives an empty string.
    EXPECT_EQ(UrlAt(h.Row(0), h.screen->RowAttr(0), 8), "http://x.y/z");
    EXPECT_EQ(UrlAt(h.Row(0), h.screen->RowAttr(0), 1), "");
}

TEST(Hilites, MatchingRowsGetTheHiliteBitOnTheirFirstCell) {
    ScreenHarness h;
    // The lookup receives the row's text; any non-empty result counts as a match.
    h.screen->SetHiliteLookup([](std::string_view text) -> std::optional<HiliteColors> {
        if (text.starts_with("bold")) {
            return HiliteColors{};
        }
        return std::nullopt;
    });
    h.Feed("bold move\r\nquiet\r\n");
    EXPECT_TRUE(h.Attr(0, 0) & ATTR_HILITE);
    EXPECT_FALSE(h.Attr(0, 1) & ATTR_HILITE);
    EXPECT_FALSE(h.Attr(1, 0) & ATTR_HILITE);
}

} // namespace
