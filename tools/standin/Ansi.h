/*
 * SGR escape sequences written ahead of text: RESET clears every attribute, the plain names set
 * one foreground colour, and the BRIGHT_ names pair bold (1) with a colour, which many terminals
 * show as the bright variant.
 */
#pragma once

// Colours the stand-in world is painted with.
namespace ansi {
inline constexpr const char* RESET = "\x1b[0m";
inline constexpr const char* BOLD = "\x1b[1m";
inline constexpr const char* RED = "\x1b[31m";
inline constexpr const char* GREEN = "\x1b[32m";
inline constexpr const char* YELLOW = "\x1b[33m";
inline constexpr const char* BLUE = "\x1b[34m";
inline constexpr const char* MAGENTA = "\x1b[35m";
inline constexpr const char* CYAN = "\x1b[36m";
inline constexpr const char* WHITE = "\x1b[37m";
inline constexpr const char* BRIGHT_YELLOW = "\x1b[1;33m";
inline constexpr const char* BRIGHT_CYAN = "\x1b[1;36m";
inline constexpr const char* BRIGHT_GREEN = "\x1b[1;32m";
inline constexpr const char* BRIGHT_MAGENTA = "\x1b[1;35m";
inline constexpr const char* BRIGHT_WHITE = "\x1b[1;37m";
} // namespace ansi
