#pragma once

#include <cstdint>
#include <string>

// Turns UTF-8 bytes into code points one byte at a time, holding an unfinished sequence
// until its next byte arrives, in this read or the next. A byte that cannot continue a
// sequence ends it as U+FFFD and is then read afresh, so no byte after a fault is lost;
// overlong forms, surrogates and values above U+10FFFF are faults as well.
class CUtf8Decoder {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;
    // At most two code points come out of one byte: U+FFFD for a broken sequence and the
    // byte itself read afresh.
    static constexpr int MAX_OUT = 2;

    // Takes one byte; returns how many code points it completed into out.
    int Feed(std::uint8_t byte, char32_t (&out)[MAX_OUT]);
    // Ends a sequence cut short (by a control byte, a line end or the end of the text):
    // true, with U+FFFD in out, when one was held.
    bool Flush(char32_t& out);
    bool Holding() const { return m_needed != 0; }
    void Reset() { *this = CUtf8Decoder{}; }

private:
    char32_t m_code = 0;
    std::uint8_t m_needed = 0; // continuation bytes still to come
    // The range the next continuation byte must lie in; the first one after some lead
    // bytes is narrower, which refuses overlong forms, surrogates and values too large.
    std::uint8_t m_lower = 0x80;
    std::uint8_t m_upper = 0xBF;
};

// Appends the UTF-8 form of a code point (one that is not a surrogate, up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t code);
