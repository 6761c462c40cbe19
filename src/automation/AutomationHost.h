#pragma once

#include <string>
#include <string_view>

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
    // script commands), ready to send.
    virtual std::string ExpandReaction(std::string_view text) = 0;
    // A status line, or with screen set a line of its own on the Main MudScreen.
    virtual void ShowMessage(std::string_view text, bool screen) = 0;
    // The screen asked to hide (2) or show (1) typed text.
    virtual void EchoCodeChanged(unsigned /*echo*/) {}
    // A completed line that the automation has seen: the session log and observers.
    virtual void LineCompleted(const ScreenRecord& /*record*/) {}

    // A sound file or the sound of a trigger.
    virtual void PlaySound(std::string_view /*file*/) {}
    // A line for a route window (by its name), with or without it staying on the screen.
    virtual void RouteLine(std::string_view /*window*/, std::string_view /*line*/) {}
    // The built-in web window shows this address.
    virtual void NavigateWebView(std::string_view /*address*/) {}
};
