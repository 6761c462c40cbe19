#pragma once

#include <cstddef>
#include <string>

// Realistic game output for benchmarks: rooms, exits, speech, combat and prompts with
// the colour sequences servers use, CR LF line ends and the odd telnet command.
std::string MakeMudText(std::size_t bytes, unsigned seed = 1);
