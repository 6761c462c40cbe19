#pragma once

#include <cstdint>
#include <string>

// What a screen queues for its owner.
enum ScreenRecordKind : std::uint32_t {
    SR_LINE = 0, // a completed (or, at the end of a chunk, unfinished) screen line
    SR_SEND = 1, // text to send to the server
};

inline constexpr std::uint32_t SR_FLAG_REPEATED = 0x1;

struct ScreenRecord {
    ScreenRecordKind kind = SR_LINE;
    // SR_LINE: the row's text up to its first empty cell; SR_SEND: the reply bytes.
    std::string text;
    std::uint32_t flags = 0;

    bool repeated() const { return (flags & SR_FLAG_REPEATED) != 0; }
};

// Echo codes returned by AddText.
enum EchoCode : unsigned {
    ECHO_NO_CHANGE = 0,
    ECHO_SHOW_INPUT = 1, // the server stopped echoing: local echo back on
    ECHO_HIDE_INPUT = 2, // the server echoes: hide typed text
    ECHO_PAUSED = 3,
};
