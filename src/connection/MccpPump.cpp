#include "connection/MccpPump.h"

#include "connection/Mccp.h"
#include "platform/UiHost.h"

#include <algorithm>
#include <array>

namespace {

void SendResponses(MccpState& state,
                   const std::function<void(std::span<const std::uint8_t>)>& sendRaw) {
    for (std::span<const std::uint8_t> answer = MccpResponse(&state); !answer.empty();
         answer = MccpResponse(&state)) {
        sendRaw(answer);
    }
}

// A dead decoder still holds the text it decoded before the fault: that text is good and
// is shown before the connection closes.
bool Fail(MccpState& state, UiHost& ui,
          const std::function<void(std::span<const std::uint8_t>)>& handOn) {
    for (std::size_t at = 0; at < state.outLen; at += MCCP_PIECE_SIZE) {
        handOn(std::span<const std::uint8_t>(state.outBuf.data() + at,
                                             std::min(MCCP_PIECE_SIZE, state.outLen - at)));
    }
    state.outLen = 0;
    ui.StatusLine(MCCP_ERROR_TEXT);
    return false;
}

} // namespace

bool MccpPump(MccpState& state, const std::uint8_t* bytes, std::size_t length, UiHost& ui,
              const std::function<void(std::span<const std::uint8_t>)>& sendRaw,
              const std::function<void(std::span<const std::uint8_t>)>& handOn) {
    MccpReceive(&state, bytes, length);
    if (MccpError(&state)) {
        return Fail(state, ui, handOn);
    }
    SendResponses(state, sendRaw);
    std::array<std::uint8_t, MCCP_PIECE_SIZE> piece;
    while (MccpPending(&state) > 0) {
        const std::size_t count = MccpGet(&state, piece.data(), piece.size());
        handOn(std::span<const std::uint8_t>(piece.data(), count));
    }
    // Inflating resumes while the output is taken: corrupt data further on, or an offer in
    // the plain text behind the end of a compressed stream, shows up only now.
    if (MccpError(&state)) {
        return Fail(state, ui, handOn);
    }
    SendResponses(state, sendRaw);
    return true;
}
