#pragma once

#include <functional>
#include <string>

class CZezConfig;
class EventLoop;

// The tic counter: a one-second countdown from TicSecs that repeats for ever, shown on the
// tic button and kept in the user variable "tic".
class CTicCounter {
public:
    static constexpr int TIMER_ID = 60;
    static constexpr int PERIOD_MS = 1000;
    static constexpr const char* VARIABLE_NAME = "tic";
    // The button's captions besides the count.
    static constexpr const char* INITIAL_CAPTION = "tick timer";
    static constexpr const char* STOPPED_CAPTION = "TicReset";
    static constexpr const char* TIC_CAPTION = "*TIC*";

    CTicCounter(CZezConfig& config, EventLoop& loop);

    // Called whenever the caption changes (the button repaints).
    void SetCaptionHook(std::function<void(const std::string&)> hook) {
        m_captionHook = std::move(hook);
    }

    // Where the keyboard focus goes after a reset: the screen (TerminalMode) or the input line.
    void SetFocusHook(std::function<void(bool toScreen)> hook) { m_focusHook = std::move(hook); }

    // Count from TicSecs again and (re)start the timer (the tic button, $ticreset).
    void ResetTicCounter();
    // Stop the timer and forget the "tic" variable (menu command, $ticstop).
    void StopTicCounter();
    // Only starts the timer; the count stays as it is ($ticstart).
    void Start();
    // One tick of the timer.
    void OnTic();

    int TicCount() const { return m_ticCount; }
    const std::string& Caption() const { return m_caption; }
    bool Running() const;

private:
    void SetCaption(std::string caption);
    void SetTicVariable();

    CZezConfig& m_config;
    EventLoop& m_loop;
    int m_ticCount = 0;
    std::string m_caption = INITIAL_CAPTION;
    std::function<void(const std::string&)> m_captionHook;
    std::function<void(bool)> m_focusHook;
};
