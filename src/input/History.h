#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The input history: a fixed number of slots, the newest always in the last one, and a
// cursor that walks back and forth through them (size() is the place after the newest).
class CInputHistory {
public:
    // A slot holds this many characters; longer texts keep their start.
    static constexpr std::size_t TEXT_MAX = 255;
    // InbufLines beyond this would only cost memory.
    static constexpr int MAX_SIZE = 10000;
    static constexpr int DEFAULT_SIZE = 50;

    struct Slot {
        std::string text;
        int wasPassword = 0;
    };

    explicit CInputHistory(int size = DEFAULT_SIZE);

    // Empties the history with a new number of slots (cut to 0..MAX_SIZE).
    void Reallocate(int size);
    // Every slot moves one place towards the oldest, the text goes into the newest.
    void Add(std::string_view text, bool wasPassword);
    // One step back; nullptr when already at the oldest slot.
    const Slot* Back();
    // One step forward; nullptr when past the newest slot.
    const Slot* Forward();

    int Size() const { return static_cast<int>(m_slots.size()); }
    int Cursor() const { return m_cursor; }
    const Slot& At(int index) const { return m_slots[static_cast<std::size_t>(index)]; }
    // What the history list dialog offers: non-empty, non-password texts, oldest first.
    std::vector<std::string> ListEntries() const;

    // A clipped size for a settings value.
    static int ClampSize(int size);

private:
    std::deque<Slot> m_slots;
    int m_cursor = 0;
};
