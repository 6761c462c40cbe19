/*
 * Counts one idle minute per OnMinute call; on reaching AfkTime (the fifth call for "5") it
 * returns afkText once, then rests at SENT until ResetIdle.
 */
#include "connection/Afk.h"

#include "common/WrapInt.h"
#include "profile/ZezConfig.h"

std::optional<std::string> CAfkCounter::OnMinute() {
    if (m_idleMinutes < 0 || !m_config.AutoAfk || m_config.AfkTime.empty() ||
        m_config.afkText.empty()) {
        return std::nullopt;
    }
    m_idleMinutes = WrapAdd(m_idleMinutes, 1);
    if (m_idleMinutes != CZezConfig::AsInt(m_config.AfkTime)) {
        return std::nullopt;
    }
    m_idleMinutes = SENT;
    return m_config.afkText;
}
