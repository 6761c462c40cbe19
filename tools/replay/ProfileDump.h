#pragma once

#include "profile/ZezConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of `dump list NAME`; nullopt for an unknown list name.
std::optional<std::vector<std::string>> DumpProfileList(const CZezConfig& config,
                                                        std::string_view name);
