#include "screen/Utf8Decoder.h"

namespace {

constexpr std::uint8_t CONTINUATION_LOW = 0x80;
constexpr std::uint8_t CONTINUATION_HIGH = 0xBF;
constexpr std::uint8_t CONTINUATION_BITS = 0x3F;
constexpr int CONTINUATION_SHIFT = 6;

// What a lead byte starts: how many continuation bytes follow, the bits it gives, and
// the range of the byte after it.
struct LeadForm {
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t needed;
    std::uint8_t valueMask;
    std::uint8_t lower;
    std::uint8_t upper;
};
constexpr LeadForm LEAD_FORMS[] = {
    {0xC2, 0xDF, 1, 0x1F, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0x0F, 0xA0, 0xBF}, // below 0xA0 would be overlong
    {0xE1, 0xEC, 2, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x0F, 0x80, 0x9F}, // above 0x9F would be a surrogate
    {0xEE, 0xEF, 2, 0x0F, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x07, 0x90, 0xBF}, // below 0x90 would be overlong
    {0xF1, 0xF3, 3, 0x07, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x07, 0x80, 0x8F}, // above 0x8F would pass U+10FFFF
};

constexpr std::uint8_t ASCII_END = 0x80;

constexpr char32_t ONE_BYTE_END = 0x80;
constexpr char32_t TWO_BYTE_END = 0x800;
constexpr char32_t THREE_BYTE_END = 0x10000;
constexpr std::uint8_t TWO_BYTE_LEAD = 0xC0;
constexpr std::uint8_t THREE_BYTE_LEAD = 0xE0;
constexpr std::uint8_t FOUR_BYTE_LEAD = 0xF0;

} // namespace

int CUtf8Decoder::Feed(std::uint8_t byte, char32_t (&out)[MAX_OUT]) {
    int count = 0;
    if (m_needed != 0) {
        if (byte >= m_lower && byte <= m_upper) {
            m_code = (m_code << CONTINUATION_SHIFT) | (byte & CONTINUATION_BITS);
            m_lower = CONTINUATION_LOW;
            m_upper = CONTINUATION_HIGH;
            if (--m_needed == 0) {
                out[count++] = m_code;
            }
            return count;
        }
        // The sequence breaks off here; this byte starts again below.
        out[count++] = REPLACEMENT;
        Reset();
    }
    if (byte < ASCII_END) {
        out[count++] = byte;
        return count;
    }
    for (const LeadForm& form : LEAD_FORMS) {
        if (byte >= form.first && byte <= form.last) {
            m_code = byte & form.valueMask;
            m_needed = form.needed;
            m_lower = form.lower;
            m_upper = form.upper;
            return count;
        }
    }
    // A stray continuation byte, C0, C1 or F5 .. FF.
    out[count++] = REPLACEMENT;
    return count;
}

bool CUtf8Decoder::Flush(char32_t& out) {
    if (m_needed == 0) {
        return false;
    }
    Reset();
    out = REPLACEMENT;
    return true;
}

void AppendUtf8(std::string& out, char32_t code) {
    const auto put = [&out](unsigned value) { out += static_cast<char>(value); };
    if (code < ONE_BYTE_END) {
        put(code);
    } else if (code < TWO_BYTE_END) {
        put(TWO_BYTE_LEAD | (code >> CONTINUATION_SHIFT));
        put(CONTINUATION_LOW | (code & CONTINUATION_BITS));
    } else if (code < THREE_BYTE_END) {
        put(THREE_BYTE_LEAD | (code >> (2 * CONTINUATION_SHIFT)));
        put(CONTINUATION_LOW | ((code >> CONTINUATION_SHIFT) & CONTINUATION_BITS));
        put(CONTINUATION_LOW | (code & CONTINUATION_BITS));
    } else {
        put(FOUR_BYTE_LEAD | (code >> (3 * CONTINUATION_SHIFT)));
        put(CONTINUATION_LOW | ((code >> (2 * CONTINUATION_SHIFT)) & CONTINUATION_BITS));
        put(CONTINUATION_LOW | ((code >> CONTINUATION_SHIFT) & CONTINUATION_BITS));
        put(CONTINUATION_LOW | (code & CONTINUATION_BITS));
    }
}
