#pragma once

#include <ctime>
#include <string>
#include <string_view>

struct MspItem;
struct ScreenRecord;

// What the incoming-line automation needs from its session. The first group is the
// session's own; the rest reach parts that the session provides as they come, and
// default to doing nothing.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    // The one send operation; the number of bytes written, or -1.
    virtual int SendLine(std::string_view text, bool echo, bool raw) = 0;
    // A reaction expanded by the command pipeline (captures, variables, conditions,
    // script commands), ready to send. Captured server text is inserted as data.
    virtual std::string ExpandReaction(std::string_view text) = 0;
    // A status line, or with screen set a line of its own on the Main MudScreen.
    virtual void ShowMessage(std::string_view text, bool screen) = 0;
    // The screen asked to hide (2) or show (1) typed text.
    virtual void EchoCodeChanged(unsigned /*echo*/) {}
    // A completed line that the automation has seen: the session log and observers.
    virtual void LineCompleted(const ScreenRecord& /*record*/) {}
    // A reaction, already expanded, to be sent once after this many seconds.
    virtual void AddDelayedReaction(std::string_view /*text*/, bool /*echo*/, int /*seconds*/) {}
    // The wall clock, for time stamps.
    virtual std::time_t Now() const { return std::time(nullptr); }

    // A trigger's sound file, played asynchronously, and a trigger's beep.
    virtual void PlaySound(std::string_view /*file*/) {}
    virtual void Beep(int /*hz*/, int /*ms*/) {}
    // A sound or music tag of the server, its names already checked.
    virtual void PlayMspItem(const MspItem& /*item*/) {}
    // A line for route window 1 to 4 (RouteWinA upper and lower, RouteWinB upper and
    // lower), with its colour codes.
    virtual void RouteLine(int /*window*/, std::string_view /*line*/) {}
    // The built-in web window shows this address.
    virtual void NavigateWebView(std::string_view /*address*/) {}
    // The text about to be shown, for the ticker window when it is open.
    virtual void TickerText(std::string_view /*text*/) {}
};
