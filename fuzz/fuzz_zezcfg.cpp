// zez.cfg: arbitrary bytes never crash or hang the sequential reader, and what it then
// writes reads back to the same settings.
#include "profile/ZezConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CZezConfig config;
    config.ParseConfigBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = config.ConfigFileBytes();
    CZezConfig again;
    again.ParseConfigBytes(written);
    if (again.ConfigFileBytes() != written) {
        __builtin_trap();
    }
    return 0;
}
