#pragma once

#include "input/CaptureSlots.h"
#include "input/MarkedText.h"

#include <optional>
#include <string>
#include <string_view>

// The first word of an input command, folded to lower case; nullopt when it is empty or
// longer than an alias name can be.
std::optional<std::string> AliasWord(std::string_view text, std::size_t* end = nullptr);

// Slot 0 holds the rest of the text after the word, slots 1 to 9 its blank-separated
// words.
CaptureSlots AliasCaptures(std::string_view rest);

// The argument stage: %0..%9 and %<glob> insert capture slots. globChar 0: no glob.
// With literal set the inserted characters are marked literal.
CMarkedText ExpandArguments(std::string_view text, const CaptureSlots& slots, char globChar,
                            bool literal);
