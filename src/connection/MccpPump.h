#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

struct MccpState;
class UiHost;

// Text handed on from the decoder never exceeds this in one piece (one read's worth).
inline constexpr std::size_t MCCP_PIECE_SIZE = 2047;
inline constexpr const char* MCCP_ERROR_TEXT = "MCCP ERROR!";

// One received chunk through the decoder in the order the session needs: the answers are
// sent raw first, then the decoded text is handed on in pieces of at most MCCP_PIECE_SIZE
// bytes until none is left. Returns false when the decoder is dead and the connection must
// be closed; "MCCP ERROR!" has then been written to the debug log.
bool MccpPump(MccpState& state, const std::uint8_t* bytes, std::size_t length, UiHost& ui,
              const std::function<void(std::span<const std::uint8_t>)>& sendRaw,
              const std::function<void(std::span<const std::uint8_t>)>& handOn);
