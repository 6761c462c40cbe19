/*
 * Checks that WithVisibleControls turns eight-bit controls into '?' and keeps other bytes, read
 * singly or, with utf8 set, as UTF-8 sequences; a lone lead byte at the end stays.
 */
#include "common/VisibleText.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleText, EightBitControlsGetAStandInAndUtf8CharactersStay) {
    struct Case {
        std::string_view text;
        bool utf8;
        std::string_view shown;
    };
    const Case cases[] = {
        {"a\x9b"
         "1m\xe9",
         false, "a?1m\xe9"},
        // The same bytes as UTF-8: continuation bytes 80 .. 9F are parts of characters.
        {"\xd0\x9f\xe2\x94\x80", true, "\xd0\x9f\xe2\x94\x80"},
        {"a\xc2\x9b"
         "1m\xc2\xa0",
         true, "a?1m\xc2\xa0"},
        {"\xc2", true, "\xc2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithVisibleControls(c.text, c.utf8), c.shown) << c.text;
    }
}

} // namespace
