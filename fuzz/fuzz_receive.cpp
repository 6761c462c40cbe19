// Arbitrary server bytes through the whole receive path, as the socket hands them over:
// reads of at most 2047 bytes through the MCCP decoder (when allowed), the telnet and
// terminal interpretation, the screen and the completed lines.

#include "NullPlatform.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t READ_SIZE = 2047;
constexpr const char* SCROLL_LINES = "200";
constexpr std::uint8_t MCCP_BIT = 0x80;
constexpr std::uint8_t DEBUG_BIT = 0x40;
constexpr std::uint8_t CHUNK_BITS = 0x3f;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte says whether MCCP is allowed, whether debug lines are on, and how
    // short the reads are (0: full reads).
    const bool mccp = data[0] & MCCP_BIT;
    const bool debug = data[0] & DEBUG_BIT;
    const std::size_t shortRead = data[0] & CHUNK_BITS;
    const std::size_t chunk = shortRead == 0 ? READ_SIZE : shortRead;
    ++data;
    --size;

    static NullPlatform platform;
    CZezConfig config;
    config.MCCP2 = mccp ? 1 : 0;
    config.ClientDebug = debug ? 1 : 0;
    config.ScrollLines = SCROLL_LINES;
    CPollEventLoop loop(true);
    CChildView view(config, platform, loop);
    view.SetSoundPlayer(&platform);
    view.ApplySettings();
    view.AttachConnection(&platform);
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        // A fault closes the connection, as the socket's reader does.
        if (view.HandleReceived(data + at, n) < 0) {
            break;
        }
    }
    view.Disconnect();
    return 0;
}
