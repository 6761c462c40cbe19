// Arbitrary server bytes into a screen with UTF-8 text on, in reads of any size. After
// every read the cursor row's text is valid UTF-8 and the cursor stays inside the buffer;
// at the end every row's text is, and every cell holds at most one character and its
// marks (none of them a surrogate or beyond U+10FFFF); turning UTF-8 text off leaves no
// code cell behind.

#include "profile/ZezConfig.h"
#include "screen/MudScreen.h"
#include "screen/Utf8Decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The first byte: settings.
constexpr std::uint8_t SMILEYS_BIT = 0x01;
constexpr std::uint8_t AUTO_WRAP_BIT = 0x02;
constexpr std::uint8_t APPEND_CR_BIT = 0x04;
constexpr std::uint8_t SHORT_SCROLL_BIT = 0x08;
constexpr std::uint8_t SMALL_PAGE_BIT = 0x10;
constexpr std::uint8_t LOCAL_TEXT_BIT = 0x20;
constexpr std::uint8_t TURN_OFF_BIT = 0x40;
// The second byte: how short the reads are (0: one read).
constexpr std::uint8_t CHUNK_BITS = 0x3f;

constexpr const char* SCROLL_LINES = "200";
constexpr const char* SHORT_SCROLL_LINES = "11";
constexpr int SMALL_PAGE_COLUMNS = 9;
constexpr int SMALL_PAGE_ROWS = 3;
constexpr int PAGE_COLUMNS = 80;
constexpr int PAGE_ROWS = 24;
constexpr char32_t FIRST_SURROGATE = 0xD800;
constexpr char32_t LAST_SURROGATE = 0xDFFF;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;
constexpr const char* LOCAL_TEXT = "\xc3\xa9\xe2";

bool IsValidUtf8(const std::string& text) {
    CUtf8Decoder decoder;
    std::string again;
    char32_t codes[CUtf8Decoder::MAX_OUT];
    for (const char c : text) {
        const int n = decoder.Feed(static_cast<std::uint8_t>(c), codes);
        for (int k = 0; k < n; ++k) {
            AppendUtf8(again, codes[k]);
        }
    }
    return !decoder.Holding() && again == text;
}

bool CursorIsSound(const CMudScreen& s) {
    return s.m_bufRow >= 0 && s.m_bufRow < s.NumRows && s.m_bufCol >= 0 && s.m_bufCol < s.NumCols &&
           s.m_cursorRow >= 0 && s.m_cursorRow < s.VisRows &&
           IsValidUtf8(s.RowLineText(s.m_bufRow));
}

// The rows up to the cursor row (what a stream of text fills), which keeps runs fast.
bool CellsAreSound(const CMudScreen& s) {
    for (int row = 0; row <= s.m_bufRow; ++row) {
        if (!IsValidUtf8(s.RowLineText(row))) {
            return false;
        }
        for (int col = 0; col < s.NumCols; ++col) {
            if (s.RowText(row)[col] != CMudScreen::CODE_CELL) {
                continue;
            }
            const std::u32string chars = s.CellChars(row, col);
            if (chars.size() > 1 + CMudScreen::MAX_MARKS) {
                return false;
            }
            for (const char32_t code : chars) {
                if (code > LAST_CODE_POINT || (code >= FIRST_SURROGATE && code <= LAST_SURROGATE)) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::size_t chunk = data[1] & CHUNK_BITS;
    data += 2;
    size -= 2;

    CZezConfig config;
    config.modern.Utf8 = 1;
    config.Smileys = (flags & SMILEYS_BIT) ? 1 : 0;
    config.AutoWrap = (flags & AUTO_WRAP_BIT) ? 1 : 0;
    config.AppendCR = (flags & APPEND_CR_BIT) ? 1 : 0;
    config.ScrollLines = (flags & SHORT_SCROLL_BIT) ? SHORT_SCROLL_LINES : SCROLL_LINES;
    CMudScreen screen(config);
    screen.ApplyScrollLines();
    const bool small = flags & SMALL_PAGE_BIT;
    screen.Layout((small ? SMALL_PAGE_COLUMNS : PAGE_COLUMNS) * screen.ChWidth,
                  (small ? SMALL_PAGE_ROWS : PAGE_ROWS) * screen.ChHeight);

    const std::size_t step = chunk == 0 ? size : chunk;
    for (std::size_t at = 0; at < size; at += step) {
        screen.AddText(data + at, std::min(step, size - at));
        while (screen.PopRecord()) {
        }
        if (flags & LOCAL_TEXT_BIT) {
            screen.AddLocalText(LOCAL_TEXT);
        }
        if (!CursorIsSound(screen)) {
            std::abort();
        }
    }
    if (!CellsAreSound(screen)) {
        std::abort();
    }
    if (flags & TURN_OFF_BIT) {
        config.modern.Utf8 = 0;
        screen.AddText(data, size);
        if (screen.HasCodeCells()) {
            std::abort();
        }
    }
    return 0;
}
