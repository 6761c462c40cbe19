#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CZezConfig;

// A span of seconds as "%Dd, %Hh, %Mm, %Ss": whole days, then hours, minutes and seconds
// of two digits each ("1d, 02h, 03m, 04s"). Nothing below zero is shown.
std::string FormatDuration(std::int64_t seconds);

// One line of the "DezUzivoz Miscellaneous Information" dialog.
struct UsageStat {
    const char* label;
    std::string value;
};

// The time spent on, and the count of, the game connection and the client connection.
std::vector<UsageStat> UsageStats(const CZezConfig& config);
