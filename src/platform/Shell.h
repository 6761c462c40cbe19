#pragma once

#include <string_view>

// Opens addresses and files with the desktop's own programs.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a web address or a file; false when nothing could open it.
    virtual bool Open(std::string_view target) = 0;
};
