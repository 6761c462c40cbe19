// The checks that guard connections: the configuration sheet's OK, the game address and
// the user's credentials.
#include "platform/Tcp.h"
#include "platform/UiHost.h"
#include "profile/ScrollLimit.h"
#include "profile/ZezConfig.h"

namespace {

constexpr const char* ERROR_CAPTION = "Error...";
constexpr const char* WARNING_CAPTION = "Warning...";

// A port a connection can be made to.
bool UsablePort(int port) {
    // The upper bound is tcp::HIGHEST_PORT. Port 0 and negative values are refused.
    return port >= 1 && port <= tcp::HIGHEST_PORT;
}

} // namespace

// The checks run in order, and the first one that fails shows its own error box and returns false.
// A username and password are required only when an automatic client or game connection is
// switched on. The input buffer size is checked only for being empty, not for its range.
bool CZezConfig::ValidateConfig() {
    if (AutoClientCheck != 0 || AutoTermCheck != 0) {
        if (Username.empty()) {
            Box("You must enter a username.", ERROR_CAPTION);
            return false;
        }
        if (Password.empty()) {
            Box("You must enter a password.", ERROR_CAPTION);
            return false;
        }
    }
    if (ScrollLines.empty()) {
        Box("You must enter the scrollback buffer size.", ERROR_CAPTION);
        return false;
    }
    if (AsInt(ScrollLines) > MAX_SCROLL_LINES) {
        Box("The scrollback buffer size can be at most " + std::to_string(MAX_SCROLL_LINES) +
                " lines.",
            ERROR_CAPTION);
        return false;
    }
    if (InbufLines.empty()) {
        Box("You must enter the input buffer size.", ERROR_CAPTION);
        return false;
    }
    return true;
}

// Empty fields are reported before the port range is checked, so "Invalid port." appears only when
// the port text was present but fell outside 1 to tcp::HIGHEST_PORT.
bool CZezConfig::CheckAddress(std::string_view ip, std::string_view port) {
    if (ip.empty()) {
        Box("You must enter the IP address to connect to.", ERROR_CAPTION);
        return false;
    }
    if (port.empty()) {
        Box("You must enter the port to connect to.", ERROR_CAPTION);
        return false;
    }
    if (!UsablePort(AsInt(port))) {
        Box("Invalid port.", WARNING_CAPTION);
        return false;
    }
    return true;
}

// A complete, usable configured address is returned without asking. Otherwise the dialog is
// needed, and with no UiHost set the call fails at once.
bool CZezConfig::GetMudAddress(std::string& ip, std::string& port) {
    const int configPort = AsInt(IpPort);
    if (!IpAddress.empty() && !IpPort.empty() && UsablePort(configPort)) {
        ip = IpAddress;
        port = IpPort;
        return true;
    }
    if (m_ui == nullptr) {
        return false;
    }
    std::string shownIp = IpAddress;
    std::string shownPort = IpPort;
    // Each rejected answer is shown again as it was typed, so the user can correct it rather than
    // retype it. Only cancelling the dialog leaves the loop with false.
    for (;;) {
        const std::optional<DialogPair> answer = m_ui->AskMudAddress(shownIp, shownPort);
        if (!answer) {
            return false;
        }
        shownIp = answer->first;
        shownPort = answer->second;
        if (!CheckAddress(answer->first, answer->second)) {
            continue;
        }
        // Only when the dialog asks for it does the address replace the profile's own. Otherwise
        // it serves this connection alone.
        if (answer->copyToConfig) {
            IpAddress = answer->first;
            IpPort = answer->second;
        }
        ip = answer->first;
        port = answer->second;
        return true;
    }
}

// Works like GetMudAddress: stored credentials are used when both are set, and otherwise the
// dialog is asked until it gives both or is cancelled.
bool CZezConfig::GetUserInfo(std::string& user, std::string& password) {
    if (!Username.empty() && !Password.empty()) {
        user = Username;
        password = Password;
        return true;
    }
    if (m_ui == nullptr) {
        return false;
    }
    std::string shownUser = Username;
    std::string shownPassword = Password;
    for (;;) {
        const std::optional<DialogPair> answer = m_ui->AskUserInfo(shownUser, shownPassword);
        if (!answer) {
            return false;
        }
        shownUser = answer->first;
        shownPassword = answer->second;
        // An empty field shows no message box, unlike the address check; the dialog simply opens
        // again with what was typed.
        if (answer->first.empty() || answer->second.empty()) {
            continue;
        }
        if (answer->copyToConfig) {
            Username = answer->first;
            Password = answer->second;
        }
        user = answer->first;
        password = answer->second;
        return true;
    }
}
