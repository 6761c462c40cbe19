#pragma once

#include <string>

// Rewrites text in place without ANSI escape sequences, telnet commands and control bytes;
// LF, VT, FF and CR stay. Bytes above 127 go too, unless keepHigh (UTF-8 text, whose
// characters they are). -1 for an empty text, else 1.
int StripControlCodes(std::string& text, bool keepHigh = false);
