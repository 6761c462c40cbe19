/*
 * Builds the labelled lines of the usage dialog from four counters held in the configuration. The
 * two time counters pass through FormatDuration and the two connection counts are printed as plain
 * numbers. Each counter is first read through Counter, as an unsigned 32-bit value.
 */
#include "profile/UsageStats.h"

#include "profile/ZezConfig.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::int64_t SECONDS_PER_MINUTE = 60;
constexpr std::int64_t SECONDS_PER_HOUR = 60 * SECONDS_PER_MINUTE;
constexpr std::int64_t SECONDS_PER_DAY = 24 * SECONDS_PER_HOUR;
constexpr std::size_t DURATION_TEXT_SIZE = 64;

// The counters only grow, by wrapping 32-bit steps: read as unsigned they stay right for
// twice as long before they run over.
std::int64_t Counter(int value) {
    // A stored -1 becomes 4294967295 and a stored INT_MIN becomes 2147483648: the bits are kept
    // and only the sign is dropped.
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string FormatDuration(std::int64_t seconds) {
    // A negative span shows as "0d, 00h, 00m, 00s".
    if (seconds < 0) {
        seconds = 0;
    }
    char text[DURATION_TEXT_SIZE];
    // The days are not padded, so a large count simply grows the first field; 64 bytes is room
    // enough for any int64. Tracing 93784 seconds: 93784 / 86400 = 1 day; the remaining 7384
    // seconds are 2 hours, 184 / 60 = 3 minutes, and 4 seconds.
    std::snprintf(text, sizeof text, "%" PRId64 "d, %02" PRId64 "h, %02" PRId64 "m, %02" PRId64 "s",
                  seconds / SECONDS_PER_DAY, seconds % SECONDS_PER_DAY / SECONDS_PER_HOUR,
                  seconds % SECONDS_PER_HOUR / SECONDS_PER_MINUTE, seconds % SECONDS_PER_MINUTE);
    return text;
}

std::vector<UsageStat> UsageStats(const CZezConfig& config) {
    return {
        {"Term connection time:", FormatDuration(Counter(config.MudSecs))},
        {"Term connections:", std::to_string(Counter(config.MudCons))},
        {"Client connection time:", FormatDuration(Counter(config.CliSecs))},
        {"Client connections:", std::to_string(Counter(config.CliCons))},
    };
}
