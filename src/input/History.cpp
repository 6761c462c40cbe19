/*
 * Keeps a fixed number of history slots in a deque. Add drops the oldest slot and appends the new
 * one, so the slot count only changes in Reallocate. Back and Forward move a cursor whose resting
 * place, Size(), lies just past the newest slot.
 */
#include "input/History.h"

#include <algorithm>

CInputHistory::CInputHistory(int size) {
    Reallocate(size);
}

int CInputHistory::ClampSize(int size) {
    return std::clamp(size, 0, MAX_SIZE);
}

void CInputHistory::Reallocate(int size) {
    m_slots.assign(static_cast<std::size_t>(ClampSize(size)), Slot{});
    m_cursor = Size();
}

void CInputHistory::Add(std::string_view text, bool wasPassword) {
    // With zero slots nothing is stored, but the cursor is still reset to Size(), which is then 0.
    if (!m_slots.empty()) {
        m_slots.pop_front();
        m_slots.push_back(Slot{std::string(text.substr(0, TEXT_MAX)), wasPassword ? 1 : 0});
    }
    m_cursor = Size();
}

const CInputHistory::Slot* CInputHistory::Back() {
    if (m_cursor < 1) {
        return nullptr;
    }
    // The earlier check keeps the cursor at 1 or above, so this step always lands on a real slot.
    m_cursor = std::clamp(m_cursor - 1, 0, Size());
    return &At(m_cursor);
}

const CInputHistory::Slot* CInputHistory::Forward() {
    m_cursor = std::clamp(m_cursor + 1, 0, Size());
    if (m_cursor == Size()) {
        return nullptr;
    }
    return &At(m_cursor);
}

std::vector<std::string> CInputHistory::ListEntries() const {
    std::vector<std::string> entries;
    for (const Slot& slot : m_slots) {
        if (!slot.text.empty() && !slot.wasPassword) {
            entries.push_back(slot.text);
        }
    }
    return entries;
}
