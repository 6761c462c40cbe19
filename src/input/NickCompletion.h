#pragma once

#include "profile/Records.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>

// The outcome of completing the word before the caret against the abbreviations.
struct NickCompletionResult {
    bool completed = false;
    // The new text and the selection over the proposed part (completed only).
    std::string text;
    std::size_t selStart = 0;
    std::size_t selEnd = 0;
    // Why it stopped, for the debug log (shown only while ClientDebug is on); may be null.
    const char* debugMessage = nullptr;
};

// Texts longer than this are not completed.
inline constexpr std::size_t NICK_TEXT_MAX = 254;

// Completion after the character ch was typed: letters when nick completion is on,
// digits always. The word runs from the last space before the caret to the caret; the
// first abbreviation in list order that begins with it replaces it by what it stands for,
// and the part beyond what was typed is selected so that typing on overwrites it.
NickCompletionResult CheckNickCompletion(std::string_view text, std::size_t caret, unsigned char ch,
                                         bool nickCompletion, const std::list<NickRec>& nicks);
