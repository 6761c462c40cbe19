#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CZezConfig;

// The multi-line send window's logic: the whole text goes out raw as one block, exactly as
// typed; with NoMLErase it comes back the next time the window opens.
class CMultiLineSend {
public:
    // The edit holds at most this many characters; more is cut.
    static constexpr std::size_t TEXT_MAX = 16383;

    explicit CMultiLineSend(const CZezConfig& config) : m_config(config) {}

    void SetSendLine(std::function<int(std::string_view, bool, bool)> sendLine) {
        m_sendLine = std::move(sendLine);
    }
    void SetResetIdle(std::function<void()> resetIdle) { m_resetIdle = std::move(resetIdle); }

    // The text the window starts with.
    std::string OpenText() const;
    // Done or Esc: sends the text and remembers it when NoMLErase is on.
    void Send(std::string_view text, bool echo);

private:
    const CZezConfig& m_config;
    std::function<int(std::string_view, bool, bool)> m_sendLine;
    std::function<void()> m_resetIdle;
    std::string m_remembered;
};
