#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the user entered in a two-field dialog (address and port, or username and
// password), and whether "&Copy to config." was ticked.
struct DialogPair {
    std::string first;
    std::string second;
    bool copyToConfig = false;
};

// Window operations that scripts ask of the main window.
enum class WindowAction {
    Flash,       // the visual bell of the Main MudScreen
    Restore,     // show the main window restored
    Maximize,    // show it maximised
    Minimize,    // show it minimised
    ToggleHide,  // switch between the hidden and the full view mode
    StatRefresh, // repaint the stat window now
    Activity,    // text arrived: flash the caption of the main window if it is minimized
};

// What the core asks of the user interface: status and debug lines, message boxes.
// The window implements it on the main frame; the headless runner records every call.
class UiHost {
public:
    virtual ~UiHost() = default;

    // A status line: replaces the status bar's message pane and is added to the debug log.
    virtual void StatusLine(std::string_view text) = 0;

    // A modal message box with its caption ("Error...", "Warning...").
    virtual void MessageBox(std::string_view text, std::string_view caption) = 0;

    // A Yes/No question; No is the default answer.
    virtual bool AskYesNo(std::string_view /*prompt*/) { return false; }

    // A Yes/No question with its caption and a warning icon; No is the default answer.
    virtual bool Confirm(std::string_view prompt, std::string_view /*caption*/) {
        return AskYesNo(prompt);
    }

    // An input box with a prompt and a starting text; nullopt: Cancel.
    virtual std::optional<std::string> AskText(std::string_view /*prompt*/,
                                               std::string_view /*initial*/) {
        return std::nullopt;
    }

    // The same input box with its own title; a host that shows no titles asks AskText.
    virtual std::optional<std::string>
    AskTitledText(std::string_view /*title*/, std::string_view prompt, std::string_view initial) {
        return AskText(prompt, initial);
    }

    // A window operation of the main frame; the headless runner ignores it.
    virtual void WindowCommand(WindowAction /*action*/) {}

    // The "DezUzivoz IP Address Dialog", filled with address and port; nullopt: Cancel.
    virtual std::optional<DialogPair> AskMudAddress(std::string_view /*address*/,
                                                    std::string_view /*port*/) {
        return std::nullopt;
    }

    // The "DezUzivoz User Info Dialog", filled with user and password; nullopt: Cancel.
    virtual std::optional<DialogPair> AskUserInfo(std::string_view /*user*/,
                                                  std::string_view /*password*/) {
        return std::nullopt;
    }
};
