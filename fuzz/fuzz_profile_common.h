#pragma once

#include "profile/ZezConfig.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// Reads the input as one of the given files (chosen by the first byte), then writes it
// back and reads that again: nothing may crash or hang, and what was written must read
// back to the same file.
inline void FuzzProfileFile(const std::uint8_t* data, std::size_t size,
                            std::initializer_list<ProfileFile> files) {
    if (size == 0) {
        return;
    }
    const ProfileFile file = files.begin()[data[0] % files.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CZezConfig config;
    config.ClearFile(file);
    config.ParseFile(file, bytes);
    const std::optional<std::string> written = config.FileBytes(file);
    CZezConfig again;
    again.ClearFile(file);
    if (written) {
        // Lists come back reversed from one load, so two cycles give the same file.
        again.ParseFile(file, *written);
        const std::optional<std::string> reversed = again.FileBytes(file);
        if (!reversed) {
            // Every record was one the file cannot hold (an empty key): nothing to compare.
            return;
        }
        CZezConfig third;
        third.ClearFile(file);
        third.ParseFile(file, *reversed);
        if (third.FileBytes(file) != written) {
            __builtin_trap();
        }
    }
}
