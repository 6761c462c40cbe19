// Arbitrary server bytes through the session's whole receive path, as the socket hands
// them over: reads through the MCCP decoder (when allowed), the telnet and terminal
// interpretation, the screen and the completed lines. After every read the screen's
// held text stays bounded, every completed line has been handed on, and the cursor and
// page stay inside the buffer.

#include "NullPlatform.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The first byte: settings.
constexpr std::uint8_t APPEND_CR_BIT = 0x01;
constexpr std::uint8_t SMILEYS_BIT = 0x02;
constexpr std::uint8_t AUTO_WRAP_BIT = 0x04;
constexpr std::uint8_t URL_AWARE_BIT = 0x08;
constexpr std::uint8_t DEBUG_BIT = 0x10;
constexpr std::uint8_t SHORT_SCROLL_BIT = 0x20;
constexpr std::uint8_t SMALL_PAGE_BIT = 0x40;
constexpr std::uint8_t MCCP_BIT = 0x80;
// The second byte: how short the reads are (0: full reads).
constexpr std::uint8_t CHUNK_BITS = 0x3f;

constexpr std::size_t READ_SIZE = 2047;
constexpr const char* SHORT_SCROLL_LINES = "11";
constexpr int SMALL_PAGE_COLUMNS = 40;
constexpr int SMALL_PAGE_ROWS = 5;
// A bounded amount of held text: an unfinished sequence never keeps more than this.
constexpr std::size_t MAX_PENDING = CMudScreen::MAX_HELD_SUBNEGOTIATION + 2048;

bool ScreenIsSound(const CMudScreen& s) {
    return s.PendingLength() <= MAX_PENDING && !s.HasRecords() && s.m_bufRow >= 0 &&
           s.m_bufRow < s.NumRows && s.m_bufCol >= 0 && s.m_bufCol < s.NumCols &&
           s.m_cursorRow >= 0 && s.m_cursorRow < s.VisRows && s.m_baseRow >= 0 &&
           s.m_baseRow + s.VisRows <= s.NumRows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::uint8_t reads = data[1];
    const bool mccp = flags & MCCP_BIT;
    const std::size_t shortRead = reads & CHUNK_BITS;
    const std::size_t chunk = shortRead == 0 ? READ_SIZE : shortRead;
    data += 2;
    size -= 2;

    static NullPlatform platform;
    CZezConfig config;
    config.AppendCR = (flags & APPEND_CR_BIT) ? 1 : 0;
    config.Smileys = (flags & SMILEYS_BIT) ? 1 : 0;
    config.AutoWrap = (flags & AUTO_WRAP_BIT) ? 1 : 0;
    config.UrlAware = (flags & URL_AWARE_BIT) ? 1 : 0;
    config.ClientDebug = (flags & DEBUG_BIT) ? 1 : 0;
    config.ScrollLines = (flags & SHORT_SCROLL_BIT) ? SHORT_SCROLL_LINES : FUZZ_SCROLL_LINES;
    config.MCCP2 = mccp ? 1 : 0;
    CPollEventLoop loop(true);
    CChildView view(config, platform, loop);
    view.SetSoundPlayer(&platform);
    view.ApplySettings();
    view.AttachConnection(&platform);
    if (flags & SMALL_PAGE_BIT) {
        view.Screen().Layout(SMALL_PAGE_COLUMNS * view.Screen().ChWidth,
                             SMALL_PAGE_ROWS * view.Screen().ChHeight);
    }
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        const int handled = view.HandleReceived(data + at, n);
        if (!ScreenIsSound(view.Screen())) {
            std::abort();
        }
        // A fault closes the connection, as the socket's reader does.
        if (handled < 0) {
            break;
        }
    }
    view.Disconnect();
    return 0;
}
