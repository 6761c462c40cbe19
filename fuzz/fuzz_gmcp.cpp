// Arbitrary server bytes through the session's receive path with GMCP taken up: the
// telnet framing of its messages, their JSON and the variables the mapping sets. After
// every read the screen's held text stays bounded and no variable is set that the
// mapping does not name.

#include "NullPlatform.h"

#include "connection/ChildView.h"
#include "platform/PollEventLoop.h"
#include "profile/ZezConfig.h"
#include "screen/TelnetCodes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The first byte: how short the reads are (0: full reads).
constexpr std::uint8_t CHUNK_BITS = 0x3f;
constexpr std::uint8_t DEBUG_BIT = 0x40;
constexpr std::size_t READ_SIZE = 2047;
constexpr const char* MAP = "Char.Vitals.hp=hp;Char.Vitals.maxhp=maxhp;Char.Name.name=who;"
                            "Room.Info.exits.n=north;Room.Info.list.0=first";
constexpr std::size_t MAPPED_NAMES = 5;
constexpr std::size_t MAX_PENDING = CMudScreen::MAX_HELD_GMCP + READ_SIZE;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t shortRead = data[0] & CHUNK_BITS;
    const std::size_t chunk = shortRead == 0 ? READ_SIZE : shortRead;
    const bool debug = (data[0] & DEBUG_BIT) != 0;
    ++data;
    --size;

    static NullPlatform platform;
    CZezConfig config;
    config.ScrollLines = FUZZ_SCROLL_LINES;
    config.ClientDebug = debug ? 1 : 0;
    config.modern.Gmcp = 1;
    config.modern.GmcpMap = MAP;
    CPollEventLoop loop(true);
    CChildView view(config, platform, loop);
    view.SetSoundPlayer(&platform);
    view.ApplySettings();
    view.AttachConnection(&platform);
    const std::string offer = TelnetCommand(WILL, TELOPT_GMCP);
    view.HandleReceived(reinterpret_cast<const std::uint8_t*>(offer.data()), offer.size());
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        const int handled = view.HandleReceived(data + at, n);
        if (view.Screen().PendingLength() > MAX_PENDING || config.vars.size() > MAPPED_NAMES) {
            std::abort();
        }
        if (handled < 0) {
            break;
        }
    }
    view.Disconnect();
    return 0;
}
