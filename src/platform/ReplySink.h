#pragma once

#include <string_view>

// Where a screen's answers to the server go: the session's one raw send operation.
// Immediate replies are handed over at once; queued ones when the owner drains the screen.
class ReplySink {
public:
    virtual ~ReplySink() = default;

    // Sends text (appending a line feed unless raw); returns the bytes sent or -1.
    virtual int SendLine(std::string_view text, bool echo, bool raw) = 0;
};
