#pragma once

#include <cstddef>
#include <cstdint>

// The writing end of the game connection: one call is one write to the socket.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Returns the number of bytes taken, 0 when the peer is gone, or -1 on an error.
    virtual long Send(const std::uint8_t* bytes, std::size_t length) = 0;
};
