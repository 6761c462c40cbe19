#pragma once

#include <string>

// Rewrites text in place without ANSI escape sequences, telnet commands and control bytes;
// LF, VT, FF and CR stay. -1 for an empty text, else 1.
int StripControlCodes(std::string& text);
