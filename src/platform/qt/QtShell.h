#pragma once

#include "platform/Shell.h"

// Opens addresses and files with the desktop's programs.
class CQtShell : public Shell {
public:
    bool Open(std::string_view target) override;
};
