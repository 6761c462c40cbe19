#pragma once

#include <cstdint>

// Signed 32-bit addition that wraps on overflow, as the counters of the session always
// did, without undefined behaviour.
inline int WrapAdd(int value, int delta) {
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(delta));
}
