#pragma once

#include <string>
#include <string_view>

// The in-band tag that steers the web window: "<!Zez!", blanks, then the address up to
// the next ">". False (address untouched) when the line holds no complete tag.
bool FindWebWindowTag(std::string_view line, std::string& address);
