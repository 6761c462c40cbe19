// Arbitrary server bytes, in arbitrary chunk sizes, through the session's receive path:
// the compression decoder (on or off), telnet, escape sequences, the buffer and the
// record drain.

#include "connection/ChildView.h"
#include "platform/ByteSink.h"
#include "platform/PollEventLoop.h"
#include "platform/SoundPlayer.h"
#include "platform/UiHost.h"
#include "profile/ZezConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class NullPlatform : public UiHost, public ByteSink, public SoundPlayer {
public:
    void StatusLine(std::string_view) override {}
    void MessageBox(std::string_view, std::string_view) override {}
    long Send(const std::uint8_t*, std::size_t length) override {
        return static_cast<long>(length);
    }
    void PlayFile(std::string_view) override {}
    void Beep(int, int) override {}
    void StopAll() override {}
};

// A bounded amount of held text: an unfinished sequence never keeps more than this.
constexpr std::size_t MAX_PENDING = CMudScreen::MAX_HELD_SUBNEGOTIATION + 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static NullPlatform platform;
    CZezConfig config;
    // The first two bytes choose settings and the chunk size.
    const std::uint8_t flags = data[0];
    config.AppendCR = flags & 1;
    config.Smileys = (flags >> 1) & 1;
    config.AutoWrap = (flags >> 2) & 1;
    config.UrlAware = (flags >> 3) & 1;
    config.ClientDebug = (flags >> 4) & 1;
    config.ScrollLines = (flags >> 5) & 1 ? "11" : "200";
    const std::size_t chunk = 1 + data[1] % 64;
    const bool mccp = (data[1] & 0x80) != 0;
    data += 2;
    size -= 2;

    CPollEventLoop loop(true);
    CChildView view(config, platform, loop);
    view.SetSoundPlayer(&platform);
    // With MCCP, compressed or not, the text goes through the decoder first.
    config.MCCP2 = mccp ? 1 : 0;
    view.AttachConnection(&platform);
    if (flags & 0x80) {
        view.Screen().Layout(40 * view.Screen().ChWidth, 5 * view.Screen().ChHeight);
    }
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        view.HandleReceived(data + at, n);
        if (view.Screen().PendingLength() > MAX_PENDING || view.Screen().HasRecords()) {
            std::abort();
        }
        const CMudScreen& s = view.Screen();
        if (s.m_bufRow < 0 || s.m_bufRow >= s.NumRows || s.m_bufCol < 0 ||
            s.m_bufCol >= s.NumCols || s.m_cursorRow < 0 || s.m_cursorRow >= s.VisRows ||
            s.m_baseRow < 0 || s.m_baseRow + s.VisRows > s.NumRows) {
            std::abort();
        }
    }
    return 0;
}
