#pragma once

#include <string_view>

// What the core asks of the user interface: status and debug lines, message boxes.
// The window implements it on the main frame; the headless runner records every call.
class UiHost {
public:
    virtual ~UiHost() = default;

    // A status line: replaces the status bar's message pane and is added to the debug log.
    virtual void StatusLine(std::string_view text) = 0;

    // A modal message box with its caption ("Error...", "Warning...").
    virtual void MessageBox(std::string_view text, std::string_view caption) = 0;
};
