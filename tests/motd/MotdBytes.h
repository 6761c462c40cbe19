#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A reply as the server writes it: three length-prefixed fields after the version.
inline std::string MotdWord(std::uint32_t value) {
    std::string word;
    for (int shift = 0; shift < 32; shift += 8) {
        word += static_cast<char>((value >> shift) & 0xffu);
    }
    return word;
}

inline std::string MotdBytes(std::uint32_t version, std::string_view address,
                             std::string_view text) {
    return MotdWord(version) + MotdWord(static_cast<std::uint32_t>(address.size())) +
           std::string(address) + MotdWord(static_cast<std::uint32_t>(text.size())) +
           std::string(text);
}
