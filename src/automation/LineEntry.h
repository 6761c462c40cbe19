#pragma once

#include "automation/Msp.h"

#include <optional>
#include <string>

// One line of a received chunk while the chunk is handled: what the marking pass found
// and what the assembling pass does with it.
struct LineEntry {
    std::string text;     // as received, colour codes and line end included
    std::string stripped; // the text without control codes, as the triggers see it
    std::string replacement;
    std::string soundFile;
    std::string webAddress;
    bool gagged = false;
    bool replaced = false;
    bool sound = false;
    bool webTag = false;
    int route = 0;
    std::optional<MspItem> msp;

    // Empty again, the strings keeping their storage.
    void Reset() {
        text.clear();
        stripped.clear();
        replacement.clear();
        soundFile.clear();
        webAddress.clear();
        gagged = false;
        replaced = false;
        sound = false;
        webTag = false;
        route = 0;
        msp.reset();
    }
};
