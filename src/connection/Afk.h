#pragma once

#include <optional>
#include <string>

class CZezConfig;

// The away-from-keyboard counter: minutes without a key; after AfkTime of them the AFK
// commands go out once, and the counter rests until the next key.
class CAfkCounter {
public:
    static constexpr int TIMER_ID = 62;
    static constexpr int PERIOD_MS = 60000;
    // idleMinutes after the AFK text was sent.
    static constexpr int SENT = -1;

    explicit CAfkCounter(const CZezConfig& config) : m_config(config) {}

    // A key press, a typed character or a multi-line send.
    void ResetIdle() { m_idleMinutes = 0; }
    // One minute; the text to send (raw, unechoed) when the user has just become idle.
    std::optional<std::string> OnMinute();

    int IdleMinutes() const { return m_idleMinutes; }

private:
    const CZezConfig& m_config;
    int m_idleMinutes = 0;
};
