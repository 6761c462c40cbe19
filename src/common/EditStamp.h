#pragma once

#include <atomic>
#include <cstdint>

// A value that changes with every edit of what it watches and that no other stamp has
// ever held, so that whoever kept an earlier value can tell "unchanged" by one comparison.
// A copy takes a new value too: an object copied over another never looks unchanged.
class CEditStamp {
public:
    // Never the value of a stamp: "no stamp known".
    static constexpr std::uint64_t NONE = 0;

    CEditStamp() : m_value(Next()) {}
    CEditStamp(const CEditStamp&) : m_value(Next()) {}
    CEditStamp& operator=(const CEditStamp&) {
        m_value = Next();
        return *this;
    }
    ~CEditStamp() = default;

    void Bump() { m_value = Next(); }
    std::uint64_t Value() const { return m_value; }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> s_last{NONE};
        return s_last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::uint64_t m_value;
};
