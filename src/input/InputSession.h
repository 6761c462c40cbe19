#pragma once

#include <string>
#include <string_view>

// What the command pipeline needs from its session. The first three are the session's
// own; the rest reach subsystems that the session provides as they come, and default to
// doing nothing (or to reporting that the part is not available).
class InputSession {
public:
    virtual ~InputSession() = default;

    // The one send operation; the number of bytes written, or -1.
    virtual int SendLine(std::string_view text, bool echo, bool raw) = 0;
    // A status line, or with screen set a line of its own on the Main MudScreen.
    virtual void ShowMessage(std::string_view text, bool screen) = 0;
    // Whether the game connection is up.
    virtual bool IsConnected() const = 0;

    // The input line's history takes a submitted piece.
    virtual void AddToHistory(std::string_view /*text*/) {}

    // The session log's script commands. The argument starts right after the keyword; the
    // log makes the file name, opens the file and reports, as for its own commands.
    virtual void ScriptLog(std::string_view /*argument*/, bool /*append*/) {
        ShowMessage("VozEvuz: Unable to open log file for writing.", false);
    }
    // The same for a name that came from server text: fileName (checked to be one plain
    // name) is opened in the install directory, never through a symbolic link.
    virtual void ScriptLogInInstallDir(std::string_view /*fileName*/, bool /*append*/) {
        ShowMessage("VozEvuz: Unable to open log file for writing.", false);
    }
    virtual void ScriptEndLog() {}

    // The tic counter.
    virtual void ResetTicCounter() {}
    virtual void StopTicCounter() {}
    virtual void StartTicTimer() {}

    // The game's auto-connect action and the client connection.
    virtual void AutoConnect() {}
    virtual void ConnectClient() {
        ShowMessage("DezUzivoz: The client connection is not available in this version.", false);
    }
    virtual void DisconnectClient() {}
    virtual bool IsClientConnected() const { return false; }

    // The application-wide ignore-triggers flag.
    virtual void SetTriggersOff(bool /*off*/) {}

    // The built-in web window shows this address.
    virtual void NavigateWebView(std::string_view /*address*/) {}
};
