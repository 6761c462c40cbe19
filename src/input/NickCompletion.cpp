/*
 * Finds the word before the caret, matches it against the abbreviations in list order and builds
 * the replaced text with its selection.
 */
#include "input/NickCompletion.h"

#include "input/InputText.h"

#include <algorithm>

NickCompletionResult CheckNickCompletion(std::string_view text, std::size_t caret, unsigned char ch,
                                         bool nickCompletion, const std::list<NickRec>& nicks) {
    NickCompletionResult result;
    const char typed = static_cast<char>(ch);
    if (!((nickCompletion && IsLetter(typed)) || IsDigit(typed)) || nicks.empty()) {
        return result;
    }
    if (text.empty() || text.size() > NICK_TEXT_MAX) {
        return result;
    }
    caret = std::min(caret, text.size());
    // The word starts after the last space before the caret; rfind from caret - 1 looks only at
    // characters before the caret.
    const std::size_t space = caret == 0 ? std::string_view::npos : text.rfind(' ', caret - 1);
    const std::size_t start = space == std::string_view::npos ? 0 : space + 1;
    // A caret at 0 or right after a space leaves an empty word, which is not completed.
    if (start >= caret) {
        result.debugMessage = "CheckNickCompletion(): start <= cur";
        return result;
    }
    const std::string_view word = text.substr(start, caret - start);
    const auto nick = std::find_if(nicks.begin(), nicks.end(), [word](const NickRec& rec) {
        return std::string_view(rec.abbrev).starts_with(word);
    });
    if (nick == nicks.end()) {
        return result;
    }
    // Example: text "say g", caret 5, abbreviation "ga" standing for "gandalf": start 4, word "g",
    // new text "say gandalf", selection 5 to 11.
    result.completed = true;
    result.text.reserve(text.size() - word.size() + nick->standsFor.size());
    result.text.append(text.substr(0, start));
    result.text.append(nick->standsFor);
    result.text.append(text.substr(caret));
    const std::size_t end = start + nick->standsFor.size();
    result.selStart = std::min(start + word.size(), end);
    result.selEnd = end;
    return result;
}
