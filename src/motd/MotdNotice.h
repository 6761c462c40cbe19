#pragma once

#include <functional>
#include <string>
#include <string_view>

class Shell;
class UiHost;

// The update notice of the message-of-the-day window: the button's text and whether it
// and "Use WebWindow for updates" can be used.
struct MotdNotice {
    std::string buttonText;
    bool enabled = false;
};

// The notice of a window that has had no reply yet.
MotdNotice InitialMotdNotice();
// The notice for the version the server offers.
MotdNotice MotdNoticeFor(unsigned version);

// The update button: the address goes to the web window when asked for, else to the
// desktop's browser. Only http and https addresses are opened; anything else, and a
// browser that cannot be started, is reported in a message box.
void OpenMotdUpdate(std::string_view address, bool useWebWindow, Shell* shell, UiHost& ui,
                    const std::function<void(std::string_view)>& navigateWebView);
