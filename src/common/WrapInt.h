#pragma once

#include <cstdint>

// Signed 32-bit arithmetic that wraps instead of overflowing.
inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// Truncates toward zero; the one quotient that overflows (INT_MIN / -1) wraps to INT_MIN.
inline int WrapDiv(int a, int b) {
    if (b == -1) {
        return WrapSub(0, a);
    }
    return a / b;
}
