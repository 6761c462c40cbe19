/*
 * Remembers the last sent text only while NoMLErase is on, so the window reopens with it;
 * otherwise it reopens empty.
 */
#include "input/MultiLineSend.h"

#include "profile/ZezConfig.h"

std::string CMultiLineSend::OpenText() const {
    return m_config.NoMLErase ? m_remembered : std::string();
}

void CMultiLineSend::Send(std::string_view text, bool echo) {
    text = text.substr(0, TEXT_MAX);
    if (m_resetIdle) {
        m_resetIdle();
    }
    if (m_sendLine) {
        m_sendLine(text, echo, true);
    }
    m_remembered = m_config.NoMLErase ? std::string(text) : std::string();
}
